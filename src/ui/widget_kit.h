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
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>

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

// Room for a window's frame and title bar, which the window system adds outside it and does
// not tell before the window is shown: what it is once known, at least a plain title bar.
inline QSize frameRoom(const QWidget *window)
{
    const QSize known = window->frameGeometry().size() - window->geometry().size();
    return known.expandedTo(QSize(8, 32));
}

// The largest size a window may take so that it lies inside its screen's available area
// (without the task bars), frame included.
inline QSize availableWindowSize(const QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return (screen->availableGeometry().size() - frameRoom(window)).expandedTo(QSize(1, 1));
}

// The size a window opens at: `preferred`, or less on a small screen or at a large scale.
inline void fitOnScreen(QWidget *window, QSize preferred)
{
    window->resize(preferred.boundedTo(availableWindowSize(window)));
}

// The window's content in a scroll area that fills it, so the window can be made smaller
// than its content needs (a small screen, a large scale or font) and scrolls then. Returns
// the widget to lay the content out on.
inline QWidget *scrolledContent(QWidget *window)
{
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("scrContent"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    scroll->setWidget(content);
    auto *whole = new QVBoxLayout(window);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(scroll);
    return content;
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
