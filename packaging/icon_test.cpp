// The quiz's icon is drawn by Qt's SVG renderer in title bars and by the desktop in menus.
// Qt draws only SVG Tiny, so a shape it cannot read leaves a blank or a bare square where
// the icon should be; these checks render it at the sizes desktops ask for.

#include <QIcon>
#include <QImage>
#include <QSet>
#include <QtTest>

class IconTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drawsPictureAtSize_data() {
        QTest::addColumn<int>("size");
        QTest::newRow("title bar") << 16;
        QTest::newRow("menu") << 32;
        QTest::newRow("own size") << 64;
        QTest::newRow("software centre") << 256;
    }

    // Transparent round the rounded corners, and more than the background in between.
    void drawsPictureAtSize() {
        QFETCH(int, size);
        const QIcon icon(QStringLiteral(ICON_PATH));
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);

        // Edge pixels are partly transparent after smoothing; count those at least half drawn.
        QSet<QRgb> colours;
        qint64 drawn = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) >= 128)
                    ++drawn;
                if (qAlpha(pixel) == 255)
                    colours.insert(pixel);
            }
        const double cover = double(drawn) / (size * size);
        QVERIFY2(cover > 0.8, qPrintable(QString::number(cover)));
        QVERIFY2(colours.size() >= 4, qPrintable(QString::number(colours.size())));
    }
};

QTEST_MAIN(IconTest)
#include "icon_test.moc"
