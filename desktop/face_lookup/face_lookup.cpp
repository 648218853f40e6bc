// The quiz's font lookup, a program of its own: the quiz starts it with exec for the
// characters that its own faces lack, so that the system's font configuration is read in a
// fresh process rather than in the quiz's, which has other threads and its own configuration.
//
// Usage: face-lookup FAMILY, with the characters on standard input as 32-bit code points in
// this machine's byte order. Writes to standard output the files of the installed faces that
// draw them for FAMILY, best first, as the system's configuration ranks them: for each
// character the first face in that ranking that has it, each file once. Each file's name is
// followed by a NUL and the answer by one more, so that an answer cut short is told from a
// whole one. Characters that no installed face has are left out.

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

// AddressSanitizer reserves terabytes of address space for its shadow at start, so the
// sanitizer build limits what the lookup holds instead: the sanitizer ends it past 128 MiB,
// which it checks ten times a second.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FACE_LOOKUP_SANITIZED
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define FACE_LOOKUP_SANITIZED
#endif
#ifdef FACE_LOOKUP_SANITIZED
extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=128";
}
#endif

namespace {

using CodePoint = std::uint32_t;
// Every character of Unicode once: more is not a question the quiz asks.
constexpr std::size_t longestQuestion = 0x110000 * sizeof(CodePoint);

void limitAddressSpace() {
#ifndef FACE_LOOKUP_SANITIZED
    // The system's configuration and the coverage of every face it lists take 12 MiB of
    // address space with Debian's own faces, some tens with a desktop's; a broken one (an
    // endless file, hundreds of thousands of aliases) would take all there is.
    constexpr rlim_t addressSpace = rlim_t{256} << 20;
    const rlimit limit{addressSpace, addressSpace};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
}

bool readAll(int from, std::string& into) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || into.size() + static_cast<std::size_t>(got) > longestQuestion)
            return false;
        if (got == 0)
            return true;
        into.append(buffer, static_cast<std::size_t>(got));
    }
}

bool writeAll(int to, const std::string& data) {
    for (std::size_t written = 0; written < data.size();) {
        const ssize_t now = ::write(to, data.data() + written, data.size() - written);
        if (now < 0 && errno != EINTR)
            return false;
        written += now > 0 ? static_cast<std::size_t>(now) : 0;
    }
    return true;
}

// The files, each followed by a NUL, that draw `wanted` for `family`.
std::string facesFor(FcConfig* system, const char* family, FcCharSet* wanted) {
    // The ranking for the family alone is the one a match for each character would give:
    // fontconfig weighs the characters before the family, so for each character its match
    // is the first face of this ranking that has it.
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(system, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    const FcFontSet* ranked = FcFontSort(system, pattern, FcFalse, nullptr, &result);
    std::string files;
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
    return files;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2)
        return EXIT_FAILURE;
    // Ended with the quiz, whatever happens to it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    limitAddressSpace();
    std::string question;
    if (!readAll(STDIN_FILENO, question) || question.size() % sizeof(CodePoint) != 0)
        return EXIT_FAILURE;
    FcCharSet* wanted = FcCharSetCreate();
    for (std::size_t at = 0; at < question.size(); at += sizeof(CodePoint)) {
        CodePoint character = 0;
        question.copy(reinterpret_cast<char*>(&character), sizeof character, at);
        FcCharSetAddChar(wanted, character);
    }
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (!system)
        return EXIT_FAILURE;
    const bool answered = writeAll(STDOUT_FILENO, facesFor(system, argv[1], wanted) + '\0');
    // The quiz has its answer once both ends of its connection are closed. Then the process
    // ends at once, freeing nothing and running no exit handlers (in the sanitizer build,
    // LeakSanitizer's check, which would take seconds over what fontconfig holds).
    ::close(STDOUT_FILENO);
    ::close(STDIN_FILENO);
    ::_exit(answered ? EXIT_SUCCESS : EXIT_FAILURE);
}
