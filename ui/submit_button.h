#pragma once

#include <QPushButton>

namespace quiz::ui {

// The "Следующий вопрос" button: Enter and Return press it while it has the focus, as
// Space does, once per key press. It is no default button, so Enter in the field and
// Esc anywhere press nothing.
class SubmitButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quiz::ui
