// The quiz's start in sessions whose locale is not UTF-8: the character types become the
// UTF-8 form of the session's, or C.UTF-8, without a word from the toolkit, and messages
// stay in the session's locale. Qt 6.8 would say four lines here; Qt 6.4 says nothing
// either way, so there the character types left as they were show the fault. Each case
// starts in a process of its own, since a process has one locale and one QApplication.
// The sessions' locales are compiled first from Debian's locales package, into a folder
// of the test's own that LOCPATH names, so that every case runs on any machine with that
// package, whichever locales it has installed.
//
// Usage: session_locale_test [CASE]   (without a case, every case in turn)

#include <desktop_session.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <langinfo.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

struct Case {
    const char* name;
    const char* session;        // the session's locale variables, NAME=VALUE by spaces
    const char* characterTypes; // LC_CTYPE once the quiz has started
    const char* messages;       // LC_MESSAGES then: still the session's
};

// clang-format off
constexpr Case cases[] = {
    {.name = "none",            .session = "",                        .characterTypes = "C.UTF-8",     .messages = "C"},
    {.name = "LANG=C",          .session = "LANG=C",                  .characterTypes = "C.UTF-8",     .messages = "C"},
    {.name = "LANG=POSIX",      .session = "LANG=POSIX",              .characterTypes = "C.UTF-8",     .messages = "C"},
    {.name = "LC_CTYPE=C",      .session = "LANG=C.UTF-8 LC_CTYPE=C", .characterTypes = "C.UTF-8",     .messages = "C.UTF-8"},
    // The language's own UTF-8 form comes before C.UTF-8, with its variant dropped.
    {.name = "ru_RU.KOI8-R",    .session = "LANG=ru_RU.KOI8-R",       .characterTypes = "ru_RU.UTF-8", .messages = "ru_RU.KOI8-R"},
    {.name = "ru_RU.CP1251",    .session = "LANG=ru_RU.CP1251",       .characterTypes = "ru_RU.UTF-8", .messages = "ru_RU.CP1251"},
    {.name = "de_DE@euro",      .session = "LANG=de_DE@euro",         .characterTypes = "de_DE.UTF-8", .messages = "de_DE@euro"},
    {.name = "LC_CTYPE=ru_RU.KOI8-R", .session = "LANG=ru_RU.UTF-8 LC_CTYPE=ru_RU.KOI8-R", .characterTypes = "ru_RU.UTF-8", .messages = "ru_RU.UTF-8"},
};

// What the cases need beyond C and C.UTF-8, which every Debian system has: localedef's
// source, its character map and the locale's name.
struct Compiled {
    const char* source;
    const char* characterMap;
    const char* name;
};
constexpr Compiled compiled[] = {
    {"ru_RU", "UTF-8", "ru_RU.UTF-8"},
    {"ru_RU", "KOI8-R", "ru_RU.KOI8-R"},
    {"ru_RU", "CP1251", "ru_RU.CP1251"},
    {"de_DE", "UTF-8", "de_DE.UTF-8"},
    {"de_DE@euro", "ISO-8859-15", "de_DE@euro"},
};
// clang-format on

constexpr int skipped = 77;

QStringList said;

void keep(QtMsgType, const QMessageLogContext&, const QString& text) {
    said.append(text);
}

// Only the case's locale variables reach the quiz, none of the caller's.
void enterSession(const Case& session) {
    QList<QByteArray> names;
    for (char** variable = environ; *variable; ++variable) {
        const QByteArray setting(*variable);
        const QByteArray name = setting.left(setting.indexOf('='));
        if (name.startsWith("LC_") || name == "LANG" || name == "LANGUAGE")
            names.append(name);
    }
    for (const QByteArray& name : std::as_const(names))
        qunsetenv(name.constData());
    for (const QByteArray& setting : QByteArray(session.session).split(' ')) {
        const qsizetype equals = setting.indexOf('=');
        if (equals > 0)
            qputenv(setting.left(equals).constData(), setting.mid(equals + 1));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool available(const char* locale) {
    const bool found = std::setlocale(LC_ALL, locale) != nullptr;
    std::setlocale(LC_ALL, "C");
    return found;
}

int startIn(const Case& session, char* program) {
    if (!available(session.characterTypes) || !available(session.messages)) {
        std::printf("skipped: %s: the system has no %s or %s\n", session.name,
                    session.characterTypes, session.messages);
        return skipped;
    }
    enterSession(session);
    qInstallMessageHandler(keep);
    int argc = 1;
    char* argv[] = {program, nullptr};
    const auto app = quiz::desktop::startInDesktopSession<QGuiApplication>(argc, argv);

    QStringList faults;
    const QByteArray characterTypes = std::setlocale(LC_CTYPE, nullptr);
    if (characterTypes != session.characterTypes || qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        faults.append(u"character types %1 (%2)"_s.arg(QString::fromUtf8(characterTypes),
                                                       QString::fromUtf8(nl_langinfo(CODESET))));
    const QByteArray messages = std::setlocale(LC_MESSAGES, nullptr);
    if (messages != session.messages)
        faults.append(u"messages in %1"_s.arg(QString::fromUtf8(messages)));
    for (const QString& text : std::as_const(said))
        faults.append(u"the toolkit said: "_s + text);
    if (faults.isEmpty()) {
        std::printf("ok: %s\n", session.name);
        return EXIT_SUCCESS;
    }
    std::printf("FAIL %s: %s\n", session.name, qPrintable(faults.join(u"; "_s)));
    return EXIT_FAILURE;
}

// Runs the program to its end, found on PATH unless the name has a slash; its status as
// waitpid gives it, or -1 if it could not be started.
int run(const char* program, char* const argv[],
        const posix_spawn_file_actions_t* actions = nullptr) {
    pid_t child = 0;
    if (posix_spawnp(&child, program, actions, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    return waitpid(child, &status, 0) == child ? status : -1;
}

// Compiles the cases' locales into folder, quietly; a case whose locale is missing after
// all is skipped and says so.
void compileLocales(const std::filesystem::path& folder) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
    for (const Compiled& locale : compiled) {
        const std::string output = (folder / locale.name).string();
        const char* argv[] = {"localedef",         "-i",           locale.source, "-f",
                              locale.characterMap, output.c_str(), nullptr};
        run("localedef", const_cast<char* const*>(argv), &quiet);
    }
    posix_spawn_file_actions_destroy(&quiet);
}

// Each case in a fresh process, this program started again with the case's name.
int startInEach(char* program) {
    std::string folder = (std::filesystem::temp_directory_path() / "session_locale.XXXXXX");
    if (!mkdtemp(folder.data())) {
        std::printf("FAIL: no folder for the locales\n");
        return EXIT_FAILURE;
    }
    compileLocales(folder);
    // Before any case starts and with no other thread: the cases look for their locales
    // there first, then in the system's locale folder (never in its archive).
    setenv("LOCPATH", folder.c_str(), 1);
    int failed = 0;
    for (const Case& session : cases) {
        std::fflush(stdout); // what was said so far comes before what the case says
        char* argv[] = {program, const_cast<char*>(session.name), nullptr};
        const int status = run("/proc/self/exe", argv);
        if (status == -1) {
            std::printf("FAIL %s: could not start the case\n", session.name);
            ++failed;
        } else if (!WIFEXITED(status) ||
                   (WEXITSTATUS(status) != EXIT_SUCCESS && WEXITSTATUS(status) != skipped)) {
            // The case said why, unless it ended by a signal.
            if (WIFSIGNALED(status))
                std::printf("FAIL %s: ended by signal %d\n", session.name, WTERMSIG(status));
            ++failed;
        }
    }
    std::filesystem::remove_all(folder);
    return failed == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 1)
        return startInEach(argv[0]);
    for (const Case& session : cases) {
        if (std::strcmp(argv[1], session.name) == 0)
            return startIn(session, argv[0]);
    }
    std::printf("usage: %s [CASE]\n", argv[0]);
    return EXIT_FAILURE;
}
