#pragma once

#include <QImage>

// The quiz's icon for title bars and task lists, from pixels built into the program: a
// shallow image over constant data, made without any image reader.
QImage windowIcon();
