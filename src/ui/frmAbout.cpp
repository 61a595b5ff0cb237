/*
 * Builds the version dialog from a Session: the icon, the product name, and the firmware and
 * application version lines in a grid that keeps a fixed size. OK closes it; the other button
 * starts a system information viewer, trying known ones in turn and showing a message box when
 * none starts.
 */
#include "ui/frmAbout.h"

#include "core/strings.h"
#include "operation/session.h"
#include "operation/shutdown.h"
#include "ui/app_icon.h"
#include "ui/widget_kit.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace klx {

frmAbout::frmAbout(const Session &s, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(versionWindowTitle(s));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 16);
    grid->setHorizontalSpacing(18);
    auto *icon = new QLabel(this);
    icon->setPixmap(appIcon().pixmap(48, 48));
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    auto *title = new QLabel(s.state.ProductName, this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont f = title->font();
    // The title is bold and 1.6 times the dialog's font size.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    title->setFont(f);
    grid->addWidget(title, 0, 1);
    const QString lines[] = {firmwareVersionText(s), appVersionLine()};
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(lines[i], this);
        l->setObjectName(QStringLiteral("lblVersion(%1)").arg(i));
        l->setTextFormat(Qt::PlainText); // the controller's text, never read as markup
        grid->addWidget(l, 1 + i, 1);
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *sysInfo = new QPushButton(QStringLiteral("System Infomation(&S)..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Not an auto-default button, so Enter keeps going to OK.
    sysInfo->setAutoDefault(false);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::showSystemInformation);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(sysInfo, 1, 2);
    grid->setRowMinimumHeight(3, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize); // follows the font
}

void frmAbout::showSystemInformation()
{
    // The first system information viewer found on this desktop.
    for (const char *tool : {"gnome-system-monitor", "plasma-systemmonitor", "ksysguard",
                             "xfce4-taskmanager", "hardinfo", "lxtask"}) {
        // Each name is looked up among the executables on the search path; a tool found but
        // failing to start moves on to the next.
        const QString path = QStandardPaths::findExecutable(QLatin1String(tool));
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    // Reached only when no listed tool was both found and started.
    noSystemInformationBox(this)->exec();
}

// Static and returned before it is shown, so the caller owns the box and can inspect it before
// exec; kit::preferJapaneseGlyphs is applied to it first.
std::unique_ptr<QMessageBox> frmAbout::noSystemInformationBox(QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, kAppTitle, kNoSystemInfoText,
                                             QMessageBox::Ok, parent);
    kit::preferJapaneseGlyphs(box.get());
    return box;
}

} // namespace klx
