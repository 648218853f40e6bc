#include "image_resource.h"

#include <QImageReader>

namespace quiz::ui {

QImage readImageResource(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace quiz::ui
