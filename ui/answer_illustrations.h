#pragma once

class QWidget;

namespace quiz::ui {

// Image1 of question 8: the three graphs, drawn at their natural size, never focused.
QWidget* createAnswerPicture(QWidget& window);
// OLE1 of question 12: the read-only document with the two descriptions of a photocell.
QWidget* createAnswerDocument(QWidget& window);

} // namespace quiz::ui
