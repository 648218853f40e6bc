#pragma once

#include <QString>

namespace quiz::desktop {

// Makes the quiz's own font configuration the one the toolkit draws with: no installed
// face and no alias of the system's configuration, only the faces the quiz registers,
// rendered with the desktop's preferences (its Xft resources) or the defaults the quiz was
// drawn with; faces other than `standInFamily`, brought in for what a learner types, are
// drawn unhinted. Call after the QApplication exists and before any font is used.
void useQuizFontConfiguration(const QString& standInFamily);

} // namespace quiz::desktop
