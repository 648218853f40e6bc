#include "single_activation.h"
#include "held_keys.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace quiz::ui {
namespace {

// Qt tells the screen reader of a window's activation twice over for a window whose role is
// a window, as the quiz's are on Qt 6.4: once when the application makes it the active
// window, and once more from the state of the moment when the toolkit's own window gains or
// loses the keyboard focus. On losing it, that says again that the window left is
// deactivated; on gaining it, that the new window is deactivated, just before its
// activation. The toolkit's window does nothing else with either event for a quiz window
// (Qt 6.4 and 6.8), so both are kept from it, and each is an event that the screen reader
// must work through before it says the new window.
//
// One case keeps the new window's deactivation: the key that opened it is still down, as
// Return or Enter is, which press the button as they go down. Orca 43 (Debian 12) then
// handles that key's release once the window is already active, takes the window for the
// one it found active while it handled a key, and on hearing of its activation says neither
// its title nor its question; the deactivation makes the activation new to it. Space
// presses the button as it goes up, and a click or a screen reader's press action holds no
// key, so Orca has handled their keys before the window changes.
class SingleActivationFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusOut:
            return true;
        case QEvent::FocusIn:
            return !submitKeyHeld();
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void swallowWindowFocusEvents(QWidget& window) {
    static QObject* const filter = new SingleActivationFilter(qApp);
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(filter); // a second time moves it only
}

} // namespace quiz::ui
