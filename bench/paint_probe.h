#pragma once

#include <functional>

namespace bench {

// What a whole run does once a window has been painted: show the next window and return
// true, or return false when the run has shown its last window. A program that sets none
// is the quiz, whose next window comes from clicking the painted window's button.
void setNextStep(std::function<bool()> step);

} // namespace bench
