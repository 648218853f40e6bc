#include "quiz_app_fixture.h"
#include "quiz_facts_qt.h"

#include <answer_document.h>
#include <answer_illustrations.h>
#include <qt_text.h>
#include <question_bank.h>
#include <quiz_fonts.h>
#include <read_on_arrival.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyCombination>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

QString windowName(int question) {
    return quiz_facts::windowOf(question);
}

// What the button says of the field it hands the answer from, in the field's caption.
QString buttonDescription() {
    return u"Номер ответа вводится в поле «"_s + quiz_facts::text(quiz_facts::fieldCaption) +
           u"»."_s;
}

QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject* object) {
    return accessibleOf(object)->text(QAccessible::Name);
}

QAbstractButton* buttonOf(QWidget* window) {
    return window->findChild<QAbstractButton*>();
}

// What a screen reader does for the learner: puts the text into the field through its
// editable text and presses the button through its action.
void answerThroughAccessibility(QWidget* window, const QString& answer) {
    QAccessibleInterface* field = accessibleOf(window->findChild<QLineEdit*>(u"Text1"_s));
    field->editableTextInterface()->insertText(0, answer);
    accessibleOf(buttonOf(window))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(quiz::ui::registerQuizFonts()); }

    void windowsAndLabels_data() {
        QTest::addColumn<QString>("window");
        for (int n = 1; n <= 16; ++n)
            QTest::newRow(qPrintable(windowName(n))) << windowName(n);
    }

    // Each window is a window named by its title (with Qt 6.8 a dialog whose text is the
    // title and then what is read on arrival, what Orca 48 says of it on arrival, and whose
    // description, which Orca 48 shows on its braille line, is the same in one line after
    // the focused control), every control of it is one of its accessible children, and
    // every label reads as static text with its own text.
    void windowsAndLabels() {
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QAccessibleInterface* accessibleWindow = accessibleOf(shown);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(accessibleWindow->role(), QAccessible::Dialog);
        QAccessibleTextInterface* text = accessibleWindow->textInterface();
        QVERIFY(text);
        // Then where the focus is, for Orca 48 (ui/quiz_accessibility.cpp).
        const bool onField = shown->focusWidget() && shown->focusWidget()->inherits("QLineEdit");
        const QString focused =
            window == u"Form16"_s ? QString()
            : onField ? QString(quiz_facts::text(quiz_facts::fieldCaption) + u", поле ввода."_s)
                      : QString(quiz_facts::text(quiz_facts::buttonCaption) + u", кнопка."_s);
        const QString hint =
            !focused.isEmpty() && !onField ? QString(u'\n' + buttonDescription()) : QString();
        const QString focusLine = focused.isEmpty() ? QString() : u'\n' + focused + hint;
        QString reading = dynamic_cast<const quiz::ui::ReadOnArrival&>(*shown).readOnArrival();
        QCOMPARE(text->text(0, text->characterCount()),
                 shown->windowTitle() + u'\n' + reading + focusLine);
        QCOMPARE(accessibleWindow->text(QAccessible::Description),
                 (focused.isEmpty() ? QString() : focused + u' ') + reading.replace(u'\n', u' '));
        QVERIFY(accessibleWindow->state().readOnly);
#else
        QCOMPARE(accessibleWindow->role(), QAccessible::Window);
        QVERIFY(!accessibleWindow->textInterface());
#endif
        QCOMPARE(accessibleWindow->text(QAccessible::Name), shown->windowTitle());

        const auto controls = shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(accessibleWindow->childCount(), controls.size());
        for (QWidget* control : controls) {
            QVERIFY2(accessibleWindow->indexOfChild(accessibleOf(control)) >= 0,
                     qPrintable(control->objectName()));
            QCOMPARE(accessibleOf(control)->parent(), accessibleWindow);
        }

        const auto labels = shown->findChildren<QLabel*>();
        QVERIFY(!labels.isEmpty());
        for (QLabel* label : labels) {
            QCOMPARE(accessibleOf(label)->role(), QAccessible::StaticText);
            QCOMPARE(nameOf(label), label->text());
        }
    }

    void fieldAndButton_data() {
        QTest::addColumn<QString>("window");
        for (int n = 1; n <= 15; ++n)
            QTest::newRow(qPrintable(windowName(n))) << windowName(n);
    }

    // The field is named by the caption beside it, the button by its caption, and the
    // button can be pressed through its action.
    void fieldAndButton() {
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        auto* caption = shown->findChild<QLabel*>(u"Label6"_s);
        QAccessibleInterface* field = accessibleOf(shown->findChild<QLineEdit*>(u"Text1"_s));
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), quiz_facts::text(quiz_facts::fieldCaption));
        QCOMPARE(field->text(QAccessible::Name), caption->text());
        const auto labelledBy = field->relations(QAccessible::Label);
        QCOMPARE(labelledBy.size(), 1);
        QCOMPARE(labelledBy.front().first, accessibleOf(caption));
        QVERIFY(field->editableTextInterface());
        QVERIFY(field->state().focusable);

        QAccessibleInterface* button = accessibleOf(buttonOf(shown));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), quiz_facts::text(quiz_facts::buttonCaption));
        QVERIFY(button->state().focusable);
        QVERIFY(button->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }

    // What the learner has done in the field: typed, moved the caret, selected.
    void fieldReadsAsQtsLineEdit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selectionLength");
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("a digit") << u"1"_s << 1 << 0;
        QTest::newRow("two digits, caret between") << u"12"_s << 1 << 0;
        QTest::newRow("words, caret at the start") << u"не знаю. 3"_s << 0 << 0;
        QTest::newRow("a selection") << u"234"_s << 1 << 2;
    }

    // The quiz's field reads as Qt's own line edit does, offset by offset and boundary by
    // boundary, with one exception: an empty field is one empty line at 0 (Qt gives none,
    // at -1), so that Orca 43 shows the window's number on its line (braille run).
    void fieldReadsAsQtsLineEdit() {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        QFETCH(int, selectionLength);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(windowName(1));
        auto* quizField = shown->findChild<QLineEdit*>(u"Text1"_s);
        QLineEdit qtsField; // no question window's: Qt's own interface
        for (QLineEdit* field : {quizField, &qtsField}) {
            field->setText(typed);
            field->setCursorPosition(caret);
            if (selectionLength)
                field->setSelection(caret, selectionLength);
        }
        QAccessibleInterface* ours = accessibleOf(quizField);
        QAccessibleInterface* qts = accessibleOf(&qtsField);
        QVERIFY(ours != qts);

        QCOMPARE(ours->role(), qts->role());
        QCOMPARE(ours->text(QAccessible::Value), qts->text(QAccessible::Value));
        QCOMPARE(ours->text(QAccessible::Description), qts->text(QAccessible::Description));
        QCOMPARE(ours->state().editable, qts->state().editable);
        QCOMPARE(ours->state().readOnly, qts->state().readOnly);
        QCOMPARE(ours->state().selectableText, qts->state().selectableText);
        QCOMPARE(ours->state().multiLine, qts->state().multiLine);
        QCOMPARE(ours->state().passwordEdit, qts->state().passwordEdit);
        QVERIFY(ours->editableTextInterface());
        QAccessibleTextInterface* oursText = ours->textInterface();
        QAccessibleTextInterface* qtsText = qts->textInterface();
        QCOMPARE(oursText->characterCount(), qtsText->characterCount());
        QCOMPARE(oursText->cursorPosition(), qtsText->cursorPosition());
        QCOMPARE(oursText->selectionCount(), qtsText->selectionCount());
        int oursStart = 0, oursEnd = 0, qtsStart = 0, qtsEnd = 0;
        oursText->selection(0, &oursStart, &oursEnd);
        qtsText->selection(0, &qtsStart, &qtsEnd);
        QCOMPARE(std::pair(oursStart, oursEnd), std::pair(qtsStart, qtsEnd));

        using Reading = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType,
                                                              int*, int*) const;
        const std::pair<const char*, Reading> readings[] = {
            {"at", &QAccessibleTextInterface::textAtOffset},
            {"before", &QAccessibleTextInterface::textBeforeOffset},
            {"after", &QAccessibleTextInterface::textAfterOffset}};
        for (const auto& [reading, read] : readings) {
            for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                                  QAccessible::SentenceBoundary, QAccessible::LineBoundary,
                                  QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
                for (int offset = -2; offset <= typed.size() + 1; ++offset) {
                    const QString oursRead =
                        (oursText->*read)(offset, boundary, &oursStart, &oursEnd);
                    const QString where = u"text %1 offset %2, boundary %3"_s.arg(
                        QLatin1StringView(reading), QString::number(offset),
                        QString::number(boundary));
                    const bool at = reading == std::string_view("at");
                    // Qt's own field hangs there (text_item_at_end.h): ours gives the item
                    // at the last character, as Qt does.
                    const bool itemAtEnd =
                        at && !typed.isEmpty() &&
                        (boundary == QAccessible::WordBoundary ||
                         boundary == QAccessible::SentenceBoundary) &&
                        (offset == -1 || offset == typed.size() ||
                         (offset == -2 && quizField->cursorPosition() == typed.size()));
                    if (itemAtEnd) {
                        const QString last = qtsText->textAtOffset(int(typed.size()) - 1, boundary,
                                                                   &qtsStart, &qtsEnd);
                        QVERIFY2(oursRead == last && oursStart == qtsStart && oursEnd == qtsEnd,
                                 qPrintable(where));
                        continue;
                    }
                    const QString qtsRead = (qtsText->*read)(offset, boundary, &qtsStart, &qtsEnd);
                    const bool emptyLine = at && typed.isEmpty() &&
                                           boundary == QAccessible::LineBoundary &&
                                           (offset == 0 || offset == -2);
                    if (emptyLine) {
                        QCOMPARE(std::pair(qtsStart, qtsEnd), std::pair(-1, -1));
                        QVERIFY2(oursRead.isEmpty() && oursStart == 0 && oursEnd == 0,
                                 qPrintable(where));
                        continue;
                    }
                    QVERIFY2(
                        oursRead == qtsRead && oursStart == qtsStart && oursEnd == qtsEnd,
                        qPrintable(u"%1: %2 (%3, %4), not Qt's %5 (%6, %7)"_s.arg(
                            where, oursRead, QString::number(oursStart), QString::number(oursEnd),
                            qtsRead, QString::number(qtsStart), QString::number(qtsEnd))));
                }
            }
        }
    }

    // Every text the quiz offers a screen reader gives the word and the sentence at its end,
    // as at its last character, where Qt's own reading would hang the quiz.
    void wordAndSentenceAtTheEnd_data() {
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("control"); // empty for the window itself
        QTest::newRow("the button") << 2 << u"Command2"_s;
        QTest::newRow("the picture") << 8 << u"Image1"_s;
        QTest::newRow("the document") << 12 << u"OLE1"_s;
        QTest::newRow("the field") << 1 << u"Text1"_s;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QTest::newRow("the window") << 2 << QString();
#endif
    }
    void wordAndSentenceAtTheEnd() {
        QFETCH(int, question);
        QFETCH(QString, control);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(windowName(question));
        if (auto* field = shown->findChild<QLineEdit*>(u"Text1"_s); control == u"Text1"_s)
            field->setText(u"не знаю. 3"_s);
        QObject* object = control.isEmpty() ? shown : shown->findChild<QWidget*>(control);
        QVERIFY(object);
        QAccessibleTextInterface* text = accessibleOf(object)->textInterface();
        QVERIFY(text);
        const int count = text->characterCount();
        QVERIFY(count > 0);
        for (auto boundary : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            int lastStart = 0, lastEnd = 0;
            const QString last = text->textAtOffset(count - 1, boundary, &lastStart, &lastEnd);
            for (int offset : {count, -1}) {
                int start = 0, end = 0;
                QCOMPARE(text->textAtOffset(offset, boundary, &start, &end), last);
                QCOMPARE(std::pair(start, end), std::pair(lastStart, lastEnd));
            }
        }
    }

    // Each typed character's box lies on what the field draws of it: every column of ink in
    // the field's text band is in one character's box, and every box has ink.
    void fieldCharacterBoxesLieOnTheirGlyphs_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("caret");
        QTest::newRow("a digit") << u"1"_s << 1;
        QTest::newRow("digits, caret at the start") << u"1234"_s << 0;
        QTest::newRow("words, caret inside") << u"Ответ 3"_s << 3;
    }
    void fieldCharacterBoxesLieOnTheirGlyphs() {
        QFETCH(QString, typed);
        QFETCH(int, caret);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(windowName(1));
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        auto* field = shown->findChild<QLineEdit*>(u"Text1"_s);
        field->setText(typed);
        field->setCursorPosition(caret);
        field->clearFocus(); // no caret drawn among the glyphs
        const QImage drawn = field->grab().toImage();
        QAccessibleTextInterface* text = accessibleOf(field)->textInterface();

        QList<QRect> boxes;
        for (int offset = 0; offset < typed.size(); ++offset) {
            const QRect box = text->characterRect(offset);
            QVERIFY2(!box.isEmpty(), qPrintable(QString::number(offset)));
            boxes << QRect(field->mapFromGlobal(box.topLeft()), box.size());
        }
        const QColor base = field->palette().color(QPalette::Base);
        const auto isInk = [&](int x, int y) {
            const QColor pixel = drawn.pixelColor(x, y);
            return std::abs(pixel.lightness() - base.lightness()) > 64;
        };
        const QRect band(boxes.front().left() - 4, boxes.front().top(),
                         boxes.back().right() - boxes.front().left() + 9, boxes.front().height());
        for (int x = std::max(band.left(), 3); x <= std::min(band.right(), drawn.width() - 4);
             ++x) {
            bool ink = false;
            for (int y = std::max(band.top(), 3); y <= std::min(band.bottom(), drawn.height() - 4);
                 ++y)
                ink |= isInk(x, y);
            const bool boxed = std::any_of(boxes.begin(), boxes.end(), [x](const QRect& box) {
                return x >= box.left() && x <= box.right();
            });
            QVERIFY2(!ink || boxed, qPrintable(u"ink at x %1 outside every box"_s.arg(x)));
        }
        const QRect visible = field->rect().adjusted(3, 3, -3, -3);
        for (const QRect& box : boxes) {
            if (!visible.contains(box.center()))
                continue; // scrolled out of the field
            bool ink = false;
            for (int x = box.left(); x <= std::min(box.right(), visible.right()); ++x)
                for (int y = box.top(); y <= box.bottom(); ++y)
                    ink |= isInk(x, y);
            const bool space = typed.at(boxes.indexOf(box)).isSpace();
            QVERIFY2(ink != space, qPrintable(u"box at x %1"_s.arg(box.left())));
        }
    }

    void windowDescribesItsQuestion_data() {
        QTest::addColumn<int>("question");
        for (int n = 1; n <= 15; ++n)
            QTest::newRow(qPrintable(windowName(n))) << n;
    }

    // A screen reader says what a window reads on arrival when the window becomes active:
    // the question, "Ответы:" and the answers in the order of their numbers, one a line, as the
    // bank has them; question 8 has the words for its picture, question 12 the two items
    // of its document. The button tells where the answer goes.
    void windowDescribesItsQuestion() {
        QFETCH(int, question);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(windowName(question));
        const quiz::Question& asked =
            quiz::QuestionBank::standard().questionAt(std::size_t(question));
        QStringList expected{quiz::ui::toQString(asked.prompt),
                             quiz_facts::text(quiz_facts::answersCaption)};
        for (const quiz::AnswerOption& option : asked.options)
            expected << quiz::ui::toQString(option.text);
        if (asked.display == quiz::AnswerDisplay::Picture) {
            auto* picture = shown->findChild<quiz::ui::AnswerPictureView*>();
            QVERIFY(picture);
            const QString description = accessibleOf(picture)->text(QAccessible::Description);
            QVERIFY(!description.isEmpty());
            expected << description;
        }
        if (asked.display == quiz::AnswerDisplay::Document) {
            // Item 1, an empty paragraph, item 2: the empty one is not read out.
            auto* document = shown->findChild<quiz::ui::AnswerDocumentView*>();
            QVERIFY(document);
            const QStringList paragraphs = document->documentText().split(u'\n');
            QCOMPARE(paragraphs.size(), 3);
            QVERIFY(paragraphs[1].isEmpty());
            expected << paragraphs[0] << paragraphs[2];
        }
        const QString reading =
            dynamic_cast<const quiz::ui::ReadOnArrival&>(*shown).readOnArrival();
        QCOMPARE(reading, expected.join(u'\n'));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        // Orca 43 says the window's description; with Qt 6.8 Orca 48 says the dialog's text
        // and shows the description on its braille line (windowsAndLabels).
        QCOMPARE(accessibleOf(shown)->text(QAccessible::Description), reading);
#endif

        QAccessibleInterface* button = accessibleOf(buttonOf(shown));
        QCOMPARE(button->text(QAccessible::Description), buttonDescription());
    }

    // Image1 is a graphic that says what it shows, in words no one sees.
    void pictureIsAGraphicWithAName() {
        QuizUnderTest quiz;
        auto* picture = quiz.show(u"Form8"_s)->findChild<quiz::ui::AnswerPictureView*>(u"Image1"_s);
        QAccessibleInterface* accessible = accessibleOf(picture);
        QCOMPARE(accessible->role(), QAccessible::Graphic);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
        QCOMPARE(accessible->text(QAccessible::Name), picture->spokenName());
        QCOMPARE(accessible->text(QAccessible::Description), picture->spokenDescription());
        QVERIFY(!accessible->state().focusable);
    }

    // OLE1 is a read-only document with a name, whose text a screen reader reads in full
    // and line by line, as the lines are drawn.
    void documentOffersItsText() {
        QuizUnderTest quiz;
        auto* document =
            quiz.show(u"Form12"_s)->findChild<quiz::ui::AnswerDocumentView*>(u"OLE1"_s);
        QAccessibleInterface* accessible = accessibleOf(document);
        QCOMPARE(accessible->role(), QAccessible::Document);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QVERIFY(accessible->state().readOnly);
        QVERIFY(accessible->state().focusable);

        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        const QString whole = document->documentText();
        QVERIFY(whole.startsWith(u"  1. Стеклянный баллон"_s));
        QCOMPARE(text->characterCount(), whole.size());
        QCOMPARE(text->text(0, text->characterCount()), whole);
        QCOMPARE(text->selectionCount(), 0);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end),
                 quiz::ui::toQString(quiz::answerDocumentLines.front().text));
        QCOMPARE(start, 0);
        QCOMPARE(
            text->textAtOffset(text->characterCount() - 1, QAccessible::LineBoundary, &start, &end),
            quiz::ui::toQString(quiz::answerDocumentLines.back().text));
        QCOMPARE(end, text->characterCount());
    }

    // The keys of a read-only text move the document's caret line by line through the lines
    // drawn, from the document's start (document_over_atspi.py hears each move told). A row
    // gives the keys and the line (1 to 11) and place the caret reaches on it: its start, its
    // end (before the space or line feed it breaks at; on the last line the text's end), or
    // a column from its start.
    void documentCaretFollowsTheKeys_data() {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column"); // -1 for the line's end
        using K = QKeyCombination;
        const K down(Qt::Key_Down);
        const K up(Qt::Key_Up);
        const K end(Qt::Key_End);
        const K home(Qt::Key_Home);
        QTest::newRow("Down") << QList{down} << 2 << 0;
        QTest::newRow("Up at the start") << QList{up} << 1 << 0;
        QTest::newRow("End") << QList{end} << 1 << -1;
        QTest::newRow("Down End: before the space drawn on no line") << QList{down, end} << 2 << -1;
        QTest::newRow("Down End Up: line 1 is narrower") << QList{down, end, up} << 1 << -1;
        QTest::newRow("End Home") << QList{end, home} << 1 << 0;
        QTest::newRow("Down x5: the empty line") << QList<K>(5, down) << 6 << 0;
        QTest::newRow("Down x6: item 2") << QList<K>(6, down) << 7 << 0;
        QTest::newRow("Down x20: no further than the last line") << QList<K>(20, down) << 11 << 0;
        QTest::newRow("Ctrl+End") << QList{K(Qt::ControlModifier, Qt::Key_End)} << 11 << -1;
        QTest::newRow("Ctrl+End Home")
            << QList{K(Qt::ControlModifier, Qt::Key_End), home} << 11 << 0;
        QTest::newRow("Ctrl+End Ctrl+Home")
            << QList{K(Qt::ControlModifier, Qt::Key_End), K(Qt::ControlModifier, Qt::Key_Home)} << 1
            << 0;
        QTest::newRow("Right Right") << QList{K(Qt::Key_Right), K(Qt::Key_Right)} << 1 << 2;
        QTest::newRow("Down Left: back over the line break")
            << QList{down, K(Qt::Key_Left)} << 1 << -1;
        // Shift would select, and there is nothing to select.
        QTest::newRow("Shift+Down") << QList{K(Qt::ShiftModifier, Qt::Key_Down)} << 1 << 0;
    }
    void documentCaretFollowsTheKeys() {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(int, line);
        QFETCH(int, column);
        QuizUnderTest quiz;
        QWidget* form12 = quiz.show(u"Form12"_s);
        QVERIFY(QTest::qWaitForWindowActive(form12));
        auto* document = form12->findChild<quiz::ui::AnswerDocumentView*>(u"OLE1"_s);
        document->setFocus();
        QAccessibleTextInterface* text = accessibleOf(document)->textInterface();
        QCOMPARE(text->cursorPosition(), 0);

        // The lines' starts, as the text by line gives them from the document's start.
        QList<int> starts;
        for (int at = 0, start = 0, end = 0; at < text->characterCount(); at = end) {
            text->textAtOffset(at, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(start, at);
            starts << start;
        }
        QCOMPARE(starts.size(), 11);
        starts << text->characterCount() + 1; // as if a line followed the text's end

        for (const QKeyCombination& key : keys)
            QTest::keyClick(document, key.key(), key.keyboardModifiers());
        const int lineStart = starts[line - 1];
        const int expected = column >= 0 ? lineStart + column : starts[line] - 1;
        QCOMPARE(text->cursorPosition(), expected);
        int start = -1;
        int end = -1;
        const QString reached =
            text->textAtOffset(expected, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, lineStart);
        QVERIFY2(reached.startsWith(
                     quiz::ui::toQString(quiz::answerDocumentLines[std::size_t(line - 1)].text)),
                 qPrintable(reached));
        // And the keys changed nothing that counts.
        QCOMPARE(QApplication::focusWidget(), document);
        QVERIFY(form12->findChild<QLineEdit*>(u"Text1"_s)->text().isEmpty());
    }

    // One press through the action is one submit: the next window, one answer counted.
    void pressActionSubmitsOnce() {
        QuizUnderTest quiz;
        quiz.run.start();
        QWidget* form1 = quiz.window(u"form1"_s);
        QSignalSpy clicks(buttonOf(form1), &QAbstractButton::clicked);
        answerThroughAccessibility(form1, u"1"_s);
        // Qt 6.8's QTRY_ macros give a long to an int in the caller's code, which
        // -Wconversion turns down; qWaitFor waits the same way on 6.4 and 6.8.
        QVERIFY(QTest::qWaitFor(
            [&] { return quiz.window(u"Form2"_s) && quiz.window(u"Form2"_s)->isVisible(); }));
        QVERIFY(!form1->isVisible());
        // The action's click comes on a timer: give a second one every chance to arrive.
        QTest::qWait(300);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(quiz.window(u"Form3"_s), nullptr);
        QCOMPARE(quiz.run.getCorrectCount(), 1);
    }

    // A screen reader may still hold the button of a window it has left: pressing it
    // neither submits that question again nor brings its next window back.
    void pressOnAHiddenWindowDoesNothing() {
        QuizUnderTest quiz;
        quiz.run.start();
        for (int n = 1; n <= 2; ++n) {
            answerThroughAccessibility(quiz.window(windowName(n)), u"1"_s);
            QVERIFY(QTest::qWaitFor([&] {
                return quiz.window(windowName(n + 1)) &&
                       quiz.window(windowName(n + 1))->isVisible();
            }));
        }
        QCOMPARE(quiz.run.getCorrectCount(), 2);
        QAccessibleInterface* left = accessibleOf(buttonOf(quiz.window(u"form1"_s)));
        left->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(300);
        QCOMPARE(quiz.run.getCorrectCount(), 2);
        QVERIFY(!quiz.window(u"Form2"_s)->isVisible());
        QVERIFY(quiz.window(u"Form3"_s)->isVisible());
    }

    void countReadsAsItsDigits_data() {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("count");
        const QStringList correct = quiz_facts::allRightAnswers();
        QStringList allButTwo = correct;
        allButTwo[0] = allButTwo[14] = u"3"_s;
        QTest::newRow("all correct") << correct << u"15"_s;
        QTest::newRow("all but the first and the last") << allButTwo << u"13"_s;
        QTest::newRow("none typed") << QStringList(15, QString()) << u"0"_s;
    }

    // A whole run through the accessibility interfaces alone; the result's count label
    // then reads as the count's digits.
    void countReadsAsItsDigits() {
        QFETCH(QStringList, answers);
        QFETCH(QString, count);
        QuizUnderTest quiz;
        quiz.run.start();
        for (int n = 1; n <= 15; ++n) {
            QWidget* window = quiz.window(windowName(n));
            QVERIFY2(window && window->isVisible(), qPrintable(windowName(n)));
            answerThroughAccessibility(window, answers[n - 1]);
            const QString next = n < 15 ? windowName(n + 1) : u"Form16"_s;
            QVERIFY2(QTest::qWaitFor(
                         [&] { return quiz.window(next) && quiz.window(next)->isVisible(); }),
                     qPrintable(next));
        }
        QWidget* result = quiz.window(u"Form16"_s);
        QCOMPARE(nameOf(result->findChild<QLabel*>(u"Label2"_s)), count);
        const QString caption = quiz_facts::text(quiz_facts::countCaption);
        QCOMPARE(nameOf(result->findChild<QLabel*>(u"Label1"_s)), caption);
        // The window has nothing to focus: what it reads is what is heard on arrival, its
        // description (with Qt 6.8 in one line, for Orca 48's braille line).
        const QString reading = caption + u'\n' + count;
        QCOMPARE(dynamic_cast<const quiz::ui::ReadOnArrival&>(*result).readOnArrival(), reading);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QCOMPARE(accessibleOf(result)->text(QAccessible::Description), caption + u' ' + count);
#else
        QCOMPARE(accessibleOf(result)->text(QAccessible::Description), reading);
#endif
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
