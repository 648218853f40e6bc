#include "quiz_fonts.h"
#include "quiz_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace quiz::ui {

QString standInFamily() {
    return u"Liberation Sans"_s;
}

bool registerQuizFonts() {
    // The faces the windows name have no Cyrillic on Linux, and the stand-in's widths
    // decide whether every label shows whole: one embedded face, the same on every machine.
    bool loaded = true;
    for (const auto& file :
         {u":/fonts/LiberationSans-Regular.ttf"_s, u":/fonts/LiberationSans-Bold.ttf"_s})
        loaded = QFontDatabase::addApplicationFont(file) >= 0 && loaded;

    for (const auto& face : {u"MS Sans Serif"_s, u"Arial CYR"_s, u"Arial"_s})
        QFont::insertSubstitution(face, standInFamily());
    QApplication::setFont(QFont(standInFamily()));
    return loaded;
}

QFont quizFont(const FontSpec& spec) {
    QFont font(u"MS Sans Serif"_s);
    font.setPointSizeF(spec.points);
    font.setWeight(spec.bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(spec.underline);
    return font;
}

} // namespace quiz::ui
