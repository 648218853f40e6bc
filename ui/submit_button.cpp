#include "submit_button.h"

#include <QKeyEvent>

namespace quiz::ui {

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
