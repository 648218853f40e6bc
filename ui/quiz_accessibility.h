#pragma once

namespace quiz::ui {

// Lets a screen reader meet the quiz's windows as windows with their titles, the picture
// of question 8 as a graphic and the document of question 12 as a read-only text.
// Installing twice does nothing more.
void installQuizAccessibility();

} // namespace quiz::ui
