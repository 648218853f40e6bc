#pragma once

#include "read_on_arrival.h"

#include <QWidget>

namespace quiz {
class QuizRun;
}

namespace quiz::ui {

// "Результат": the count of correct answers in large digits, filled in once while the
// window is created, before it is first drawn.
class ResultWindow final : public QWidget, public ReadOnArrival {
    Q_OBJECT
public:
    explicit ResultWindow(const QuizRun& run);

    void showInFront();
    // The window has nothing to focus: a screen reader says the caption and the count on
    // arrival.
    QString readOnArrival() const override { return m_reading; }

private:
    QString m_reading;
};

} // namespace quiz::ui
