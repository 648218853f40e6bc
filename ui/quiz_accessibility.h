#pragma once

namespace quiz::ui {

// Lets a screen reader meet the quiz's windows with their titles and what they read on
// arrival (as windows on Qt 6.4, as dialogs on Qt 6.8; see the definition), the picture of
// question 8 as a graphic, the document of question 12 as a read-only text and the answer
// field as Qt's own line edit, mended where Qt's is wrong (accessible_answer_field.cpp).
// Installing twice does nothing more.
void installQuizAccessibility();

} // namespace quiz::ui
