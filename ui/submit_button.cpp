#include "submit_button.h"

#include <QKeyEvent>

namespace quiz::ui {

bool SubmitButton::event(QEvent* event) {
    // Qt still delivers input queued for a window that has been hidden since: the rest of
    // a burst of Enter, or the second click of a double-click. The press that hid the
    // window submitted its question; these must not submit it again.
    if (!isVisible()) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return QPushButton::event(event);
}

void SubmitButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A held key repeats: only a real press submits, so one press is one question.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace quiz::ui
