// The quiz draws with its stand-in faces whatever the system's font configuration says:
// every window looks the same when that configuration aliases the faces the quiz asks for
// to another face, renders Liberation Sans in a way of its own, and when the system has
// no Liberation Sans at all. A character that the
// stand-in faces lack is still drawn, from an installed face.

#include "quiz_app_fixture.h"

#include <quiz_fonts.h>
#include <stand_in_faces.h>

#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <fontconfig/fontconfig.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What window_pixels prints under the given system font configuration (none: the
// system's own), one "window/control digest" line per control.
QStringList windowPixels(const QString& fontconfigFile) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"FONTCONFIG_FILE"_s);
    if (!fontconfigFile.isEmpty())
        environment.insert(u"FONTCONFIG_FILE"_s, fontconfigFile);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(WINDOW_PIXELS_PATH), {});
    if (!program.waitForFinished(60'000) || program.exitStatus() != QProcess::NormalExit ||
        program.exitCode() != 0)
        return {};
    return QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

QImage fieldShowing(QLineEdit& field, const QString& text) {
    field.clear();
    // Typed as a keyboard layout sends it: a key with no Qt code of its own, and its text.
    QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, text, Qt::NoModifier);
    return field.grab().toImage();
}

// The hint style that the current font configuration gives the best face of `family`, as
// the toolkit asks for it when it makes a face ready to draw; -1 where no face of that
// family is known.
int hintStyleOf(const QString& family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* matched = nullptr;
    int style = -1;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch &&
        family == QString::fromUtf8(reinterpret_cast<const char*>(matched)))
        FcPatternGetInteger(match, FC_HINT_STYLE, 0, &style);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return style;
}

} // namespace

class FontConfigurationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        m_normal = windowPixels({});
        // Sixteen windows with four controls at least each.
        QVERIFY2(m_normal.size() > 16 * 5, qPrintable(m_normal.join(u'\n')));
    }

    void everyWindowLooksTheSame_data() {
        QTest::addColumn<QString>("fontconfigFile");
        QTest::newRow("Liberation Sans and Arial aliased to DejaVu Serif")
            << QStringLiteral(FONTS_DIR "/aliased-faces.conf");
        QTest::newRow("fonts-liberation2 not installed")
            << QStringLiteral(FONTS_DIR "/no-liberation.conf");
        // The toolkit finds the quiz's registered faces by name whatever the aliases say;
        // the system's rendering rules for that family are what the quiz's own
        // configuration keeps out.
        QTest::newRow("Liberation Sans rendered unantialiased, fully hinted, subpixel")
            << QStringLiteral(FONTS_DIR "/liberation-rendering.conf");
    }
    void everyWindowLooksTheSame() {
        QFETCH(QString, fontconfigFile);
        const QStringList pixels = windowPixels(fontconfigFile);
        QCOMPARE(pixels.size(), m_normal.size());
        for (qsizetype i = 0; i < pixels.size(); ++i)
            QVERIFY2(
                pixels[i] == m_normal[i],
                qPrintable(u"%1 differs from the normal run's %2"_s.arg(pixels[i], m_normal[i])));
    }

    // A snowman is in neither stand-in face but in DejaVu Sans: it must not look like a
    // character of the last private-use plane, which no installed face has.
    void typedCharacterMissingFromTheFacesIsDrawn() {
        QVERIFY(quiz::ui::registerQuizFonts());
        QuizUnderTest quiz;
        QWidget* form1 = quiz.show(u"form1"_s);
        QVERIFY(QTest::qWaitForWindowExposed(form1));
        auto* field = form1->findChild<QLineEdit*>(u"Text1"_s);
        QVERIFY(!QFontMetrics(field->font()).inFontUcs4(U'\u2603'));
        const QImage missing = fieldShowing(*field, QString::fromUcs4(U"\U0010FFFD"));
        const QImage snowman = fieldShowing(*field, QString::fromUcs4(U"\u2603"));
        QCOMPARE(field->text(), QString::fromUcs4(U"\u2603"));
        QVERIFY(QFontMetrics(field->font()).inFontUcs4(U'\u2603'));
        QVERIFY(snowman != missing);
        // The face brought in is drawn unhinted, so that a long paste of such characters is
        // laid out and drawn quickly; the stand-in keeps its slight hinting.
        const QStringList families = field->font().families();
        QCOMPARE(families.size(), 2);
        QCOMPARE(hintStyleOf(families[0]), FC_HINT_SLIGHT);
        QCOMPARE(hintStyleOf(families[1]), FC_HINT_NONE);
        // The field's menu is drawn in the stand-in face at the 12 points that the quiz gives
        // menus, not at the field's size, which the quiz makes the default font's.
        const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        menu->ensurePolished();
        QCOMPARE(menu->font().pointSizeF(), 12.0);
        QCOMPARE(menu->font().family(), quiz::desktop::standInFamily());
        // The labels keep the stand-in face.
        QCOMPARE(QFontInfo(form1->findChild<QWidget*>(u"Label1"_s)->font()).family(),
                 quiz::desktop::standInFamily());
    }

private:
    QStringList m_normal;
};

QTEST_MAIN(FontConfigurationTest)
#include "font_configuration_test.moc"
