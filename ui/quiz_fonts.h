#pragma once

#include <QString>

class QWidget;

namespace quiz::ui {

// Makes the quiz's own font configuration current, registers the embedded Liberation Sans
// and makes it the application's default font; quizFont() gives it to every control in
// place of the faces the windows name. Call once, after the QApplication exists; returns
// false when the embedded font could not be loaded.
bool registerQuizFonts();

// The family of the embedded face.
QString standInFamily();

// Brings in an installed face for each character of `text` that the control's font cannot
// draw and gives the control those faces as fallbacks, so that what the learner types
// shows as typed rather than as empty boxes.
void addFallbackFaces(QWidget& control, const QString& text);

} // namespace quiz::ui
