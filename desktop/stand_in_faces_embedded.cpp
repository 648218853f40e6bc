#include "stand_in_faces.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>

using namespace Qt::StringLiterals;

namespace quiz::desktop {

QStringList standInFaceFiles() {
    return {u":/fonts/LiberationSans-Regular.ttf"_s, u":/fonts/LiberationSans-Bold.ttf"_s};
}

// The faces are drawn straight from the program's own pages (the build stores them
// uncompressed): read as a file, each would first be copied to the heap, 400 KiB a face.
bool addStandInFace(const QString& file) {
    const QResource resource(file);
    return resource.isValid() &&
           QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
               reinterpret_cast<const char*>(resource.data()), resource.size())) >= 0;
}

} // namespace quiz::desktop
