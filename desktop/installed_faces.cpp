#include "installed_faces.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ; // POSIX leaves its declaration to the program

namespace quiz::desktop {
namespace {

// Reading the system's configuration and ranking its faces takes a few milliseconds; a
// broken one (an endless file, hundreds of thousands of aliases) takes for ever.
constexpr int answerMilliseconds = 500;
// Far more than the file names of every face a desktop installs.
constexpr qsizetype longestAnswer = 1 << 20;

// The lookup program (desktop/face_lookup/), installed at this place relative to the quiz's
// own program; the build tree lays the programs out the same way.
QByteArray lookupProgram() {
    return QFile::encodeName(QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                                             QString::fromUtf8(FACE_LOOKUP_FROM_PROGRAM)));
}

struct Lookup {
    pid_t process;
    int connection; // the quiz's end: the characters go out and the answer comes back
};

void reapNow(pid_t process) {
    while (::waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Starts the lookup program for `family`, its input and output a socket whose other end is
// returned (a socket, so that a write to a lookup that has ended fails rather than raising
// SIGPIPE in the quiz), and its messages sent nowhere. The quiz's signal mask and ignored
// signals are not handed on.
std::optional<Lookup> startLookup(const QByteArray& family) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const QByteArray program = lookupProgram();
    char* const arguments[] = {const_cast<char*>(program.constData()),
                               const_cast<char*>(family.constData()), nullptr};
    pid_t process = -1;
    const int failed =
        ::posix_spawn(&process, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return std::nullopt;
    }
    return Lookup{process, ends[0]};
}

// Sends the characters and takes the lookup's whole answer, without its end mark (see
// desktop/face_lookup/face_lookup.cpp); nothing when that takes longer than the lookup is
// given, comes to more than any answer can be, or breaks off.
std::optional<QByteArray> ask(int connection, const QByteArray& question) {
    const QDeadlineTimer deadline(answerMilliseconds);
    qsizetype sent = 0;
    bool asked = false;
    QByteArray answer;
    char buffer[4096];
    for (;;) {
        if (!asked && sent == question.size()) {
            ::shutdown(connection, SHUT_WR); // the lookup reads to the end of its input
            asked = true;
        }
        pollfd ready{connection, static_cast<short>(POLLIN | (asked ? 0 : POLLOUT)), 0};
        const int events = ::poll(&ready, 1, static_cast<int>(deadline.remainingTime()));
        if (events < 0 && errno == EINTR)
            continue;
        if (events <= 0)
            return std::nullopt;
        if (!asked && (ready.revents & POLLOUT)) {
            const ssize_t now =
                ::send(connection, question.constData() + sent,
                       static_cast<size_t>(question.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (now < 0 && errno != EINTR && errno != EAGAIN)
                return std::nullopt;
            sent += now > 0 ? now : 0;
        }
        if (!(ready.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0 || answer.size() + got > longestAnswer + 1)
            return std::nullopt;
        if (got == 0) {
            // Each name ends with a NUL and the answer with one more.
            const bool whole =
                answer == QByteArrayView("\0", 1) || answer.endsWith(QByteArrayView("\0\0", 2));
            return whole ? std::optional(answer.chopped(1)) : std::nullopt;
        }
        answer.append(buffer, got);
    }
}

// The lookup, which has answered, is reaped once it has ended, while the quiz goes on.
void reapWhenEnded(pid_t lookup) {
    // glibc 2.36's <sys/pidfd.h> lacks C linkage for C++: the system call is made itself.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, lookup, 0));
    if (ended < 0) {
        reapNow(lookup);
        return;
    }
    auto* notifier = new QSocketNotifier(ended, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, lookup, ended] {
        ::waitpid(lookup, nullptr, WNOHANG);
        notifier->setEnabled(false); // before its descriptor goes
        ::close(ended);
        notifier->deleteLater();
    });
}

} // namespace

QStringList installedFaceFilesFor(const QString& family, const std::vector<char32_t>& characters) {
    // The system's configuration may never finish loading and grow without bound while it
    // tries, and reading it takes fontconfig's locks and allocations, which a process with
    // the toolkit's threads (its X reader, the accessibility bus) must not fork into: it is
    // read by a program of its own, started with exec, limited in memory and given half a
    // second. Past that, or when it fails, the program is ended and reaped, the characters
    // stay boxes, and the system's configuration is not asked again in this run: one that
    // failed once would fail again, and each try would hold the field for half a second.
    static bool gaveUp = false;
    if (gaveUp || characters.empty())
        return {};
    const std::optional<Lookup> lookup = startLookup(family.toUtf8());
    if (!lookup) {
        gaveUp = true;
        return {};
    }
    const std::optional<QByteArray> files =
        ask(lookup->connection,
            QByteArray(reinterpret_cast<const char*>(characters.data()),
                       static_cast<qsizetype>(characters.size() * sizeof(char32_t))));
    ::close(lookup->connection);
    if (!files) {
        ::kill(lookup->process, SIGKILL);
        reapNow(lookup->process);
        gaveUp = true;
        return {};
    }
    reapWhenEnded(lookup->process);
    QStringList names;
    for (const QByteArray& file : files->split('\0'))
        if (!file.isEmpty())
            names << QFile::decodeName(file);
    return names;
}

} // namespace quiz::desktop
