#include "lost_window_watch.h"

#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace quiz::desktop {

bool LostWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    // Qt destroys a window of its own only after it has let go of its id, so a match is
    // a window that someone else destroyed.
    const xcb_window_t destroyed = static_cast<const xcb_destroy_notify_event_t*>(message)->window;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->handle() && window->winId() == destroyed) {
            QCoreApplication::quit();
            break;
        }
    }
    return false;
}

} // namespace quiz::desktop
