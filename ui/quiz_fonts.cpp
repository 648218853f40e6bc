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

    QApplication::setFont(QFont(standInFamily()));
    return loaded;
}

QFont quizFont(const FontStyle& style) {
    // The windows' "MS Sans Serif" and the document's "Arial CYR" are asked for by the
    // stand-in's own name: asking for a face that is not installed would cost a search
    // through the system's fallbacks for every font.
    QFont font(standInFamily());
    font.setPointSizeF(style.points);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setUnderline(style.underline);
    return font;
}

} // namespace quiz::ui
