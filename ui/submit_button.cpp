#include "submit_button.h"

#include "held_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace quiz::ui {
namespace {

bool pressesTheButton(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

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
    QPushButton::showEvent(event);
}

} // namespace quiz::ui
