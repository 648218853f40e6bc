#pragma once

#include "control_spec.h"

#include <string_view>

namespace quiz::ui {

// The layout of each question window, by window name; throws std::out_of_range for others.
const QuestionWindowSpec& questionWindowSpec(std::string_view windowName);

// Label2 keeps one font on every question window; only its box varies.
inline constexpr FontSpec promptFont{.points = 12.0, .bold = true};
const ResultWindowSpec& resultWindowSpec();

} // namespace quiz::ui
