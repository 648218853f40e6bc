#pragma once

#include <QString>

namespace quiz::ui {

// Registers the embedded Liberation Sans, makes it stand in for the faces that the
// windows name and makes it the application's default font. Call once, after the
// QApplication exists; returns false when the embedded font could not be loaded.
bool registerQuizFonts();

// The family of the embedded face.
QString standInFamily();

} // namespace quiz::ui
