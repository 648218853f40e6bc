#include "stand_in_faces.h"

#include <QFontDatabase>

namespace quiz::desktop {

// The paths the build found the faces at, where the font package the quiz's package depends
// on installs them. Kept in the program as plain text, which its tests look for.
QStringList standInFaceFiles() {
    return {QString::fromUtf8(LIBERATION_SANS_REGULAR), QString::fromUtf8(LIBERATION_SANS_BOLD)};
}

// Given a path, the font configuration maps the file where it lies rather than copying it.
bool addStandInFace(const QString& file) {
    return QFontDatabase::addApplicationFont(file) >= 0;
}

} // namespace quiz::desktop
