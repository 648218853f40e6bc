#pragma once

#include "control_layout.h"

#include <QColor>
#include <QFont>
#include <QRect>

namespace quiz::ui {

// The quiz's own colours; everything else takes the desktop's standard colours.
inline constexpr QColor headingColour{0x00, 0x40, 0x00};        // Label1
inline constexpr QColor promptColour{0xC0, 0x40, 0x00};         // Label2
inline constexpr QColor answersCaptionColour{0xC0, 0x00, 0x00}; // Label3
inline constexpr QColor answerFieldColour{0xC0, 0xFF, 0xC0};    // Text1's background

constexpr int toPixels(int twips) {
    return twips / twipsPerPixel;
}
constexpr QRect toPixels(const Box& box) {
    return {toPixels(box.left), toPixels(box.top), toPixels(box.width), toPixels(box.height)};
}

} // namespace quiz::ui
