/*
 * Presents a question window's line edit to assistive technology as editable text. The factory at
 * the end picks the matching fields and wraps each in an interface object that keeps no copy of
 * the text: every read and edit goes straight to the widget. Lookups around an offset first turn
 * the caret's special offset into a real one, then hand over to Qt's generic text search.
 * Character boxes are worked out from the caret rectangle that the field reports.
 */
#include "accessible_answer_field.h"
#include "question_window.h"
#include "text_item_at_end.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>

namespace quiz::ui {
namespace {

// Text1 as a screen reader meets it: Qt's own line edit (the same on Qt 6.4 and 6.8), but
// for three things.
// - An empty field is one empty line from 0 to 0, where Qt gives no line (-1, -1). Orca 43
//   shows the window's number on the braille line of a text only where the caret's line
//   starts at 0, so on questions 1, 3 and 8, which open in the empty field, it showed none.
// - The word or the sentence at the end is found (text_item_at_end.h), where Qt hangs.
// - Each character's box is where it is drawn, measured from the caret that Qt places;
//   Qt's own box leaves out the field's frame and margins.
class AccessibleAnswerField final : public QAccessibleWidget,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface {
public:
    explicit AccessibleAnswerField(QLineEdit* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // The pointer leaves here as void*, so each cast must first select the right base: with
    // multiple inheritance the bases lie at different addresses, and returning plain `this` would
    // give callers the wrong one.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // A value comes from the field itself, anything else from the base class. The placeholder
    // serves as the description only when the base class has none.
    QString text(QAccessible::Text type) const override {
        QString text = type == QAccessible::Value ? field().text() : QString();
        if (text.isEmpty())
            text = QAccessibleWidget::text(type);
        if (text.isEmpty() && type == QAccessible::Description)
            text = field().placeholderText();
        return text;
    }
    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value)
            field().setText(text);
        else
            QAccessibleWidget::setText(type, text);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = field().isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Offsets are half-open: 1 to 3 of "photon" gives "ho". A reversed range gives an empty
    // string, since mid() would read a length of -1 as "to the end".
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset)
            return {};
        return field().text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(field().text().size()); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        // Resolved before the empty-field test, so that -2 in an empty field becomes 0 and gets
        // the empty line too.
        offset = caretWhereAsked(offset);
        if (boundary == QAccessible::LineBoundary && characterCount() == 0 && offset == 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(
            offsetOfItemAtEnd(offset, boundary, characterCount()), boundary, startOffset,
            endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return QAccessibleTextInterface::textBeforeOffset(caretWhereAsked(offset), boundary,
                                                          startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return QAccessibleTextInterface::textAfterOffset(caretWhereAsked(offset), boundary,
                                                         startOffset, endOffset);
    }

    int cursorPosition() const override { return field().cursorPosition(); }
    void setCursorPosition(int position) override { field().setCursorPosition(position); }
    // The text's drawn origin is never asked for: the caret's x is known, so a character lies at
    // that x plus the width of the text before it, minus the width of the text before the caret.
    // With 7-pixel characters, the caret at position 3 and x 40, character 1 starts at 40 + 7 - 21
    // = 26. The offset just past the last character has no box.
    QRect characterRect(int offset) const override {
        const QString text = field().text();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics = field().fontMetrics();
        const QRect caret = field().inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretX = caret.left() + caret.width() / 2;
        const int left = caretX + metrics.horizontalAdvance(text.left(offset)) -
                         metrics.horizontalAdvance(text.left(field().cursorPosition()));
        const int width = metrics.horizontalAdvance(text.mid(offset, 1));
        return {field().mapToGlobal(QPoint(left, caret.top())), QSize(width, caret.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return field().cursorPositionAt(field().mapFromGlobal(point));
    }
    // The end goes first so that the caret finishes at startIndex. Moving it also drops any
    // selection.
    void scrollToSubstring(int startIndex, int endIndex) override {
        field().setCursorPosition(endIndex);
        field().setCursorPosition(startIndex);
    }

    int selectionCount() const override { return field().hasSelectedText() ? 1 : 0; }
    // With nothing selected, index 0 yields -1 for both offsets, because selectionStart() returns
    // -1; selectionCount() tells the cases apart.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = field().selectionStart();
        *endOffset = *startOffset + static_cast<int>(field().selectedText().size());
    }
    // The field holds a single selection, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            field().deselect();
    }
    // QLineEdit wants a start and a length: offsets 2 and 5 become start 2, length 3.
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            field().setSelection(startOffset, endOffset - startOffset);
    }

    // text() returns a copy, so the edit reaches the field only through setText(). The same holds
    // for the two methods below.
    void deleteText(int startOffset, int endOffset) override {
        field().setText(field().text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        field().setText(field().text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        field().setText(field().text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // The unchecked cast relies on the constructor accepting nothing but a QLineEdit.
    QLineEdit& field() const { return *static_cast<QLineEdit*>(widget()); }
    // Qt's line edit takes the offset -2 for the caret's.
    int caretWhereAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

} // namespace

QAccessibleInterface* accessibleAnswerField(const QString& className, QObject* object) {
    // The name test comes first because it is what makes the static_cast below valid. The window
    // must be the field's direct parent; for other objects the null result leaves the choice to
    // Qt's remaining factories.
    if (className != QLatin1StringView(QLineEdit::staticMetaObject.className()) ||
        !qobject_cast<QuestionWindow*>(object->parent()))
        return nullptr;
    return new AccessibleAnswerField(static_cast<QLineEdit*>(object));
}

} // namespace quiz::ui
