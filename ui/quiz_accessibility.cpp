#include "quiz_accessibility.h"
#include "accessible_answer_field.h"
#include "answer_illustrations.h"
#include "question_window.h"
#include "read_on_arrival.h"
#include "result_window.h"
#include "submit_button.h"
#include "text_item_at_end.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace quiz::ui {
namespace {

// A read-only text as a screen reader meets it: nothing to select and no caret.
class AccessibleReadOnlyText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    AccessibleReadOnlyText(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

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
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return QAccessibleTextInterface::textAtOffset(
            offsetOfItemAtEnd(offset, boundary, characterCount()), boundary, startOffset,
            endOffset);
    }

    using QAccessibleWidget::text;
    QString text(int startOffset, int endOffset) const override {
        return content().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(content().size()); }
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
    virtual QString content() const = 0;
};

// What a screen reader reads of a control, line by line, that the screen shows only as the
// control itself: the picture and what its graphs look like, the button and where the
// answer goes. A braille reader reaches it by flat review, which finds a text by the boxes
// of its characters; every character of a line lies in that line's band of the control,
// top down.
class AccessibleTextOverControl : public AccessibleReadOnlyText {
public:
    using AccessibleReadOnlyText::AccessibleReadOnlyText;

    // A control, not a text field: nothing that the learner could take for read-only text.
    QAccessible::State state() const override { return QAccessibleWidget::state(); }
    QRect characterRect(int offset) const override {
        const QStringList lines = whole().split(u'\n');
        if (offset < 0 || offset >= characterCount())
            return {};
        const auto line = static_cast<int>(whole().left(offset).count(u'\n'));
        const QRect control = rect();
        const int band = control.height() / static_cast<int>(lines.size());
        return {control.left(), control.top() + line * band, control.width(), band};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QRect control = rect();
        if (!control.contains(point))
            return -1;
        const QStringList lines = whole().split(u'\n');
        const int band = std::max(1, control.height() / static_cast<int>(lines.size()));
        const int line = std::min((point.y() - control.top()) / band, int(lines.size()) - 1);
        int offset = 0;
        for (int i = 0; i < line; ++i)
            offset += static_cast<int>(lines[i].size()) + 1;
        return offset;
    }

private:
    QString whole() const { return text(0, characterCount()); }
};

// A quiz window as a screen reader meets it: a window with its title and, heard on
// arrival, the question with every answer, or the count (the window's description). Qt
// would name it, a plain widget to it, a client area.
//
// Orca 43 (Debian 12, with Qt 6.4) says a frame's title, role and description when the
// frame becomes active. Orca 48 (Debian 13, with Qt 6.8) drops a frame's description when
// nothing had the focus before, as on the first window of a run, and says only the title
// where it hears of the focus before the activation; what it says of a dialog on every way
// that it learns of the activation is the dialog's text, so there the window is a dialog
// whose text is its title and then its description. Orca 43 would say a dialog's longer
// labels and then its description, each question twice.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
class AccessibleQuizWindow final : public AccessibleReadOnlyText,
                                   public QAccessibleAttributesInterface {
public:
    AccessibleQuizWindow(QWidget* window, const ReadOnArrival& reading)
        : AccessibleReadOnlyText(window, QAccessible::Dialog), m_reading(reading) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface*>(this);
        return AccessibleReadOnlyText::interface_cast(type);
    }

    // The window's name, as its id. Orca 48 keeps an object's attributes only where there
    // are some, and asks a window without any for them again at each of the eight looks
    // that putting a dialog on the braille display takes, which the learner waits for. No
    // part of Orca 48 outside web pages reads an id.
    QList<QAccessible::Attribute> attributeKeys() const override {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override {
        if (key != QAccessible::Attribute::Custom)
            return {};
        return QVariant::fromValue(QHash<QString, QString>{{u"id"_s, widget()->objectName()}});
    }

    using AccessibleReadOnlyText::text;
    // Orca 48 shows the description on its braille line of the window, and nothing more of
    // the window on any line of its controls. So the description begins with the control
    // that has the focus, and the line shows the window's number beside it. It is one line:
    // BRLTTY shows no line with a line break in it, and the display would go on showing the
    // window before. Orca 48 does not say a dialog's description; it says the text.
    QString text(QAccessible::Text type) const override {
        if (type != QAccessible::Description)
            return AccessibleReadOnlyText::text(type);
        const QString control = focusedControl();
        return (control.isEmpty() ? QString() : control + u' ') +
               m_reading.readOnArrival().replace(u'\n', u' ');
    }

private:
    QString content() const override {
        return widget()->windowTitle() + u'\n' + m_reading.readOnArrival() + focusLine();
    }

    // The control that has the focus, named with its role, or nothing.
    QString focusedControl() const {
        QWidget* focus = widget()->focusWidget();
        QAccessibleInterface* control =
            focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
        if (!control)
            return {};
        const QString role = control->role() == QAccessible::Button ? u"кнопка"_s : u"поле ввода"_s;
        return control->text(QAccessible::Name) + u", "_s + role + u'.';
    }

    // Orca 48 takes the control that has the focus for the object of the key that opened
    // the window, without a word, before it hears of the focus, which then is no change to
    // it: it never says that control. So the window's text ends with it, named with its
    // role and followed by its description, and only Orca 48 reads that text.
    QString focusLine() const {
        const QString control = focusedControl();
        if (control.isEmpty())
            return {};
        QWidget* focus = widget()->focusWidget();
        const QString description =
            QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Description);
        return u'\n' + control + (description.isEmpty() ? QString() : u'\n' + description);
    }

    const ReadOnArrival& m_reading;
};
#else
class AccessibleQuizWindow final : public QAccessibleWidget {
public:
    AccessibleQuizWindow(QWidget* window, const ReadOnArrival& reading)
        : QAccessibleWidget(window, QAccessible::Window), m_reading(reading) {}

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Description ? m_reading.readOnArrival()
                                                : QAccessibleWidget::text(type);
    }

private:
    const ReadOnArrival& m_reading;
};
#endif

QAccessibleInterface* accessibleWindow(const QString& className, QObject* object) {
    if (className == QLatin1StringView(QuestionWindow::staticMetaObject.className())) {
        auto* window = static_cast<QuestionWindow*>(object);
        return new AccessibleQuizWindow(window, *window);
    }
    if (className == QLatin1StringView(ResultWindow::staticMetaObject.className())) {
        auto* window = static_cast<ResultWindow*>(object);
        return new AccessibleQuizWindow(window, *window);
    }
    return nullptr;
}

// "Следующий вопрос" as a screen reader meets it: a button named by its caption, described
// by where the answer goes, pressed by its action. Qt's own button would hear of its
// description only as a change, sent while its window is being made and not yet shown:
// setAccessibleDescription sends one on Qt 6.4 and 6.8 alike.
class AccessibleSubmitButton final : public AccessibleTextOverControl {
public:
    explicit AccessibleSubmitButton(SubmitButton* button)
        : AccessibleTextOverControl(button, QAccessible::Button) {}

    using AccessibleTextOverControl::text;
    QString text(QAccessible::Text type) const override {
        switch (type) {
        case QAccessible::Name:
            return button().text();
        case QAccessible::Description:
            return button().spokenDescription();
        default:
            return AccessibleTextOverControl::text(type);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = AccessibleTextOverControl::state();
        state.pressed = button().isDown();
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            button().click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    SubmitButton& button() const { return *static_cast<SubmitButton*>(widget()); }
    // Flat review shows the caption and, beside it, where the answer goes, which the
    // screen reader says as the button's description and Orca 43 puts on no braille line.
    QString content() const override {
        return button().text() + u'\n' + button().spokenDescription();
    }
};

QAccessibleInterface* accessibleButton(const QString& className, QObject* object) {
    if (className == QLatin1StringView(SubmitButton::staticMetaObject.className()))
        return new AccessibleSubmitButton(static_cast<SubmitButton*>(object));
    return nullptr;
}

// Image1 as a screen reader meets it: a graphic with its name and what it shows. Both
// come from the interface, so that making question 8 tells of no change. Its text is the
// two, so that flat review shows what tells graphs 1, 2 and 3 apart, not only the name.
class AccessiblePicture final : public AccessibleTextOverControl {
public:
    explicit AccessiblePicture(AnswerPictureView* view)
        : AccessibleTextOverControl(view, QAccessible::Graphic) {}

    using AccessibleTextOverControl::text;
    QString text(QAccessible::Text type) const override {
        switch (type) {
        case QAccessible::Name:
            return AnswerPictureView::spokenName();
        case QAccessible::Description:
            return AnswerPictureView::spokenDescription();
        default:
            return AccessibleTextOverControl::text(type);
        }
    }

private:
    QString content() const override {
        return AnswerPictureView::spokenName() + u'\n' + AnswerPictureView::spokenDescription();
    }
};

// OLE1 as a screen reader meets it: a read-only document with its name, described and
// read by its text, whose lines are the lines drawn on the page. Its caret is the view's:
// a screen reader follows it line by line and may move it, as from a braille display's
// keys, and each character has the box its glyph is drawn in, for flat review, a
// magnifier and the mouse.
class AccessibleDocument final : public AccessibleReadOnlyText {
public:
    explicit AccessibleDocument(AnswerDocumentView* view)
        : AccessibleReadOnlyText(view, QAccessible::Document) {}

    using AccessibleReadOnlyText::text;
    QString text(QAccessible::Text type) const override {
        switch (type) {
        case QAccessible::Name:
            return AnswerDocumentView::spokenName();
        case QAccessible::Description:
            return content();
        default:
            return AccessibleReadOnlyText::text(type);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = AccessibleReadOnlyText::state();
        state.multiLine = true;
        return state;
    }

    int cursorPosition() const override { return view().caret(); }
    void setCursorPosition(int position) override { view().setCaret(position); }
    QRect characterRect(int offset) const override {
        const QRect box = view().characterBox(offset);
        if (box.isNull())
            return {};
        return {view().mapToGlobal(box.topLeft()), box.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return view().offsetAt(view().mapFromGlobal(point));
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return AccessibleReadOnlyText::textAtOffset(offset, boundary, startOffset, endOffset);
        return line(view().lineAt(offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return AccessibleReadOnlyText::textBeforeOffset(offset, boundary, startOffset,
                                                            endOffset);
        const int start = view().lineAt(offset).first;
        return line(start > 0 ? view().lineAt(start - 1) : std::pair{-1, -1}, startOffset,
                    endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return AccessibleReadOnlyText::textAfterOffset(offset, boundary, startOffset,
                                                           endOffset);
        const int end = view().lineAt(offset).second;
        return line(end >= 0 && end < characterCount() ? view().lineAt(end) : std::pair{-1, -1},
                    startOffset, endOffset);
    }

private:
    AnswerDocumentView& view() const { return *static_cast<AnswerDocumentView*>(widget()); }
    QString content() const override { return view().documentText(); }

    // The line's text from its span, or nothing where there is no such line.
    QString line(std::pair<int, int> span, int* startOffset, int* endOffset) const {
        const auto [start, end] = span;
        if (start < 0) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = start;
        *endOffset = end;
        return content().mid(start, end - start);
    }
};

// Qt knows neither illustration's class and would offer both as plain widgets.
QAccessibleInterface* accessibleIllustration(const QString& className, QObject* object) {
    if (className == QLatin1StringView(AnswerPictureView::staticMetaObject.className()))
        return new AccessiblePicture(static_cast<AnswerPictureView*>(object));
    if (className == QLatin1StringView(AnswerDocumentView::staticMetaObject.className()))
        return new AccessibleDocument(static_cast<AnswerDocumentView*>(object));
    return nullptr;
}

// Qt tells a screen reader of a window's activation and of the focus only as they happen.
// The bridge to the desktop's screen reader comes up once the bus has answered, and the
// first window may be active by then: the learner would hear nothing of question 1 until
// a key is pressed. So when the bridge comes up, the window that is already active is
// announced as if it had just become active. Qt 6.4 with Orca 43 needs it (the late-bridge
// run under Orca fails without it); Qt 6.8 with Orca 48 passes that run without it, and
// hears nothing twice with it.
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

UntoldWhileMade::UntoldWhileMade()
    : m_previous(QAccessible::installUpdateHandler([](QAccessibleEvent*) {})) {}

UntoldWhileMade::~UntoldWhileMade() {
    QAccessible::installUpdateHandler(m_previous);
}

void installQuizAccessibility() {
    // Before any window gets its title: setting it makes Qt build and keep the
    // accessible interface of the window and of its controls.
    QAccessible::installFactory(accessibleWindow);
    QAccessible::installFactory(accessibleIllustration);
    QAccessible::installFactory(accessibleButton);
    QAccessible::installFactory(accessibleAnswerField);
    static LateBridgeAnnouncer announcer;
    QAccessible::installActivationObserver(&announcer);
}

} // namespace quiz::ui
