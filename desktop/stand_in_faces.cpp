#include "stand_in_faces.h"
#include "quiz_font_config.h"

using namespace Qt::StringLiterals;

namespace quiz::desktop {

QString standInFamily() {
    return u"Liberation Sans"_s;
}

bool loadStandInFaces(QString* unloaded) {
    useQuizFontConfiguration(standInFamily());
    bool loaded = true;
    for (const QString& file : standInFaceFiles()) {
        // A failure does not stop the loop; testing `loaded` keeps a second one from overwriting
        // the first file's name.
        if (!addStandInFace(file) && loaded) {
            loaded = false;
            if (unloaded)
                *unloaded = file;
        }
    }
    return loaded;
}

} // namespace quiz::desktop
