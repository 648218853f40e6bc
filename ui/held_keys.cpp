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

// Whether a key that the display server cannot be asked about is up once a window of the
// quiz has the keyboard again. Return presses the button as it goes down, so the window
// that had the keyboard is gone while the key is still down, and its release may fall into
// the gap before the next window has the keyboard: no window sees it. A key kept down for
// it would make the learner's next stroke of that key a repeat, and that stroke would
// submit nothing.
//
// On Wayland the key is up then, and that is safe, for no press that the quiz does not
// take for a repeat can come of a key held across the change. The compositor sends no
// repeats of its own: mutter 48 (Debian 13) leaves the repeating to its Wayland clients,
// and KWin 5.27 and 6 (Debian 12 and 13) forward no repeated key to them. Qt's Wayland
// plugin (qwaylandinputdevice.cpp of Qt 6.4 and 6.8) repeats a held key itself, from a
// timer that only a press it delivers starts: every repeat is a release and a press, both
// marked as repeats, and the timer stops when the keyboard leaves the window and when the
// focused window's surface is destroyed, as the quiz's hidden window's is. The keys that
// a keyboard's entering lists as already down are not turned into presses. So the key
// held across the change sends the next window nothing but its release.
//
// Elsewhere, as on the offscreen platform of the tests, a key stays down until its release
// is seen.
bool keyUpWhereUnasked() {
    return QGuiApplication::platformName().startsWith(u"wayland");
}

// A window of the quiz has the keyboard, a new one or one that had it before: a key that
// went up meanwhile is up. The X server tells each key's state; on Wayland, which cannot be
// asked, the key is taken as up (see above).
void forgetKeysReleasedUnseen(QWindow* window) {
    if (!window)
        return;
    const bool upWhereUnasked = keyUpWhereUnasked();
    for (auto key = keysDown.begin(); key != keysDown.end();)
        key = desktop::keyDownOnServer(Qt::Key(*key)).value_or(!upWhereUnasked)
                  ? std::next(key)
                  : keysDown.erase(key);
}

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
        // Told after the window's own focus event, so that a window that opens under a key
        // still down hears of it first (see single_activation.cpp).
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &forgetKeysReleasedUnseen);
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

bool submitKeyHeld() {
    return !keysDown.isEmpty();
}

} // namespace quiz::ui
