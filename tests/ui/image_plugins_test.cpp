// No image plugin loads on the way to form1, and the picture of question 8 loads the GIF
// plugin alone once Form8 is made. Qt 6.4 and 6.8, left to guess the format, try the
// suffix's reader first, which would load the GIF plugin alone here too; only where that
// reader turned the content down would they load one installed plugin after another (and
// libjpeg, the SVG library and more with them) to ask each.

#include "quiz_app_fixture.h"

#include <quiz_fonts.h>

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The image plugins mapped into this process, by file name.
QStringList loadedImagePlugins() {
    QFile maps(u"/proc/self/maps"_s);
    if (!maps.open(QIODevice::ReadOnly))
        return {u"/proc/self/maps unreadable"_s};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/imageformats/");
        const QString plugin = QString::fromUtf8(line.mid(at + 14));
        if (at >= 0 && !plugins.contains(plugin))
            plugins << plugin;
    }
    return plugins;
}

} // namespace

class ImagePluginsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(quiz::ui::registerQuizFonts()); }

    void onlyThePicturesOwnReaderLoads() {
        QuizUnderTest quiz;
        QVERIFY(QTest::qWaitForWindowExposed(quiz.show(u"form1"_s)));
        QCOMPARE(loadedImagePlugins(), QStringList());

        QVERIFY(QTest::qWaitForWindowExposed(quiz.show(u"Form8"_s)));
        QCOMPARE(loadedImagePlugins(), QStringList{u"libqgif.so"_s});
    }
};

QTEST_MAIN(ImagePluginsTest)
#include "image_plugins_test.moc"
