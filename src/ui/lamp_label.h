#pragma once

#include <QLabel>
#include <QString>

namespace klx {

// A picture lamp. The picture is read only when the state changes: from the lamp folder
// where it has one, else the one built into the program; a picture that cannot be read
// leaves the lamp as it was (the new state is still kept).
class LampLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LampLabel(const QString &imageFolder, QWidget *parent = nullptr);

    void setOn(bool on);
    bool isOn() const { return on_; }
    int loads() const { return loads_; } // pictures read so far

    static QString defaultImageFolder(); // "image" below the application's folder
    static inline const QString kBuiltInFolder = QStringLiteral(":/klx/image");

private:
    QString folder_;
    bool on_ = false;
    int loads_ = 0;
    void load();
};

} // namespace klx
