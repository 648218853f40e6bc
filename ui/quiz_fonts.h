#pragma once

#include <answer_document.h>

class QFont;
class QString;

namespace quiz::ui {

struct FontStyle {
    double points;
    bool bold = false;
    bool underline = false;
};

// Every font of the quiz's windows, each named once; the layout tables give them to their
// controls, and no control names a size of its own.
// clang-format off
inline constexpr FontStyle headingFont{.points = 24.0};                                        // Label1
inline constexpr FontStyle promptFont{.points = 12.0, .bold = true};                           // Label2
inline constexpr FontStyle answersCaptionFont{.points = 18.0, .bold = true, .underline = true}; // Label3
inline constexpr FontStyle fieldFont{.points = 13.5};                                          // Label6, Text1
inline constexpr FontStyle optionFont{.points = 13.5};                                         // the options
inline constexpr FontStyle form1SecondOptionFont{.points = 12.0, .bold = true};                // form1's option 2
inline constexpr FontStyle buttonFont{.points = 12.0, .bold = true, .underline = true};        // the button
inline constexpr FontStyle documentFont{.points = answerDocumentFontPointSize};                // OLE1's text
inline constexpr FontStyle countCaptionFont{.points = 13.5};                                   // Form16's Label1
// clang-format on
// The count, Form16's Label2, names no font: the default font, grown to this size.
inline constexpr double countPoints = 30.0;
// The answer field's menu, which the windows do not name.
inline constexpr int menuPoints = 12;

// Loads the stand-in faces (see stand_in_faces.h) and makes them the application's default
// font; quizFont() gives them to every control in place of the faces the windows name.
// Call once, after the QApplication exists; returns false when a face could not be loaded,
// and then leaves the first such face's file in `unloaded` where one is given.
bool registerQuizFonts(QString* unloaded = nullptr);

// The stand-in for the quiz's faces at the given size and style.
QFont quizFont(const FontStyle& style);

} // namespace quiz::ui
