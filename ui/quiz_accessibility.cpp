#include "quiz_accessibility.h"
#include "answer_illustrations.h"
#include "question_window.h"
#include "result_window.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QTimer>

namespace quiz::ui {
namespace {

// Qt would name the quiz's windows, plain widgets to it, a client area: a screen reader
// should meet each as a window with its title.
QAccessibleInterface* accessibleWindow(const QString& className, QObject* object) {
    const bool quizWindow =
        className == QLatin1StringView(QuestionWindow::staticMetaObject.className()) ||
        className == QLatin1StringView(ResultWindow::staticMetaObject.className());
    return quizWindow ? new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window)
                      : nullptr;
}

// OLE1 as a screen reader meets it: a read-only document whose text it can read, with
// nothing to select and no caret.
class AccessibleDocument final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleDocument(AnswerDocumentView* view)
        : QAccessibleWidget(view, QAccessible::Document) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override {
        return documentText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(documentText().size()); }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

private:
    QString documentText() const {
        return static_cast<const AnswerDocumentView*>(widget())->documentText();
    }
};

// Qt knows neither illustration's class and would offer both as plain widgets.
QAccessibleInterface* accessibleIllustration(const QString& className, QObject* object) {
    if (className == QLatin1StringView(AnswerPictureView::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    if (className == QLatin1StringView(AnswerDocumentView::staticMetaObject.className()))
        return new AccessibleDocument(static_cast<AnswerDocumentView*>(object));
    return nullptr;
}

// Qt tells a screen reader of a window's activation and of the focus only as they happen.
// The bridge to the desktop's screen reader comes up once the bus has answered, and the
// first window may be active by then: the learner would hear nothing of question 1 until
// a key is pressed. So when the bridge comes up, the window that is already active is
// announced as if it had just become active.
class LateBridgeAnnouncer final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        // Active before the bridge was: its activation went unheard.
        QWidget* window = QApplication::activeWindow();
        if (!active || !window)
            return;
        // The bridge is ready for events only once it has returned from telling that it is
        // active.
        QTimer::singleShot(0, window, [window] {
            if (window == QApplication::activeWindow())
                announceActiveWindow(*window);
        });
    }

private:
    static void announceActiveWindow(QWidget& window) {
        QAccessible::State activated;
        activated.active = true;
        QAccessibleStateChangeEvent activation(&window, activated);
        QAccessible::updateAccessibility(&activation);
        if (QWidget* focus = window.focusWidget()) {
            QAccessibleEvent focused(focus, QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
        }
    }
};

} // namespace

void installQuizAccessibility() {
    // Before any window gets its title: setting it makes Qt build and keep the
    // accessible interface of the window and of its controls.
    QAccessible::installFactory(accessibleWindow);
    QAccessible::installFactory(accessibleIllustration);
    static LateBridgeAnnouncer announcer;
    QAccessible::installActivationObserver(&announcer);
}

} // namespace quiz::ui
