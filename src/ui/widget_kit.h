#pragma once

#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <utility>

// Small helpers shared by the working windows.
namespace klx::kit {

// The colours the windows share, named by what they look like.
inline const QColor kLightGreen(192, 255, 192); // drive buttons
inline const QColor kLightRed(255, 192, 192);   // stop buttons
inline const QColor kLightYellow(255, 255, 192);

// "cmdRun(2)": a control's name with its index.
inline QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

inline void setColours(QWidget *w, const QColor &background, const QColor &text)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

inline QLabel *label(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    return l;
}

inline QPushButton *button(QWidget *parent, const QString &name, const QString &text,
                           const QColor &colour = QColor())
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (colour.isValid()) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, colour);
        pal.setColor(QPalette::ButtonText, Qt::black);
        b->setPalette(pal);
    }
    return b;
}

// A working window's close box only hides it, through its logic (`hide`); once the
// application is ending (`closing`) the window really closes.
template <typename F> void closeOrHide(QCloseEvent *event, bool closing, F hide)
{
    if (closing) {
        event->accept();
        return;
    }
    event->ignore();
    hide();
}

// The few Japanese texts take their glyphs from a Japanese font when the desktop font has
// none: fontconfig's own choice may be a Chinese or Korean font, or none. Only the families
// are set, so the size still follows the desktop font.
inline void preferJapaneseGlyphs(QWidget *w)
{
    QFont families;
    families.setFamilies({QFontInfo(w->font()).family(), QStringLiteral("Noto Sans CJK JP"),
                          QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                          QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")});
    w->setFont(families);
}

// EnableWindows for a window that owns other windows: its menus and controls take no input,
// while the window itself stays enabled. Qt disables the dialogs of a disabled window with
// it, and the progress window's Cancel, the block edit message and the message boxes raised
// during a transfer must stay live.
inline void setInputEnabled(QMainWindow *window, bool enabled)
{
    window->centralWidget()->setEnabled(enabled);
    window->menuBar()->setEnabled(enabled);
}

// Runs a handler that may wait on the controller after the widget has finished its event.
template <typename F> void later(QObject *context, F f)
{
    QMetaObject::invokeMethod(context, std::move(f), Qt::QueuedConnection);
}

// The on-line indicator's colours: red "On Line", blue "Off Line".
inline void paintOnLine(QLabel *l)
{
    const bool online = l->text() == QLatin1String("On Line");
    setColours(l, online ? QColor(255, 0, 0) : QColor(0, 0, 255), Qt::white);
}

// Moves a window to `topLeft`, kept inside the available area of its screen.
inline void placeOnScreen(QWidget *window, QPoint topLeft)
{
    if (const QScreen *screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = window->frameGeometry().size();
        topLeft.setX(std::clamp(topLeft.x(), area.left(),
                                std::max(area.left(), area.right() - size.width())));
        topLeft.setY(std::clamp(topLeft.y(), area.top(),
                                std::max(area.top(), area.bottom() - size.height())));
    }
    window->move(topLeft);
}

// A window's first place: `twips` left of and above the main window's top-left corner,
// taken when the window is first shown (the main window has its place by then).
class FirstPlace
{
public:
    explicit FirstPlace(int twips) : twips_(twips) {}
    void setMainWindow(const QWidget *mainWindow) { main_ = mainWindow; }
    void apply(QWidget *window)
    {
        if (done_ || !main_)
            return;
        done_ = true;
        const int px = twips_ / 15;
        placeOnScreen(window, main_->frameGeometry().topLeft() - QPoint(px, px));
    }

private:
    QPointer<const QWidget> main_;
    int twips_;
    bool done_ = false;
};

} // namespace klx::kit
