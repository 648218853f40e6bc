#pragma once

#include <QAccessible>

namespace quiz::ui {

// Lets a screen reader meet the quiz's windows with their titles and what they read on
// arrival (as windows on Qt 6.4, as dialogs on Qt 6.8; see the definition), the picture of
// question 8 as a graphic, the document of question 12 as a read-only text and the answer
// field as Qt's own line edit, mended where Qt's is wrong (accessible_answer_field.cpp).
// Installing twice does nothing more.
void installQuizAccessibility();

// While it lives, the toolkit tells a screen reader nothing. A window being made, not yet
// shown, would tell of each text it is given and of its field's caret put at the start:
// events of objects that nothing shows yet, which the screen reader takes in and works
// through before it says the window, and which say nothing it does not read when the
// window is shown. Made on the quiz's thread, for the time of one window's making.
class UntoldWhileMade {
public:
    UntoldWhileMade();
    ~UntoldWhileMade();
    UntoldWhileMade(const UntoldWhileMade&) = delete;
    UntoldWhileMade& operator=(const UntoldWhileMade&) = delete;

private:
    QAccessible::UpdateHandler m_previous;
};

} // namespace quiz::ui
