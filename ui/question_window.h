#pragma once

#include "read_on_arrival.h"

#include <QWidget>

class QLineEdit;

namespace quiz {
class QuizRun;
struct Question;
} // namespace quiz

namespace quiz::ui {

struct QuestionWindowLayout;

// One question's window, built from the bank's texts and the window's layout table.
// Its button submits the question to the quiz run; it does nothing else.
class QuestionWindow final : public QWidget, public ReadOnArrival {
    Q_OBJECT
public:
    QuestionWindow(const Question& question, const QuestionWindowLayout& layout, QuizRun& run);

    // The question, the caption over the answers and the answers, as the learner sees them.
    QString readOnArrival() const override { return m_reading; }

    // Shows the window in front, with the focus on the first control of its focus order.
    void showInFront();
    QString answerText() const;

private:
    QWidget* m_firstInFocusOrder = nullptr;
    QLineEdit* m_answerField = nullptr;
    QString m_reading;
};

} // namespace quiz::ui
