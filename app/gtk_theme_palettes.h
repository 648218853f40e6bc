#pragma once

#include <string_view>

namespace quiz::app {

struct GtkThemePalettes;

// The palettes that Qt 6.8's GTK theme gives the application for one of GTK's built-in
// themes, taken from it on Debian 13 (Qt 6.8.2, GTK 3.24.49); none for another theme, or
// where the toolkit is another Qt than the one they were taken from.
const GtkThemePalettes* gtkThemePalettes(std::string_view gtkTheme);

// Gives the application, and each class of control that Qt's GTK theme colours on its own,
// those palettes: what the learner would see with the GTK theme, without starting GTK.
void applyGtkThemePalettes(const GtkThemePalettes& palettes);

} // namespace quiz::app
