#include "qt_window_layer.h"
#include "question_window.h"
#include "quiz_accessibility.h"
#include "result_window.h"
#include "window_layouts.h"

#include <stdexcept>

namespace quiz::ui {
namespace {

const Question& questionShownBy(std::string_view windowName) {
    const QuestionBank& bank = QuestionBank::standard();
    for (std::size_t number = 1; number <= bank.questionCount(); ++number)
        if (bank.questionAt(number).windowName == windowName)
            return bank.questionAt(number);
    throw std::out_of_range("no question is shown by " + std::string(windowName));
}

} // namespace

QtWindowLayer::QtWindowLayer(QuizRun& run) : m_run(run) {}
QtWindowLayer::~QtWindowLayer() = default;

void QtWindowLayer::showWindow(std::string_view windowName) {
    auto found = m_windows.find(windowName);
    if (windowName == resultWindowName) {
        if (found == m_windows.end()) {
            const UntoldWhileMade untold;
            found = m_windows.emplace(windowName, std::make_unique<ResultWindow>(m_run)).first;
        }
        static_cast<ResultWindow&>(*found->second).showInFront();
        return;
    }
    if (found == m_windows.end()) {
        const UntoldWhileMade untold;
        found =
            m_windows
                .emplace(windowName,
                         std::make_unique<QuestionWindow>(questionShownBy(windowName),
                                                          questionWindowLayout(windowName), m_run))
                .first;
    }
    static_cast<QuestionWindow&>(*found->second).showInFront();
}

void QtWindowLayer::hideWindow(std::string_view windowName) {
    if (QWidget* shown = window(windowName))
        shown->hide();
}

std::u16string QtWindowLayer::readAnswerText(std::string_view windowName) const {
    return questionWindow(windowName).answerText().toStdU16String();
}

QWidget* QtWindowLayer::window(std::string_view windowName) const {
    const auto found = m_windows.find(windowName);
    return found == m_windows.end() ? nullptr : found->second.get();
}

QuestionWindow& QtWindowLayer::questionWindow(std::string_view windowName) const {
    auto* shown = dynamic_cast<QuestionWindow*>(window(windowName));
    if (!shown)
        throw std::out_of_range("no question window named " + std::string(windowName));
    return *shown;
}

} // namespace quiz::ui
