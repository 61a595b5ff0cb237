/*
 * Shows one of two lamp icons chosen by state. The picture is read only in the constructor and
 * when setOn really changes the state. loads_ counts every attempt, including ones that found no
 * picture.
 */
#include "ui/lamp_label.h"

#include <QCoreApplication>
#include <QPixmap>

namespace klx {

LampLabel::LampLabel(const QString &imageFolder, QWidget *parent)
    : QLabel(parent), folder_(imageFolder)
{
    setScaledContents(true);
    load();
}

QString LampLabel::defaultImageFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/image");
}

void LampLabel::setOn(bool on)
{
    // Setting the current state again reads nothing and leaves loads_ unchanged.
    if (on == on_)
        return;
    on_ = on;
    load();
}

void LampLabel::load()
{
    ++loads_;
    const QString file = on_ ? QStringLiteral("/OnLamp.ico") : QStringLiteral("/OffLamp.ico");
    QPixmap picture(folder_ + file);
    if (picture.isNull())
        picture.load(kBuiltInFolder + file);
    if (picture.isNull())
        return;
    setPixmap(picture);
}

} // namespace klx
