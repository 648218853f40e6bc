#include "submit_button.h"

#include <x11_keyboard.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSet>
#include <QStyleHints>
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
//
// The keys down are the quiz's, not a button's: a release may reach the button of the window
// that the press hid, or the next window's field, or, between the two windows, none.
QSet<int> keysDown;

bool pressesTheButton(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

void noteRelease(const QKeyEvent& release) {
    if (!release.isAutoRepeat())
        keysDown.remove(release.key());
}

bool startsAStroke(const QKeyEvent& press) {
    const bool wasDown = keysDown.contains(press.key());
    keysDown.insert(press.key());
    return !wasDown && !press.isAutoRepeat();
}

// A release that reached no window: the X server knows the key is up.
void forgetKeysReleasedUnseen() {
    for (auto key = keysDown.begin(); key != keysDown.end();)
        key = desktop::keyDownOnServer(Qt::Key(*key)).value_or(true) ? std::next(key)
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
        return new ReleaseWatch(qApp);
    }();
    return watch;
}

} // namespace

bool submitKeyHeld() {
    return !keysDown.isEmpty();
}

void SubmitButton::keyPressEvent(QKeyEvent* event) {
    if (!pressesTheButton(event->key())) {
        QPushButton::keyPressEvent(event);
        return;
    }
    const bool stroke = startsAStroke(*event);
    // Space clicks on its release, once its press has put the button down; a repeat puts
    // nothing down, so the release of a key held since an earlier window clicks nothing.
    if (event->key() == Qt::Key_Space && stroke) {
        QPushButton::keyPressEvent(event);
        return;
    }
    if (stroke)
        click();
    event->accept();
}

void SubmitButton::keyReleaseEvent(QKeyEvent* event) {
    noteRelease(*event); // also where the release is sent to the button, not its window
    QPushButton::keyReleaseEvent(event);
}

void SubmitButton::focusInEvent(QFocusEvent* event) {
    forgetKeysReleasedUnseen();
    QPushButton::focusInEvent(event);
}

void SubmitButton::mousePressEvent(QMouseEvent* event) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (event->button() == Qt::LeftButton && m_shown.isValid() && m_shown.elapsed() < interval) {
        // Taken, so that its release finds the button up and raises no click.
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void SubmitButton::showEvent(QShowEvent* event) {
    m_shown.start();
    if (QWindow* handle = window()->windowHandle())
        handle->installEventFilter(releaseWatch()); // a second time moves it only
    QPushButton::showEvent(event);
}

} // namespace quiz::ui
