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
// Orca (48, and 43 in a burst of keys) and under mutter 48 on Wayland, and their near
// neighbours, which still pass.
class ToolkitNotesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qInstallMessageHandler(keep);
        quiz::ui::holdBackToolkitNotes();
        quiz::ui::holdBackToolkitNotes(); // a second time changes nothing
    }

    void onlyThoseLinesAreHeldBack_data() {
        QTest::addColumn<QByteArray>("category");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("heldBack");
        const QByteArray atspi = "qt.accessibility.atspi";
        const QByteArray textInput = "qt.qpa.wayland.textinput";
        const QString leave =
            u"virtual void QtWaylandClient::QWaylandTextInputv3::zwp_text_input_v3_leave("
            u"wl_surface*) Got leave event for surface %1 focused surface 0x5571031c3090"_s;
        const QString unknown = uR"(Subscription string not handled: "Window:Destroy:")"_s;
        QTest::newRow("window:destroy") << atspi << true << unknown << true;
        QTest::newRow("another kind")
            << atspi << true << uR"(Subscription string not handled: "Window:Foo:")"_s << false;
        QTest::newRow("same text, as debug") << atspi << false << unknown << false;
        QTest::newRow("same text, other category") << textInput << true << unknown << false;
        QTest::newRow("leave, surface gone") << textInput << true << leave.arg(u"0x0"_s) << true;
        QTest::newRow("leave, other surface")
            << textInput << true << leave.arg(u"0x5581f0c2e3a1"_s) << false;
        QTest::newRow("leave, other category") << atspi << true << leave.arg(u"0x0"_s) << false;
        const QString keyError =
            uR"(QSpiApplication::keyEventError  "org.freedesktop.DBus.Error.%1" "Did not receive a reply.")"_s;
        QTest::newRow("key answered late")
            << QByteArray("default") << true << keyError.arg(u"NoReply"_s) << true;
        QTest::newRow("key not answered")
            << QByteArray("default") << true << keyError.arg(u"ServiceUnknown"_s) << false;
    }

    void onlyThoseLinesAreHeldBack() {
        QFETCH(QByteArray, category);
        QFETCH(bool, warning);
        QFETCH(QString, text);
        QFETCH(bool, heldBack);
        passedOn.clear();
        const QMessageLogger logger(nullptr, 0, nullptr, category.constData());
        if (warning)
            logger.warning("%s", qUtf8Printable(text));
        else
            logger.debug("%s", qUtf8Printable(text));
        QCOMPARE(passedOn, heldBack ? QStringList() : QStringList{text});
    }
};

QTEST_GUILESS_MAIN(ToolkitNotesTest)
#include "toolkit_notes_test.moc"
