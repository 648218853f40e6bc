#pragma once

#include <QWidget>

namespace quiz {
class QuizRun;
}

namespace quiz::ui {

// "Результат": the count of correct answers in large digits, filled in once while the
// window is created, before it is first drawn.
class ResultWindow final : public QWidget {
    Q_OBJECT
public:
    explicit ResultWindow(const QuizRun& run);

    void showInFront();
};

} // namespace quiz::ui
