// The palettes the quiz sets for GTK's built-in themes, against those that Qt's GTK theme
// itself gives in a copy of this program started under it: every role of every group, for
// the application and for each class of control the theme colours. Runs on an X server
// (gtk_theme_palettes_test.sh); skipped where the quiz holds no palettes (another Qt) or
// Qt's GTK theme is not installed.

#include <gtk_theme_palettes.h>

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The classes to which QApplication gives a platform theme's palettes of their own.
constexpr const char* themedClasses[] = {"QToolButton",      "QAbstractButton", "QCheckBox",
                                         "QRadioButton",     "QHeaderView",     "QAbstractItemView",
                                         "QMessageBoxLabel", "QTabBar",         "QLabel",
                                         "QGroupBox",        "QMenu",           "QMenuBar",
                                         "QTextEdit",        "QTextControl",    "QLineEdit"};

// One line per palette: its owner, then every colour by group and role.
QStringList palettesOfApplication() {
    const auto line = [](const QString& owner, const QPalette& palette) {
        QString text = owner;
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            for (int role = 0; role < QPalette::NColorRoles; ++role)
                if (role != QPalette::NoRole)
                    text += u' ' +
                            palette.color(group, QPalette::ColorRole(role)).name(QColor::HexArgb);
        return text;
    };
    QStringList lines{line(u"application"_s, QApplication::palette())};
    for (const char* className : themedClasses)
        lines << line(QString::fromLatin1(className), QApplication::palette(className));
    return lines;
}

class GtkThemePalettesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameAsQtsGtkTheme_data() {
        QTest::addColumn<QString>("gtkTheme");
        for (const char* theme : {"Adwaita", "HighContrast", "HighContrastInverse"})
            QTest::newRow(theme) << QString::fromLatin1(theme);
    }
    void sameAsQtsGtkTheme() {
        QFETCH(QString, gtkTheme);
        const auto* palettes = quiz::app::gtkThemePalettes(gtkTheme.toStdString());
        if (!palettes)
            QSKIP("the quiz holds GTK's palettes for Qt 6.8 alone");
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                               u"/platformthemes/libqgtk3.so"_s))
            QSKIP("Qt's GTK theme is not installed (qt6-gtk-platformtheme)");

        // The GTK theme's own palettes, from a copy of this program under it, with none of
        // this machine's GTK settings.
        const QTemporaryDir config;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"QT_QPA_PLATFORMTHEME"_s, u"gtk3"_s);
        environment.insert(u"GTK_THEME"_s, gtkTheme);
        environment.insert(u"XDG_CONFIG_HOME"_s, config.path());
        environment.insert(u"XDG_CONFIG_DIRS"_s, config.path());
        environment.insert(u"NO_AT_BRIDGE"_s, u"1"_s);
        QProcess underGtk;
        underGtk.setProcessEnvironment(environment);
        underGtk.start(QCoreApplication::applicationFilePath(), {u"--print-palettes"_s});
        QVERIFY2(underGtk.waitForFinished(30000), "the copy under the GTK theme did not end");
        QCOMPARE(underGtk.exitCode(), 0);
        const QStringList expected =
            QString::fromUtf8(underGtk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

        quiz::app::applyGtkThemePalettes(*palettes);
        const QStringList actual = palettesOfApplication();
        QCOMPARE(actual.size(), expected.size());
        for (qsizetype i = 0; i < actual.size(); ++i)
            QCOMPARE(actual[i], expected[i]);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--print-palettes") == 0) {
        QApplication app(argc, argv);
        for (const QString& line : palettesOfApplication())
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    QApplication app(argc, argv);
    GtkThemePalettesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "gtk_theme_palettes_test.moc"
