// The picture of question 8: three graphs of photocurrent against voltage, of which only
// graph 2 (starting at a negative voltage and saturating) is right. These checks make sure the
// built-in picture still shows what the learner has to tell apart.

#include <QFile>
#include <QImage>
#include <QRect>
#include <QtTest>

namespace {

const QString picturePath = QStringLiteral(":/answer_picture.gif");

} // namespace

class AnswerPictureTest : public QObject {
    Q_OBJECT

private:
    QImage picture;

    bool inkAt(int x, int y) const { return qGray(picture.pixel(x, y)) < 128; }

    bool anyInk(const QRect& area) const {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (inkAt(x, y))
                    return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(picture.load(picturePath));
        QCOMPARE(picture.size(), QSize(378, 133));
    }

    void isGif87a() {
        QFile file(picturePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(6), QByteArray("GIF87a"));
    }

    // Black drawing on white: most of the picture stays background.
    void whiteIsAboutFourFifths() {
        qint64 white = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == qRgb(255, 255, 255))
                    ++white;
        const double fraction = double(white) / (picture.width() * picture.height());
        QVERIFY2(fraction > 0.7 && fraction < 0.9, qPrintable(QString::number(fraction)));
    }

    void inkAtPlace_data() {
        QTest::addColumn<QPoint>("place");
        QTest::newRow("graph1 vertical axis") << QPoint(6, 50);
        QTest::newRow("graph1 horizontal axis") << QPoint(50, 89);
        QTest::newRow("graph1 arrow tip") << QPoint(103, 89);
        QTest::newRow("graph1 upper barb end") << QPoint(67, 74);
        QTest::newRow("graph1 lower barb end") << QPoint(67, 104);
        QTest::newRow("graph1 straight line") << QPoint(48, 49);
        QTest::newRow("graph1 digit") << QPoint(37, 120);
        QTest::newRow("graph1 full stop") << QPoint(44, 129);
        QTest::newRow("graph2 vertical axis top") << QPoint(147, 2);
        QTest::newRow("graph2 vertical axis foot") << QPoint(151, 94);
        QTest::newRow("graph2 horizontal axis") << QPoint(200, 88);
        QTest::newRow("graph2 arrow tip") << QPoint(256, 87);
        QTest::newRow("graph2 upper barb end") << QPoint(220, 72);
        QTest::newRow("graph2 lower barb end") << QPoint(220, 103);
        QTest::newRow("graph2 curve crossing the vertical axis") << QPoint(149, 69);
        QTest::newRow("graph2 digit") << QPoint(193, 130);
        QTest::newRow("graph2 full stop") << QPoint(205, 131);
        QTest::newRow("graph3 vertical axis") << QPoint(279, 50);
        QTest::newRow("graph3 horizontal axis") << QPoint(320, 90);
        QTest::newRow("graph3 arrow tip") << QPoint(377, 90);
        QTest::newRow("graph3 upper barb end") << QPoint(340, 74);
        QTest::newRow("graph3 lower barb end") << QPoint(340, 105);
        QTest::newRow("graph3 steep part of the curve") << QPoint(348, 16);
        QTest::newRow("graph3 digit") << QPoint(323, 125);
        QTest::newRow("graph3 full stop") << QPoint(329, 131);
    }

    void inkAtPlace() {
        QFETCH(QPoint, place);
        QVERIFY(inkAt(place.x(), place.y()));
    }

    // The strip left of each vertical axis, around the horizontal axis and the curve's start,
    // up to where the previous graph's arrow ends. Only the right answer begins at a negative
    // voltage (the stopping voltage).
    void inkLeftOfVerticalAxis_data() {
        QTest::addColumn<QRect>("strip");
        QTest::addColumn<bool>("expected");
        QTest::newRow("graph1") << QRect(QPoint(0, 78), QPoint(2, 96)) << false;
        QTest::newRow("graph2") << QRect(QPoint(106, 78), QPoint(143, 96)) << true;
        QTest::newRow("graph2 curve start below the axis")
            << QRect(QPoint(106, 92), QPoint(143, 96)) << true;
        QTest::newRow("graph3") << QRect(QPoint(259, 78), QPoint(275, 96)) << false;
    }

    void inkLeftOfVerticalAxis() {
        QFETCH(QRect, strip);
        QFETCH(bool, expected);
        QCOMPARE(anyInk(strip), expected);
    }

    // The saturation plateau: at the top of graph 2 the curve runs level, filling rows 24 to 36
    // with nothing above it and open space below it down to the arrow.
    void graph2HasLevelPlateau() {
        for (int x = 195; x <= 231; ++x) {
            const QByteArray column = "x " + QByteArray::number(x);
            QVERIFY2(!anyInk(QRect(QPoint(x, 0), QPoint(x, 22))),
                     (column + ": ink above").constData());
            for (int y = 24; y <= 36; ++y)
                QVERIFY2(inkAt(x, y),
                         (column + ", y " + QByteArray::number(y) + ": gap").constData());
        }
        QVERIFY(!anyInk(QRect(QPoint(205, 38), QPoint(231, 64))));
        QVERIFY(!anyInk(QRect(QPoint(233, 0), QPoint(250, 60))));
    }
};

QTEST_MAIN(AnswerPictureTest)
#include "answer_picture_test.moc"
