/*
 * Coalesces touches: all touch() calls before the event loop next runs yield a single changed()
 * signal.
 */
#include "core/view_state.h"

#include <QTimer>

namespace klx {

void ViewNotifier::touch()
{
    if (pending_)
        return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        if (pending_)
            flush();
    });
}

void ViewNotifier::flush()
{
    pending_ = false;
    emit changed();
}

} // namespace klx
