#include "question_window.h"
#include "answer_illustrations.h"
#include "control_factory.h"
#include "held_keys.h"
#include "qt_text.h"
#include "single_activation.h"
#include "submit_button.h"
#include "window_layouts.h"
#include "window_texts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <quiz_run.h>

using namespace Qt::StringLiterals;

namespace quiz::ui {
namespace {

// What a screen reader reads of a control when its window becomes active: the question,
// the caption over the answers and the answers, as the learner sees them.
QStringList readingOf(const ControlLayout& layout, const QWidget& control, const QString& text) {
    switch (layout.role) {
    case Role::Prompt:
    case Role::AnswersCaption:
    case Role::AnswerLabel:
        return {text};
    case Role::Picture:
        return {AnswerPictureView::spokenDescription()};
    case Role::Document:
        return static_cast<const AnswerDocumentView&>(control).documentText().split(
            u'\n', Qt::SkipEmptyParts);
    default:
        return {};
    }
}

} // namespace

QuestionWindow::QuestionWindow(const Question& question, const QuestionWindowLayout& layout,
                               QuizRun& run) {
    setUpWindow(*this, layout.windowName, toQString(question.caption), layout.clientWidth,
                layout.clientHeight);

    const ControlLayout prompt{
        .name = "Label2", .role = Role::Prompt, .box = layout.promptBox, .font = promptFont};
    QStringList reading;
    for (const auto& controls : {std::span(&prompt, 1), layout.fixedControls, layout.answerArea}) {
        for (const ControlLayout& control : controls) {
            const auto name =
                control.role == Role::SubmitButton ? question.buttonName : control.name;
            const QString text = controlText(control, question);
            QWidget* widget = createControl(*this, control, name, text);
            reading << readingOf(control, *widget, text);
            if (control.role == Role::AnswerField)
                m_answerField = static_cast<QLineEdit*>(widget);
            if (control.role == Role::SubmitButton) {
                static_cast<SubmitButton*>(widget)->setSpokenDescription(
                    u"Номер ответа вводится в поле «%1»."_s.arg(toQString(fieldCaptionText)));
                const std::size_t number = question.number;
                // Input queued for a window that has been hidden since (the rest of a burst
                // of Enter, a double click's second click, a screen reader's press action)
                // still reaches its button; the question was submitted when it was hidden.
                connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                        [this, &run, number] {
                            if (isVisible())
                                run.submitAnswer(number);
                        });
            }
        }
    }

    // The field and the button lie above every label where their boxes overlap.
    m_answerField->raise();
    const auto inOrder = [this](std::string_view name) {
        return findChild<QWidget*>(toQString(name), Qt::FindDirectChildrenOnly);
    };
    m_firstInFocusOrder = inOrder(layout.focusOrder.front());
    for (std::size_t i = 1; i < layout.focusOrder.size(); ++i)
        setTabOrder(inOrder(layout.focusOrder[i - 1]), inOrder(layout.focusOrder[i]));
    for (std::string_view name : layout.focusOrder)
        inOrder(name)->raise();
    if (auto* caption = findChild<QLabel*>(u"Label6"_s))
        caption->setBuddy(m_answerField); // a screen reader names the field by its caption
    // A screen reader says the window's description when the window becomes active, so a
    // learner who cannot see it hears the question and every answer without asking.
    m_reading = reading.join(u'\n');
}

void QuestionWindow::showInFront() {
    show();
    // Qt 6.4's and 6.8's styles mark the focus only once the keyboard has moved it, and
    // showing clears that mark of the window; Enter and Space act on the focused control
    // from the first moment, so the learner sees at once which control that is.
    setAttribute(Qt::WA_KeyboardFocusChange);
    swallowWindowFocusEvents(*this);
    followHeldKeys(*this);
    activateWindow();
    m_firstInFocusOrder->setFocus(Qt::ActiveWindowFocusReason);
}

QString QuestionWindow::answerText() const {
    return m_answerField->text();
}

} // namespace quiz::ui
