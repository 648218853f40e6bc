#pragma once

#include <QElapsedTimer>
#include <QPushButton>

namespace quiz::ui {

// The "Следующий вопрос" button: Enter and Return press it while it has the focus, as
// Space does, once per key press. It is no default button, so Enter in the field and
// Esc anywhere press nothing.
//
// A key held down submits one question, not one per repeat: a press counts only where it
// starts a new stroke of its key, never where it goes on with a key that was already down
// when the window appeared (held_keys.h). The next window opens where this one stood, so the second
// click of a double click would land on its button: a click whose press comes within the
// desktop's double-click interval of the window's showing does nothing.
class SubmitButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    // Heard with the button's name: where the answer goes before the button is pressed.
    // Set while the window is made; a screen reader reads it from the button's accessible
    // interface, not as a change.
    void setSpokenDescription(const QString& description) { m_spokenDescription = description; }
    const QString& spokenDescription() const { return m_spokenDescription; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QElapsedTimer m_shown;
    QString m_spokenDescription;
};

} // namespace quiz::ui
