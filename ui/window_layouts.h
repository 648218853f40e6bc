#pragma once

#include "control_layout.h"

#include <string_view>

namespace quiz::ui {

// The layout of each question window, by window name; throws std::out_of_range for others.
const QuestionWindowLayout& questionWindowLayout(std::string_view windowName);
const ResultWindowLayout& resultWindowLayout();

} // namespace quiz::ui
