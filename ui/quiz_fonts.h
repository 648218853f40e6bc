#pragma once

#include <QString>

namespace quiz::ui {

// Loads the stand-in faces (see stand_in_faces.h) and makes them the application's default
// font; quizFont() gives them to every control in place of the faces the windows name.
// Call once, after the QApplication exists; returns false when a face could not be loaded,
// and then leaves the first such face's file in `unloaded` where one is given.
bool registerQuizFonts(QString* unloaded = nullptr);

} // namespace quiz::ui
