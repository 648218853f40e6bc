#include "quiz_app_fixture.h"

#include <quiz_fonts.h>

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The control's edge, two pixels deep, as the window draws it: where the style puts its
// focus mark, and where a field's caret never is.
QList<QRgb> edgeOf(QWidget* window, const QWidget* control) {
    const QImage picture = window->grab(control->geometry()).toImage();
    QList<QRgb> edge;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (x < 2 || y < 2 || x >= picture.width() - 2 || y >= picture.height() - 2)
                edge.append(picture.pixel(x, y));
    return edge;
}

} // namespace

class FocusMarkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(quiz::ui::registerQuizFonts()); }

    void focusShowsAtOnce_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("form1") << u"form1"_s;
        for (int n = 2; n <= 15; ++n)
            QTest::addRow("Form%d", n) << u"Form%1"_s.arg(n);
    }

    // Grabbed as it appears, before any key or click, the control with the focus (the
    // field or the button) is drawn with a mark at its edge that the same control lacks
    // once the focus has moved on.
    void focusShowsAtOnce() {
        QFETCH(QString, window);
        QuizUnderTest quiz;
        QWidget* shown = quiz.show(window);
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused && focused->window() == shown);
        const QList<QRgb> marked = edgeOf(shown, focused);

        QTest::keyClick(focused, Qt::Key_Tab);
        QVERIFY(!focused->hasFocus());
        const QList<QRgb> plain = edgeOf(shown, focused);
        qsizetype differing = 0;
        for (qsizetype i = 0; i < marked.size(); ++i)
            differing += marked[i] != plain[i];
        QVERIFY2(differing >= marked.size() / 4,
                 qPrintable(u"%1 of %2 edge pixels of %3 show the focus"_s.arg(differing)
                                .arg(marked.size())
                                .arg(focused->objectName())));
    }
};

QTEST_MAIN(FocusMarkTest)
#include "focus_mark_test.moc"
