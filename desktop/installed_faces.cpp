#include "installed_faces.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <optional>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quiz::desktop {
namespace {

// Reading the system's configuration and ranking its faces takes a few milliseconds; a
// broken one (an endless file, hundreds of thousands of aliases) takes for ever.
constexpr int answerMilliseconds = 500;
// Far more than the file names of every face a desktop installs.
constexpr qsizetype longestAnswer = 1 << 20;
// The answer's length comes first, so that the quiz knows it has all of it without waiting
// for the helper to end: ending a copy of the quiz takes it some milliseconds.
using AnswerLength = std::uint32_t;

bool writeWhole(int to, const QByteArray& data) {
    for (qsizetype written = 0; written < data.size();) {
        const ssize_t now =
            ::write(to, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (now < 0 && errno != EINTR)
            return false;
        written += now > 0 ? now : 0;
    }
    return true;
}

// In the helper process: the answer's length, then each file's name followed by a NUL,
// written to `to`.
bool answer(int to, const QByteArray& family, const std::vector<char32_t>& characters) {
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (!system)
        return false;
    FcCharSet* wanted = FcCharSetCreate();
    for (const char32_t character : characters)
        FcCharSetAddChar(wanted, character);
    // The ranking for the family alone is the one a match for each character would give:
    // fontconfig weighs the characters before the family, so for each character its match
    // is the first face of this ranking that has it.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcConfigSubstitute(system, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    const FcFontSet* ranked = FcFontSort(system, pattern, FcFalse, nullptr, &result);
    QByteArray files;
    for (int i = 0; ranked && i < ranked->nfont && FcCharSetCount(wanted) > 0; ++i) {
        FcCharSet* covered = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetCharSet(ranked->fonts[i], FC_CHARSET, 0, &covered) != FcResultMatch ||
            FcPatternGetString(ranked->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcCharSetIntersectCount(wanted, covered) == 0)
            continue;
        FcCharSet* rest = FcCharSetSubtract(wanted, covered);
        FcCharSetDestroy(wanted);
        wanted = rest;
        files += reinterpret_cast<const char*>(file);
        files += '\0';
    }
    // The process ends at once: nothing of this is freed.
    const auto length = qToLittleEndian(static_cast<AnswerLength>(files.size()));
    return writeWhole(to,
                      QByteArray(reinterpret_cast<const char*>(&length), sizeof length) + files);
}

// The helper's whole answer, without its length; nothing when it takes longer than the
// helper is given, comes to more than any answer can be or breaks off.
std::optional<QByteArray> readAnswer(int from) {
    const QDeadlineTimer deadline(answerMilliseconds);
    QByteArray answer;
    char buffer[4096];
    for (;;) {
        if (answer.size() >= qsizetype(sizeof(AnswerLength))) {
            const auto length = qFromLittleEndian<AnswerLength>(answer.constData());
            if (length > longestAnswer)
                return std::nullopt;
            if (answer.size() == qsizetype(sizeof(AnswerLength) + length))
                return answer.sliced(sizeof(AnswerLength));
        }
        pollfd readable{from, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || answer.size() + got > qsizetype(sizeof(AnswerLength)) + longestAnswer)
            return std::nullopt;
        answer.append(buffer, got);
    }
}

void reapNow(pid_t helper) {
    while (::waitpid(helper, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The helper, which has answered, is reaped once it has ended, while the quiz goes on.
void reapWhenEnded(pid_t helper) {
    // glibc 2.36's <sys/pidfd.h> lacks C linkage for C++: the system call is made itself.
    const int ended =
        QCoreApplication::instance() ? static_cast<int>(::syscall(SYS_pidfd_open, helper, 0)) : -1;
    if (ended < 0) {
        reapNow(helper);
        return;
    }
    auto* notifier = new QSocketNotifier(ended, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, helper, ended] {
        ::waitpid(helper, nullptr, WNOHANG);
        notifier->setEnabled(false); // before its descriptor goes
        ::close(ended);
        notifier->deleteLater();
    });
}

} // namespace

QStringList installedFaceFilesFor(const QString& family, const std::vector<char32_t>& characters) {
    // The quiz runs on one thread, and the system's configuration may never finish loading
    // and grow without bound while it tries: it is read by a copy of the process made for
    // this question and given half a second. Then the copy is ended, whatever it holds goes
    // with it, and the characters stay boxes.
    static bool gaveUp = false;
    if (gaveUp || characters.empty())
        return {};
    const QByteArray familyName = family.toUtf8();
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return {};
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::close(ends[0]);
        // Ended with the quiz, whatever happens to it; says nothing of its own.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::_exit(answer(ends[1], familyName, characters) ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    ::close(ends[1]);
    const std::optional<QByteArray> files =
        helper > 0 ? readAnswer(ends[0]) : std::optional<QByteArray>();
    ::close(ends[0]);
    if (!files) {
        if (helper > 0) {
            ::kill(helper, SIGKILL);
            reapNow(helper);
        }
        gaveUp = true;
        return {};
    }
    reapWhenEnded(helper);
    QStringList names;
    for (const QByteArray& file : files->split('\0'))
        if (!file.isEmpty())
            names << QFile::decodeName(file);
    return names;
}

} // namespace quiz::desktop
