#pragma once

#include <QImage>
#include <QString>

namespace quiz::ui {

// Reads a built-in image of a known format with that format's reader alone: left to guess,
// Qt would load every image plugin installed (and the libraries they link) to ask each.
QImage readImageResource(const QString& path, const char* format);

} // namespace quiz::ui
