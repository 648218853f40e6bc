#include "held_keys.h"

#include <x11_keyboard.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>
#include <QWindow>

namespace quiz::ui {
namespace {

// A key held down submits once: a press of a key that is already down is no stroke. The X
// server repeats a held key as a release and a press (Qt 6.4 and 6.8 leave XKB's detectable
// auto-repeat off), which the toolkit marks as a repeat only where the press has already
// arrived when it handles the release. So the quiz asks the server for the presses alone,
// which the toolkit does not mark, and the order of the events tells a repeat from a stroke,
// without the time that Qt 6.4's accessibility bridge drops from the keys it hands on while
// a screen reader listens. The toolkit's mark counts too: it alone tells Wayland's repeats
// and those of an X server without XKB.
QSet<int> keysDown;

// Sees every release that reaches a question window, whichever of its controls has the
// focus, after the accessibility bridge has handed it on.
class ReleaseWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease)
            noteRelease(*static_cast<QKeyEvent*>(event));
        return QObject::eventFilter(watched, event);
    }
};

QObject* releaseWatch() {
    static QObject* const watch = [] {
        desktop::repeatHeldKeysAsPresses();
        return new ReleaseWatch(qApp);
    }();
    return watch;
}

} // namespace

void followHeldKeys(QWidget& window) {
    QObject* watch = releaseWatch();
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(watch); // a second time moves it only
}

bool startsAStroke(const QKeyEvent& press) {
    const bool wasDown = keysDown.contains(press.key());
    keysDown.insert(press.key());
    return !wasDown && !press.isAutoRepeat();
}

void noteRelease(const QKeyEvent& release) {
    if (!release.isAutoRepeat())
        keysDown.remove(release.key());
}

// A release that reached no window: the X server knows the key is up.
void forgetKeysReleasedUnseen() {
    for (auto key = keysDown.begin(); key != keysDown.end();)
        key = desktop::keyDownOnServer(Qt::Key(*key)).value_or(true) ? std::next(key)
                                                                     : keysDown.erase(key);
}

bool submitKeyHeld() {
    return !keysDown.isEmpty();
}

} // namespace quiz::ui
