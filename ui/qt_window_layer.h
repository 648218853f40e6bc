#pragma once

#include <lost_window_watch.h>

#include <quiz_run.h>

#include <map>
#include <memory>
#include <string>

class QWidget;

namespace quiz::ui {

class QuestionWindow;

// The quiz's windows on Qt Widgets: each is created at its first showing and kept,
// hidden, until the program ends.
class QtWindowLayer final : public WindowLayer {
public:
    QtWindowLayer();
    ~QtWindowLayer() override;
    QtWindowLayer(const QtWindowLayer&) = delete;
    QtWindowLayer& operator=(const QtWindowLayer&) = delete;

    // The run whose submit step the buttons call and whose count the result shows.
    void attach(QuizRun& run) { m_run = &run; }

    void showWindow(std::string_view windowName) override;
    void hideWindow(std::string_view windowName) override;
    std::u16string readAnswerText(std::string_view windowName) const override;

    // The window if it has been created, else nullptr.
    QWidget* window(std::string_view windowName) const;

private:
    QuestionWindow& questionWindow(std::string_view windowName) const;

    QuizRun* m_run = nullptr;
    desktop::LostWindowWatch m_lostWindowWatch;
    std::map<std::string, std::unique_ptr<QWidget>, std::less<>> m_windows;
};

} // namespace quiz::ui
