/*
 * Shows the start-up splash: a frameless window tinted from the desktop palette, with the
 * application icon and three text lines in scaled fonts. It is sized to its contents and then
 * centred on the primary screen. It takes keyboard focus so that any key closes it, and it is
 * deleted on closing.
 */
#include "ui/frmSplash.h"

#include "core/app_info.h"
#include "core/strings.h"
#include "ui/app_icon.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace klx {

namespace {

// Makes a centred label from the inherited font scaled by scale, with bold and italic as given.
// For example, a 9-point font at scale 2.6 becomes 23.4 points.
QLabel *text(QWidget *parent, const QString &name, const QString &caption, double scale, bool bold,
             bool italic)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * scale);
    f.setBold(bold);
    f.setItalic(italic);
    l->setFont(f);
    return l;
}

} // namespace

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Because of this attribute, close() from the key handler also deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    // The desktop's background with a touch of its highlight: light on a light desktop, dark
    // on a dark one, so the texts in the desktop's colour stay readable.
    QPalette pal = palette();
    const QColor window = pal.color(QPalette::Window);
    const QColor tint = pal.color(QPalette::Highlight);
    // Blends each channel as 92% window colour and 8% highlight, in integer arithmetic. For
    // example, window 240 and highlight 0 give (240*92 + 0*8)/100 = 220, truncated from 220.8.
    const auto mix = [](int a, int b) { return (a * 92 + b * 8) / 100; };
    pal.setColor(QPalette::Window,
                 QColor(mix(window.red(), tint.red()), mix(window.green(), tint.green()),
                        mix(window.blue(), tint.blue())));
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 24, 40, 24);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgLogo"));
    icon->setPixmap(appIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addWidget(text(this, QStringLiteral("lblProductName"), kAppTitle, 2.6, true, true));
    layout->addWidget(text(this, QStringLiteral("lblCompanyProduct"),
                           QStringLiteral("Motion Controller"), 1.4, false, false));
    layout->addWidget(text(this, QStringLiteral("lblVersion"),
                           QStringLiteral("Version ") + appVersionText(), 1.0, false, false));
    // Strong focus lets the window receive the key presses that keyPressEvent turns into a close.
    setFocusPolicy(Qt::StrongFocus);
    // The window is sized before it is moved, because the centring uses rect(). Centring first
    // would place the old size.
    adjustSize();
    // Without a primary screen the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    close();
}

} // namespace klx
