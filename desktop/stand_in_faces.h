#pragma once

#include <QString>
#include <QStringList>

namespace quiz::desktop {

// The family that stands in for every face the windows name: Liberation Sans 2, whose
// widths every label is laid out for.
QString standInFamily();

// Makes the quiz's own font configuration current and registers the stand-in's two faces
// with it. Call once, after the QApplication exists and before any font is used; returns
// false when a face could not be loaded, and then leaves the first such face's file in
// `unloaded` where one is given.
bool loadStandInFaces(QString* unloaded = nullptr);

// The stand-in's two faces, regular and bold, in that order: resources built into the
// program, or (QUIZ_EMBED_FONTS=OFF) the files a font package installs.
QStringList standInFaceFiles();

// Registers one of standInFaceFiles() with the current font configuration; false when it
// cannot be read as a face.
bool addStandInFace(const QString& file);

} // namespace quiz::desktop
