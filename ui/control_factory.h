#pragma once

#include "control_layout.h"

#include <QString>

class QWidget;

namespace quiz::ui {

// Creates one control of a quiz window from its row in a layout table: the widget kind,
// object name, fixed box, font and colour that its role asks for, showing `text`.
QWidget* createControl(QWidget& window, const ControlLayout& layout, std::string_view name,
                       const QString& text);

// Gives a top-level quiz window its object name, title, client size and background.
void setUpWindow(QWidget& window, std::string_view name, const QString& title, int clientWidth,
                 int clientHeight);

} // namespace quiz::ui
