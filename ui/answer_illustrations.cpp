#include "answer_illustrations.h"

#include <QFrame>
#include <QLabel>

namespace quiz::ui {

QWidget* createAnswerPicture(QWidget& window) {
    auto* picture = new QLabel(&window);
    picture->setFocusPolicy(Qt::NoFocus);
    return picture;
}

QWidget* createAnswerDocument(QWidget& window) {
    auto* document = new QFrame(&window);
    document->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    document->setFocusPolicy(Qt::StrongFocus);
    return document;
}

} // namespace quiz::ui
