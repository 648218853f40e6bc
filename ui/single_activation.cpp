#include "single_activation.h"
#include "held_keys.h"

#include <x11_keyboard.h>

#include <QApplication>
#include <QPointer>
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
// One case keeps the new window's deactivation: the key that opened it, Return or Enter,
// which press the button as they go down, is still down on the X server as the window is
// shown, and the quiz has not yet seen it come up. Orca 43 (Debian 12) may then handle that
// key's release after the old window's deactivation and before the new one's activation:
// it looks for the active window, finds the new one, and on hearing of its activation takes
// it for no change and says neither its title nor its question; the deactivation makes the
// activation new to it. A key that is up by the showing, as when Return is let go at once,
// has reached Orca ahead of the window: Qt 6.4 reads its release while it waits for Orca's
// answer to the press, and sends it on at once, as it does with Space, which presses the
// button as it goes up. A click or a screen reader's press action holds no key. Where no X
// server tells, a key not yet seen coming up counts as down.
class SingleActivationFilter final : public QObject {
public:
    using QObject::QObject;

    void shown(QWindow* window) {
        m_shownWithKeyDown = submitKeyHeld() && pressingKeyDownOnServer() ? window : nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FocusOut:
            return true;
        case QEvent::FocusIn:
            return watched != m_shownWithKeyDown || !submitKeyHeld();
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    static bool pressingKeyDownOnServer() {
        return desktop::keyDownOnServer(Qt::Key_Return).value_or(true) ||
               desktop::keyDownOnServer(Qt::Key_Enter).value_or(true);
    }

    QPointer<QWindow> m_shownWithKeyDown;
};

} // namespace

void swallowWindowFocusEvents(QWidget& window) {
    static auto* const filter = new SingleActivationFilter(qApp);
    if (QWindow* handle = window.windowHandle()) {
        handle->installEventFilter(filter); // a second time moves it only
        filter->shown(handle);
    }
}

} // namespace quiz::ui
