#include "quiz_fonts.h"

#include <stand_in_faces.h>

#include <QApplication>
#include <QFont>

namespace quiz::ui {

bool registerQuizFonts(QString* unloaded) {
    // The faces the windows name have no Cyrillic on Linux, and the stand-in's widths
    // decide whether every label shows whole: one face, the same on every machine.
    const bool loaded = desktop::loadStandInFaces(unloaded);
    // The answer field (QLineEdit of Qt 6.4 and 6.8) lays out its text in the default font
    // as it is made, before it takes its own: at the field's size that is a font the window
    // needs anyway, at any other it would be loaded only to be thrown away.
    QApplication::setFont(quizFont(fieldFont));
    // Menus keep the 12 points that they had while the default font was the stand-in named
    // without a size, which a QFont makes 12 points; the platform theme's default font here
    // is 9 points on Qt 6.4 and 6.8.
    QApplication::setFont(QFont(desktop::standInFamily(), menuPoints), "QMenu");
    return loaded;
}

QFont quizFont(const FontStyle& style) {
    // The windows' "MS Sans Serif" and the document's "Arial CYR" are asked for by the
    // stand-in's own name: Qt 6.4 and 6.8 would match a family that is not installed
    // against their fallbacks for every font.
    QFont font(desktop::standInFamily());
    font.setPointSizeF(style.points);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(style.underline);
    return font;
}

} // namespace quiz::ui
