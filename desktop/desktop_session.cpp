#include "desktop_session.h"
#include "toolkit_notes.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// What the quiz sets in its own environment, all before the toolkit starts and so before
// any thread of the toolkit runs; nothing is changed once QApplication exists.
//
//   variable                          set to          when                      why
//   LC_CTYPE                          UTF-8 form      the locale is not UTF-8   Qt 6.8 would
//                                                     or there is none          say so itself
//   DBUS_SESSION_BUS_ADDRESS          "disabled:"     no bus, or one that       libdbus 1.14, 1.16
//                                                     would be launched         would launch one
//   QT_LINUX_ACCESSIBILITY_ALWAYS_ON  1               a bus; the user set none  Qt 6.4 hides
//                                                                               from late readers
//   NO_AT_BRIDGE                      1               the user set none         GTK 3.24 would show
//                                                                               the quiz twice
//   AT_SPI_BUS_ADDRESS                (removed)       it would start a program  Qt 6.4's, 6.8's
//                                                                               bridge would run it
//   XDG_RUNTIME_DIR                   (removed)       a relative path, which    Qt 6.4 would make
//                                                     names no runtime folder   it where it starts
//   TMPDIR                            "/dev/null"     no runtime folder named   Qt 6.4 would make
//                                                                               a folder in /tmp

namespace quiz::desktop {
namespace {

// Where no folder can ever be made.
constexpr char noFolder[] = "/dev/null";

// Whether libdbus, given `address`, may start a program rather than connect to a bus:
// "autolaunch:" runs dbus-launch, "unixexec:" the program it names. It tries the entries of
// an address (separated by ';') in turn, so any of them may be reached.
bool startsAProgram(const QByteArray& address) {
    for (const QByteArray& entry : address.split(';')) {
        const QByteArray transport = entry.left(entry.indexOf(':'));
        if (transport == "autolaunch" || transport == "unixexec")
            return true;
    }
    return false;
}

// libdbus (1.14 in Debian 12, 1.16 in Debian 13) finds the session bus by the address in
// the environment or by a socket of the user's at $XDG_RUNTIME_DIR/bus. With neither, or
// with an address that launches one, it launches a bus of its own (dbus-launch
// --autolaunch) that outlives the quiz and leaves files behind.
bool sessionBusFound() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return !startsAProgram(address);
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    return !runtimeFolder.isEmpty() && lstat((runtimeFolder + "/bus").constData(), &bus) == 0 &&
           S_ISSOCK(bus.st_mode) && bus.st_uid == getuid();
}

// Qt 6.8 needs its character types in UTF-8: where the session's locale has another
// encoding, or the session names none (a bare root shell), it switches them to the
// locale's UTF-8 form, else to C.UTF-8, and says so in four lines on stderr. The quiz names
// that same choice to Qt before it starts, which then finds nothing to switch; Qt 6.4,
// which switches nothing, gets UTF-8 as well. Messages, numbers and dates stay the
// session's. A locale named for everything at once in LC_ALL is left to Qt.
void nameUtf8CharacterTypes() {
    if (!qEnvironmentVariableIsEmpty("LC_ALL"))
        return;
    std::setlocale(LC_ALL, "");
    const char* encoding = nl_langinfo(CODESET);
    if (qstricmp(encoding, "UTF-8") == 0 || qstricmp(encoding, "utf8") == 0)
        return;
    // Without its encoding and variant, as "ru_RU" of "ru_RU.KOI8-R" or "de_DE@euro".
    std::string language = std::setlocale(LC_CTYPE, nullptr);
    language = language.substr(0, language.find_first_of(".@"));
    for (const std::string& name :
         {language + ".UTF-8", std::string("C.UTF-8"), std::string("C.utf8")}) {
        if (std::setlocale(LC_CTYPE, name.c_str())) {
            qputenv("LC_CTYPE", QByteArray::fromStdString(name));
            return;
        }
    }
}

// Qt 6.4 asks once, at start, whether a screen reader runs, and joins the accessibility
// bus only if one does: a screen reader started later would never find the quiz. Qt 6.8
// joins the bus in any case. Qt's own switch makes 6.4 do the same; where the user has set
// it, the user's setting stands.
void stayReachableByScreenReaders() {
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

// Where Qt's platform theme starts GTK (Qt's GTK theme on GNOME or Xfce), GTK's own bridge
// would show the quiz a second time on the accessibility bus, as an application with no
// windows; Qt's bridge shows the real one. GTK 3.24 does so with the bridge of at-spi2 2.46
// (Debian 12) and 2.56 (Debian 13) alike. A user's own setting stands.
void keepGtkOffTheAccessibilityBus() {
    if (!qEnvironmentVariableIsSet("NO_AT_BRIDGE"))
        qputenv("NO_AT_BRIDGE", "1");
}

// A relative path names none: the XDG base directory rules call a relative path in these
// variables invalid, to be ignored, and so the quiz ignores it.
bool runtimeFolderNamed() {
    return qEnvironmentVariable("XDG_RUNTIME_DIR").startsWith(u'/');
}

// Where the temporary folder is noFolder, Qt 6.4 says that it would make the runtime folder
// there, and then, as a critical line of no category, that it could not.
// clang-format off
constexpr std::array barredFolderNotes{
    ToolkitNote{.type = QtWarningMsg, .category = "default",
                .pattern = u"^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/dev/null/"},
    ToolkitNote{.type = QtCriticalMsg, .category = "",
                .pattern = u"^QStandardPaths: error creating runtime directory '/dev/null/"},
};
// clang-format on

// What the toolkit says while it starts is held back: if no display can be reached, one
// line says so instead; once it has started, everything is passed on as it came, to the
// quiz's one message handler.
class StartUpMessages {
public:
    static void hold() { s_previous = qInstallMessageHandler(take); }

    static void release() {
        const std::scoped_lock lock(s_mutex);
        qInstallMessageHandler(s_previous);
        for (const Held& message : std::as_const(s_held)) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
            s_previous(message.type, context, message.text);
        }
        s_held.clear();
    }

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void take(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        // Qt 6.4 and 6.8 name their platform only once one has started.
        if (type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) {
            std::fputs(qPrintable(noDisplay()), stderr);
            std::_Exit(EXIT_FAILURE);
        }
        if (type == QtFatalMsg) {
            release();
            s_previous(type, context, text);
            return;
        }
        const std::scoped_lock lock(s_mutex);
        s_held.append({type, context.category, text});
    }

    // Qt 6.4 and 6.8 say which platforms they tried, by their plugins' names.
    static QString noDisplay() {
        static const QRegularExpression pluginName(u"platform plugin \"([^\"]+)\""_s);
        QStringList tried;
        for (const Held& message : std::as_const(s_held)) {
            const QRegularExpressionMatch match = pluginName.match(message.text);
            if (message.category == "qt.qpa.plugin" && match.hasMatch())
                tried.append(displayOf(match.captured(1)));
        }
        if (tried.isEmpty())
            tried.append(displayOf(u"xcb"_s));
        tried.removeDuplicates();
        return u"light-quanta-quiz: the quiz needs a graphical desktop and could not reach one: "_s +
               tried.join(u", then "_s) + u'\n';
    }

    static QString displayOf(const QString& platform) {
        if (platform == u"xcb"_s) {
            const QString display = qEnvironmentVariable("DISPLAY");
            return display.isEmpty() ? u"no X display named (DISPLAY is not set)"_s
                                     : u"X display \"%1\""_s.arg(display);
        }
        if (platform.startsWith(u"wayland"_s))
            return u"Wayland display \"%1\""_s.arg(
                qEnvironmentVariable("WAYLAND_DISPLAY", u"wayland-0"_s));
        return u"platform \"%1\""_s.arg(platform);
    }

    static inline std::mutex s_mutex;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<Held> s_held;
};

} // namespace

namespace detail {

void fitEnvironment() {
    nameUtf8CharacterTypes();
    // While it starts, Qt 6.4 looks for a sandbox's mark in the runtime folder and makes the
    // folder if it is missing: where the session names a relative path, in the folder the
    // quiz was started in, and where it names none, in the temporary folder. The quiz needs
    // none. Qt 6.8 looks for no runtime folder at start.
    const bool temporaryFolderBarred = !runtimeFolderNamed();
    if (temporaryFolderBarred) {
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", noFolder);
    }
    holdBackToolkitNotes(temporaryFolderBarred ? barredFolderNotes
                                               : std::span<const ToolkitNote>());
    // An address libdbus turns down at once: the accessibility bridge finds no bus and
    // stays off. A screen reader listens only on a session bus, so none can miss the quiz.
    if (!sessionBusFound())
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    else
        stayReachableByScreenReaders();
    keepGtkOffTheAccessibilityBus();
    // Qt 6.4's and 6.8's accessibility bridge connects to an accessibility bus named here
    // by itself, past the session bus: one that would start a program counts as none named.
    if (startsAProgram(qgetenv("AT_SPI_BUS_ADDRESS")))
        qunsetenv("AT_SPI_BUS_ADDRESS");
}

void holdStartUpMessages() {
    StartUpMessages::hold();
}

void releaseStartUpMessages() {
    StartUpMessages::release();
}

} // namespace detail

} // namespace quiz::desktop
