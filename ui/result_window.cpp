#include "result_window.h"
#include "control_factory.h"
#include "qt_text.h"
#include "quiz_fonts.h"
#include "single_activation.h"
#include "window_layouts.h"
#include "window_texts.h"

#include <QLabel>
#include <quiz_run.h>

namespace quiz::ui {

ResultWindow::ResultWindow(const QuizRun& run) {
    const ResultWindowLayout& layout = resultWindowLayout();
    setUpWindow(*this, layout.windowName, toQString(resultTitle), layout.clientWidth,
                layout.clientHeight);
    const QString caption = toQString(countCaptionText);
    QLabel* count = nullptr;
    for (const ControlLayout& control : layout.controls) {
        QWidget* widget = createControl(*this, control, control.name,
                                        control.role == Role::CountCaption ? caption : QString());
        if (control.role == Role::Count)
            count = static_cast<QLabel*>(widget);
    }

    // While the window is made, before it is shown, the count is read once: the label keeps
    // its face and only grows to 30 points, then shows the count as plain digits.
    QFont font = count->font();
    font.setPointSizeF(countPoints);
    count->setFont(font);
    count->setText(QString::number(run.getCorrectCount()));
    m_reading = caption + u'\n' + count->text();
}

void ResultWindow::showInFront() {
    show();
    swallowWindowFocusEvents(*this);
    activateWindow();
}

} // namespace quiz::ui
