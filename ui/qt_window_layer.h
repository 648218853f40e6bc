#pragma once

#include <quiz_run.h>

#include <map>
#include <memory>
#include <string>

class QWidget;

namespace quiz::ui {

class QuestionWindow;

// The quiz's windows on Qt Widgets: each is created at its first showing and kept,
// hidden, until the program ends.
//
// The windows and the quiz run refer to each other and neither owns the other, so the one
// made first is given the other before that exists: the layer keeps `run` and calls it only
// from its windows, the first of which the run itself shows. Made together, as in
//     struct { QtWindowLayer windows{run}; QuizRun run{windows}; }
// neither can be used unconnected.
class QtWindowLayer final : public WindowLayer {
public:
    // `run`: the run whose submit step the buttons call and whose count the result shows.
    explicit QtWindowLayer(QuizRun& run);
    ~QtWindowLayer() override;
    QtWindowLayer(const QtWindowLayer&) = delete;
    QtWindowLayer& operator=(const QtWindowLayer&) = delete;

    void showWindow(std::string_view windowName) override;
    void hideWindow(std::string_view windowName) override;
    std::u16string readAnswerText(std::string_view windowName) const override;

    // The window if it has been created, else nullptr.
    QWidget* window(std::string_view windowName) const;

private:
    QuestionWindow& questionWindow(std::string_view windowName) const;

    QuizRun& m_run;
    std::map<std::string, std::unique_ptr<QWidget>, std::less<>> m_windows;
};

} // namespace quiz::ui
