#pragma once

#include <QObject>
#include <QString>

namespace klx {

// The properties of one control that the behaviour reads or writes. Windows render these;
// the logic never touches a widget.
struct Control
{
    QString text; // caption of buttons, labels, check boxes; text of entry boxes
    bool enabled = true;
    bool visible = true;
    bool checked = false; // check boxes, option buttons, menu check marks
    int selected = -1;    // list position of drop-down lists, value of scroll bars
    QString tip{};        // tool tip and status tip, where the control has one
};

// A picture lamp: on or off, drawn from the two lamp images.
struct Lamp
{
    bool on = false;
    bool visible = true;
    bool enabled = true;
};

// Tells the windows that a record changed. Many changes within one pass of the event loop
// become a single `changed` signal, so a burst of status replies repaints once.
class ViewNotifier : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void touch();
    // Emits at once; for callers that need the windows current before they wait.
    void flush();

signals:
    void changed();

private:
    bool pending_ = false;
};

} // namespace klx
