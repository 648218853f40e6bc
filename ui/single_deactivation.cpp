#include "single_deactivation.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace quiz::ui {
namespace {

// Qt tells the screen reader of a window's activation twice over for a window whose role is
// a window, as the quiz's are on Qt 6.4: once when the application makes it the active
// window, and once more from the state of the moment when the toolkit's own window gains or
// loses the keyboard focus. On losing it, that says again that the window left is
// deactivated; the toolkit's window does nothing else with that event (Qt 6.4 and 6.8), so
// it is kept from it. On gaining it, the new window is said to be deactivated just before
// its activation, and that stays: Orca 43 (Debian 12) takes a window that it found active
// while it handled a key, the Return that opened it, for no change when it then hears of
// its activation, and says neither its title nor its question; the deactivation makes the
// activation new to it.
class SingleDeactivationFilter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::FocusOut || QObject::eventFilter(watched, event);
    }
};

} // namespace

void announceDeactivationOnce(QWidget& window) {
    static QObject* const filter = new SingleDeactivationFilter(qApp);
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(filter); // a second time moves it only
}

} // namespace quiz::ui
