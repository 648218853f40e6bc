#include "submit_button.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>

namespace quiz::ui {

void SubmitButton::keyPressEvent(QKeyEvent* event) {
    const bool startsAStroke = this->startsAStroke(*event);
    m_releasedKey = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (startsAStroke)
            click();
        event->accept();
        return;
    }
    // Space presses the button on its release, and only after a press that went down.
    if (event->key() == Qt::Key_Space && !startsAStroke) {
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void SubmitButton::keyReleaseEvent(QKeyEvent* event) {
    m_releasedKey = event->isAutoRepeat() ? 0 : event->nativeScanCode();
    m_releasedAt = event->timestamp();
    QPushButton::keyReleaseEvent(event);
}

// The X server repeats a held key as a release and a press with the same key and the same
// time. The toolkit marks the pair as a repeat only if the press has already arrived when
// it handles the release, which under load it sometimes has not; the time tells for sure.
bool SubmitButton::startsAStroke(const QKeyEvent& press) const {
    if (press.isAutoRepeat())
        return false;
    return m_releasedKey == 0 || press.nativeScanCode() != m_releasedKey ||
           press.timestamp() != m_releasedAt;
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
