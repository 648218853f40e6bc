#include <fallback_faces.h>
#include <toolkit_notes.h>

#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList passedOn;

void keep(QtMsgType, const QMessageLogContext&, const QString& text) {
    passedOn << text;
}

} // namespace

// The toolkit's lines the quiz holds back, exactly as Qt prints them in a session with
// Orca (48, and 43 in a burst of keys), under mutter 48 on Wayland and for a text that the
// stand-in face cannot shape (Qt 6.4 and 6.8), and their near neighbours, which still pass.
class ToolkitNotesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qInstallMessageHandler(keep);
        quiz::desktop::holdBackToolkitNotes(quiz::desktop::sessionNotes);
        quiz::desktop::holdBackToolkitNotes(quiz::ui::fallbackFaceNotes);
        quiz::desktop::holdBackToolkitNotes(quiz::desktop::sessionNotes); // changes nothing
    }

    void onlyThoseLinesAreHeldBack_data() {
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<QtMsgType>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("heldBack");
        const QByteArray atspi = "qt.accessibility.atspi";
        const QByteArray textInput = "qt.qpa.wayland.textinput";
        const QByteArray fontDatabase = "qt.text.font.db";
        const QString leave =
            u"virtual void QtWaylandClient::QWaylandTextInputv3::zwp_text_input_v3_leave("
            u"wl_surface*) Got leave event for surface %1 focused surface 0x5571031c3090"_s;
        const QString unknown = uR"(Subscription string not handled: "Window:Destroy:")"_s;
        QTest::newRow("window:destroy") << atspi << QtWarningMsg << unknown << true;
        QTest::newRow("another kind")
            << atspi << QtWarningMsg << uR"(Subscription string not handled: "Window:Foo:")"_s
            << false;
        QTest::newRow("same text, as debug") << atspi << QtDebugMsg << unknown << false;
        QTest::newRow("same text, other category") << textInput << QtWarningMsg << unknown << false;
        QTest::newRow("leave, surface gone")
            << textInput << QtWarningMsg << leave.arg(u"0x0"_s) << true;
        QTest::newRow("leave, other surface")
            << textInput << QtWarningMsg << leave.arg(u"0x5581f0c2e3a1"_s) << false;
        QTest::newRow("leave, other category")
            << atspi << QtWarningMsg << leave.arg(u"0x0"_s) << false;
        const QString keyError =
            uR"(QSpiApplication::keyEventError  "org.freedesktop.DBus.Error.%1" "Did not receive a reply.")"_s;
        QTest::newRow("key answered late")
            << QByteArray("default") << QtWarningMsg << keyError.arg(u"NoReply"_s) << true;
        QTest::newRow("key not answered")
            << QByteArray("default") << QtWarningMsg << keyError.arg(u"ServiceUnknown"_s) << false;
        const QString openType = uR"(OpenType support missing for "Liberation Sans", script 13)"_s;
        QTest::newRow("no OpenType, Qt 6.4")
            << QByteArray("default") << QtWarningMsg << u"  "_s + openType << true;
        QTest::newRow("no OpenType, Qt 6.8") << fontDatabase << QtInfoMsg << openType << true;
        QTest::newRow("no OpenType, as a warning of the font database")
            << fontDatabase << QtWarningMsg << openType << false;
        QTest::newRow("another line about the face")
            << QByteArray("default") << QtWarningMsg
            << uR"(  OpenType support found for "Liberation Sans")"_s << false;
    }

    void onlyThoseLinesAreHeldBack() {
        QFETCH(QByteArray, category);
        QFETCH(QtMsgType, type);
        QFETCH(QString, text);
        QFETCH(bool, heldBack);
        passedOn.clear();
        const QMessageLogger logger(nullptr, 0, nullptr, category.constData());
        switch (type) {
        case QtWarningMsg:
            logger.warning("%s", qUtf8Printable(text));
            break;
        case QtInfoMsg:
            logger.info("%s", qUtf8Printable(text));
            break;
        default:
            logger.debug("%s", qUtf8Printable(text));
            break;
        }
        QCOMPARE(passedOn, heldBack ? QStringList() : QStringList{text});
    }
};

QTEST_GUILESS_MAIN(ToolkitNotesTest)
#include "toolkit_notes_test.moc"
