#include "quiz_app_fixture.h"
#include "quiz_facts_qt.h"

#include <quiz_fonts.h>
#include <stand_in_faces.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Twips {
    int left, top, width, height;
};

QRect pixels(const Twips& box) {
    return {box.left / 15, box.top / 15, box.width / 15, box.height / 15};
}

// The quiz's layout as the teacher's copy lists it, written out again here so that a
// slip in the program's own tables shows up as a mismatch.
struct ExpectedControl {
    const char* window;
    const char* control;
    const char* className; // empty: a control whose kind the illustrations decide
    Twips box;
    double points; // 0: no font of its own
    bool bold;
    bool underline;
    const char* textColour; // empty: the desktop's button-text colour
};

// clang-format off
const ExpectedControl expectedControls[] = {
        {"form1", "Label1", "QLabel", {360, 240, 6495, 615}, 24, false, false, "#004000"},
        {"form1", "Label2", "QLabel", {240, 960, 6855, 735}, 12, true, false, "#c04000"},
        {"form1", "Label3", "QLabel", {360, 2520, 1695, 495}, 18, true, true, "#c00000"},
        {"form1", "Label6", "QLabel", {1080, 2040, 2175, 375}, 13.5, false, false, ""},
        {"form1", "Text1", "QLineEdit", {3480, 2040, 855, 495}, 13.5, false, false, ""},
        {"form1", "Command1", "QPushButton", {4920, 1920, 2535, 855}, 12, true, true, ""},
        {"form1", "Label4", "QLabel", {240, 3360, 8415, 735}, 13.5, false, false, ""},
        {"form1", "Label5", "QLabel", {240, 4440, 8175, 615}, 12, true, false, ""},
        {"Form2", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form2", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form2", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form2", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form2", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form2", "Command2", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form2", "Label4", "QLabel", {480, 3000, 3015, 375}, 13.5, false, false, ""},
        {"Form2", "Label5", "QLabel", {480, 3840, 3135, 615}, 13.5, false, false, ""},
        {"Form3", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form3", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form3", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form3", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form3", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form3", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form3", "Label4", "QLabel", {480, 3000, 3015, 375}, 13.5, false, false, ""},
        {"Form3", "Label5", "QLabel", {480, 3840, 3135, 615}, 13.5, false, false, ""},
        {"Form3", "Label7", "QLabel", {4320, 2880, 3135, 615}, 13.5, false, false, ""},
        {"Form3", "Label8", "QLabel", {4320, 3840, 3135, 615}, 13.5, false, false, ""},
        {"Form4", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form4", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form4", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form4", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form4", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form4", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form4", "Label4", "QLabel", {480, 3000, 8175, 375}, 13.5, false, false, ""},
        {"Form4", "Label5", "QLabel", {480, 3480, 8055, 1095}, 13.5, false, false, ""},
        {"Form4", "Label7", "QLabel", {600, 4680, 7935, 615}, 13.5, false, false, ""},
        {"Form4", "Label8", "QLabel", {480, 5280, 8175, 1215}, 13.5, false, false, ""},
        {"Form5", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form5", "Label2", "QLabel", {0, 720, 7695, 735}, 12, true, false, "#c04000"},
        {"Form5", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form5", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form5", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form5", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form5", "Label4", "QLabel", {480, 3000, 3015, 375}, 13.5, false, false, ""},
        {"Form5", "Label5", "QLabel", {480, 3840, 3135, 615}, 13.5, false, false, ""},
        {"Form5", "Label7", "QLabel", {4320, 2880, 3135, 615}, 13.5, false, false, ""},
        {"Form5", "Label8", "QLabel", {4440, 3840, 3135, 615}, 13.5, false, false, ""},
        {"Form6", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form6", "Label2", "QLabel", {0, 720, 7815, 975}, 12, true, false, "#c04000"},
        {"Form6", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form6", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form6", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form6", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form6", "Label4", "QLabel", {480, 3000, 4935, 375}, 13.5, false, false, ""},
        {"Form6", "Label5", "QLabel", {480, 3600, 6495, 615}, 13.5, false, false, ""},
        {"Form6", "Label8", "QLabel", {480, 4440, 3135, 615}, 13.5, false, false, ""},
        {"Form7", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form7", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form7", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form7", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form7", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form7", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form7", "Label4", "QLabel", {480, 3000, 7095, 1095}, 13.5, false, false, ""},
        {"Form7", "Label5", "QLabel", {480, 4200, 7215, 1095}, 13.5, false, false, ""},
        {"Form8", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form8", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form8", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form8", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form8", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form8", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form8", "Image1", "quiz::ui::AnswerPictureView", {1080, 3360, 5670, 1995}, 0, false, false, ""},
        {"Form9", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form9", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form9", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form9", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form9", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form9", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form9", "Label4", "QLabel", {480, 3000, 3015, 375}, 13.5, false, false, ""},
        {"Form9", "Label5", "QLabel", {480, 3840, 3135, 615}, 13.5, false, false, ""},
        {"Form10", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form10", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form10", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form10", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form10", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form10", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form10", "Label4", "QLabel", {480, 3000, 6375, 375}, 13.5, false, false, ""},
        {"Form10", "Label5", "QLabel", {480, 3840, 5415, 615}, 13.5, false, false, ""},
        {"Form11", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form11", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form11", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form11", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form11", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form11", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form11", "Label4", "QLabel", {480, 3120, 6615, 855}, 13.5, false, false, ""},
        {"Form11", "Label5", "QLabel", {480, 4440, 6615, 735}, 13.5, false, false, ""},
        {"Form12", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form12", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form12", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form12", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form12", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form12", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form12", "OLE1", "quiz::ui::AnswerDocumentView", {480, 3600, 6615, 2775}, 0, false, false, ""},
        {"Form13", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form13", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form13", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form13", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form13", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form13", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form13", "Label4", "QLabel", {480, 3000, 3015, 375}, 13.5, false, false, ""},
        {"Form13", "Label9", "QLabel", {480, 3600, 3135, 615}, 13.5, false, false, ""},
        {"Form13", "Label7", "QLabel", {4320, 2880, 3135, 615}, 13.5, false, false, ""},
        {"Form13", "Label8", "QLabel", {4320, 3600, 3135, 615}, 13.5, false, false, ""},
        {"Form13", "Label5", "QLabel", {4320, 4440, 3135, 615}, 13.5, false, false, ""},
        {"Form14", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form14", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form14", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form14", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form14", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form14", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form14", "Label4", "QLabel", {480, 3000, 6975, 855}, 13.5, false, false, ""},
        {"Form14", "Label5", "QLabel", {480, 4080, 7095, 615}, 13.5, false, false, ""},
        {"Form15", "Label1", "QLabel", {120, 0, 6495, 615}, 24, false, false, "#004000"},
        {"Form15", "Label2", "QLabel", {0, 720, 6855, 735}, 12, true, false, "#c04000"},
        {"Form15", "Label3", "QLabel", {480, 2400, 1695, 495}, 18, true, true, "#c00000"},
        {"Form15", "Label6", "QLabel", {840, 1800, 2175, 375}, 13.5, false, false, ""},
        {"Form15", "Text1", "QLineEdit", {3240, 1800, 855, 495}, 13.5, false, false, ""},
        {"Form15", "Command3", "QPushButton", {4680, 1680, 2535, 855}, 12, true, true, ""},
        {"Form15", "Label4", "QLabel", {600, 3000, 3015, 375}, 13.5, false, false, ""},
        {"Form15", "Label5", "QLabel", {600, 3840, 3135, 615}, 13.5, false, false, ""},
};
// clang-format on

QStringList questionWindows() {
    QStringList windows;
    for (int n = 1; n <= 15; ++n)
        windows << quiz_facts::windowOf(n);
    return windows;
}

// The controls that take the focus, in the order that Tab follows from the one that has it.
QStringList focusChain(QWidget* window) {
    QStringList chain;
    QWidget* control = window->focusWidget();
    while (control && !chain.contains(control->objectName())) {
        chain << control->objectName();
        do
            control = control->nextInFocusChain();
        while (control != window->focusWidget() &&
               (control == window || !(control->focusPolicy() & Qt::TabFocus) ||
                !control->isEnabled() || !control->isVisibleTo(window)));
    }
    return chain;
}

} // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(quiz::ui::registerQuizFonts()); }

    void windowFrame_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("clientSize");
        const QSize common{525, 366};
        const QSize clientSizes[16]{
            {582, 365}, {524, 367}, {525, 364}, {582, 434}, common, common, common, common,
            common,     common,     common,     {525, 433}, common, common, common, {285, 156}};
        for (int n = 1; n <= 16; ++n)
            QTest::newRow(qPrintable(quiz_facts::windowOf(n)))
                << quiz_facts::windowOf(n) << quiz_facts::titleOf(n) << clientSizes[n - 1];
    }

    void windowFrame() {
        QFETCH(QString, window);
        QFETCH(QString, title);
        QFETCH(QSize, clientSize);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QVERIFY(shown);
        QCOMPARE(shown->objectName(), window);
        QCOMPARE(shown->windowTitle(), title);
        QCOMPARE(shown->size(), clientSize);
        QVERIFY(shown->isWindow());
        QVERIFY(shown->autoFillBackground());
        QCOMPARE(shown->backgroundRole(), QPalette::Button);
        // A sizable window with the usual title-bar buttons, neither modal nor owned.
        QVERIFY(shown->windowFlags().testFlag(Qt::Window));
        QVERIFY(!shown->isModal());
        QVERIFY(!shown->parentWidget());
    }

    void controls_data() {
        QTest::addColumn<int>("row");
        for (int row = 0; row < int(std::size(expectedControls)); ++row)
            QTest::addRow("%s %s", expectedControls[row].window, expectedControls[row].control)
                << row;
    }

    void controls() {
        QFETCH(int, row);
        const ExpectedControl& expected = expectedControls[row];
        QuizUnderTest quiz;
        QWidget* window = quiz.show(QString::fromLatin1(expected.window));
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(expected.control),
                                                    Qt::FindDirectChildrenOnly);
        QVERIFY2(control, expected.control);
        if (*expected.className)
            QVERIFY2(control->inherits(expected.className), control->metaObject()->className());
        QCOMPARE(control->geometry(), pixels(expected.box));
        if (expected.points > 0) {
            QCOMPARE(control->font().pointSizeF(), expected.points);
            QCOMPARE(control->font().bold(), expected.bold);
            QCOMPARE(control->font().underline(), expected.underline);
            QVERIFY(!control->font().italic());
            QCOMPARE(QFontInfo(control->font()).family(), quiz::desktop::standInFamily());
        }
        if (auto* label = *expected.className ? qobject_cast<QLabel*>(control) : nullptr) {
            const QColor colour = *expected.textColour
                                      ? QColor(QString::fromLatin1(expected.textColour))
                                      : window->palette().color(QPalette::ButtonText);
            QCOMPARE(label->palette().color(label->foregroundRole()), colour);
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY(label->wordWrap());
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        }
    }

    // A window holds exactly its listed controls, no more.
    void noOtherControls_data() {
        QTest::addColumn<QString>("window");
        for (const QString& window : questionWindows())
            QTest::newRow(qPrintable(window)) << window;
    }

    void noOtherControls() {
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QStringList expected;
        for (const auto& control : expectedControls)
            if (QString::fromLatin1(control.window) == window)
                expected << QString::fromLatin1(control.control);
        QStringList actual;
        for (QWidget* child :
             quiz.show(window)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            actual << child->objectName();
        expected.sort();
        actual.sort();
        QCOMPARE(actual, expected);
    }

    void fixedTextsAndColours() {
        QuizUnderTest quiz;
        QWidget* window = quiz.show(u"Form7"_s);
        QCOMPARE(window->findChild<QLabel*>(u"Label1"_s)->text(),
                 quiz_facts::text(quiz_facts::heading));
        QCOMPARE(window->findChild<QLabel*>(u"Label2"_s)->text(),
                 u" ВОПРОС 7: Что называется \"красной\" границей фотоэффекта ?"_s);
        QCOMPARE(window->findChild<QLabel*>(u"Label3"_s)->text(),
                 quiz_facts::text(quiz_facts::answersCaption));
        QCOMPARE(window->findChild<QLabel*>(u"Label6"_s)->text(),
                 quiz_facts::text(quiz_facts::fieldCaption));
        QCOMPARE(window->findChild<QPushButton*>(u"Command3"_s)->text(),
                 quiz_facts::text(quiz_facts::buttonCaption));
        auto* field = window->findChild<QLineEdit*>(u"Text1"_s);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(field->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xC0));
        QVERIFY(field->hasFrame());
        // The button keeps the desktop's colours: nothing paints it red.
        auto* button = window->findChild<QPushButton*>(u"Command3"_s);
        QCOMPARE(button->palette().color(QPalette::Button),
                 QApplication::palette(button).color(QPalette::Button));
        QVERIFY(!button->isDefault());
    }

    void focusOrder_data() {
        QTest::addColumn<int>("question");
        for (int n = 1; n <= 15; ++n)
            QTest::newRow(qPrintable(quiz_facts::windowOf(n))) << n;
    }

    // The window is built with its focus order: the first control has the focus at showing
    // and the focus chain runs through the others in order, and through nothing else.
    void focusOrder() {
        QFETCH(int, question);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(quiz_facts::windowOf(question));
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QCOMPARE(QApplication::focusWidget(), shown->focusWidget());
        QCOMPARE(focusChain(shown), quiz_facts::focusOrderOf(question));
    }

    void answerLabelsShowTheBanksOptions() {
        QuizUnderTest quiz;
        QWidget* window = quiz.show(u"Form13"_s);
        const QStringList expected{u"1. М. Фарадей"_s, u"2. Г. Герц"_s, u"3. Дж. Максвелл"_s,
                                   u"4. А.Г. Столетов"_s, u"5. П.Н. Лебедев"_s};
        const QStringList labels{u"Label4"_s, u"Label9"_s, u"Label7"_s, u"Label8"_s, u"Label5"_s};
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(window->findChild<QLabel*>(labels[i])->text(), expected[i]);
    }

    // With the stand-in face, every label shows its whole text inside its box.
    void everyLabelShowsWhole_data() { noOtherControls_data(); }

    void everyLabelShowsWhole() {
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (label->text().isEmpty())
                continue;
            const QRect needed =
                QFontMetrics(label->font())
                    .boundingRect(QRect(QPoint(), QSize(label->width(), 10000)),
                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label->text());
            QVERIFY2(needed.height() <= label->height() && needed.width() <= label->width(),
                     qPrintable(u"%1 needs %2x%3 in %4x%5"_s.arg(label->objectName())
                                    .arg(needed.width())
                                    .arg(needed.height())
                                    .arg(label->width())
                                    .arg(label->height())));
        }
        auto* button = shown->findChild<QPushButton*>();
        QVERIFY(QFontMetrics(button->font()).horizontalAdvance(button->text()) < button->width());
    }

    void resizingMovesNothing() {
        QuizUnderTest quiz;
        QWidget* window = quiz.show(u"Form4"_s);
        const auto boxes = [window] {
            QList<QRect> all;
            for (QWidget* child :
                 window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                all << child->geometry();
            return all;
        };
        const QList<QRect> before = boxes();
        window->resize(900, 700);
        QCOMPARE(boxes(), before);
        window->resize(200, 100);
        QCOMPARE(boxes(), before);
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
