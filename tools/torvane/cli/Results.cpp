/*
 * Delivers results to a descriptor with plain write calls, and problems to standard error. Each
 * result writer asks whether the descriptor is a terminal: if so the text is made inert and put in
 * the locale's character set, otherwise its bytes are kept or only change character set. A failed
 * write becomes a problem line through ReportProblem and a false return. CResultLineWriter does
 * the same piecemeal, so its caller must end with Finish.
 */
#include "cli/Results.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "sources/KeptBytes.h"
#include "sources/LocaleCharset.h"
#include "sources/SafeText.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace Command {
namespace {

// Writes all of `bytes`; 0, or the errno of the write that failed.
int writeAll(int descriptor, const char* bytes, std::size_t length)
{
    // write may take only part of the bytes, so the loop goes on from where it stopped; a signal
    // that interrupts it before anything is written just means trying again.
    while (length > 0) {
        const ssize_t written = write(descriptor, bytes, length);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}

std::string resultWriteProblem(int number, const char* reason)
{
    return Filled(_("cannot write the result to descriptor {1}: {2}"), {std::to_string(number), reason});
}

} // namespace

bool IsOpenDescriptor(int descriptor)
{
    // F_GETFD changes nothing and needs no access right, so it serves as a pure test of whether
    // the descriptor exists.
    return fcntl(descriptor, F_GETFD) != -1;
}

bool IsWritableDescriptor(int descriptor, std::string& problem)
{
    const int flags = fcntl(descriptor, F_GETFL);
    // The access mode is a field of the flags, not a single bit, so it has to be masked out before
    // it is compared.
    if (flags != -1 && (flags & O_ACCMODE) == O_RDONLY) {
        problem = Filled(_("cannot write the result to descriptor {1}: it is open for reading only"),
            {std::to_string(descriptor)});
        return false;
    }
    return true;
}

bool WriteResult(int descriptor, int shownNumber, const Kestrum::CUnicodeString& result, TSubcommand subcommand)
{
    Kestrum::CArray<Kestrum::CUnicodeString> lines;
    lines.Add(result);
    return WriteResultLines(descriptor, shownNumber, lines, subcommand);
}

bool WriteResultBytes(int descriptor, int shownNumber, const std::string& bytes, TSubcommand subcommand)
{
    // write goes past stdio's buffer: without this flush, output still held in stdout could come
    // out after the result.
    std::fflush(stdout);
    std::string text = bytes;
    if (isatty(descriptor) != 0) {
        const Kestrum::CString safe(DecodeSafeText(bytes.data(), static_cast<int>(bytes.size())), Kestrum::CP_UTF8);
        text = InLocaleCharset(std::string(safe.Ptr(), static_cast<std::size_t>(safe.Length())));
    }
    const int error = writeAll(descriptor, text.data(), text.size());
    if (error != 0) {
        ReportProblem(ProblemLine(subcommand, resultWriteProblem(shownNumber, std::strerror(error))));
        return false;
    }
    return true;
}

bool WriteResultLines(int descriptor, int shownNumber, const Kestrum::CArray<Kestrum::CUnicodeString>& lines,
    TSubcommand subcommand)
{
    std::fflush(stdout);
    const bool toTerminal = isatty(descriptor) != 0;
    std::string text;
    for (int i = 0; i < lines.Size(); ++i) {
        if (toTerminal) {
            const Kestrum::CString shown(MakeSafeForTerminal(lines[i]), Kestrum::CP_UTF8);
            text += InLocaleCharset(std::string(shown.Ptr(), static_cast<std::size_t>(shown.Length())));
        } else {
            text += EncodeKeepingBytes(lines[i]);  // the bytes given or typed
        }
        text += "\n";
    }
    // With no lines `text` is empty, and writeAll returns 0 without calling write.
    const int error = writeAll(descriptor, text.data(), text.size());
    if (error != 0) {
        ReportProblem(ProblemLine(subcommand, resultWriteProblem(shownNumber, std::strerror(error))));
        return false;
    }
    return true;
}

// The terminal test is made once here and holds for all lines added later.
CResultLineWriter::CResultLineWriter(int descriptor, int shownNumber, TSubcommand subcommand)
    : descriptor(descriptor), shownNumber(shownNumber), subcommand(subcommand), toTerminal(isatty(descriptor) != 0)
{
    std::fflush(stdout);
}

void CResultLineWriter::Add(const char* bytes, std::size_t length)
{
    if (toTerminal) {
        pending += InLocaleCharset(
            Kestrum::CString(DecodeSafeUtf8Text(bytes, static_cast<int>(length)), Kestrum::CP_UTF8).Ptr());
    } else if (LocaleCharset() != nullptr) {
        pending += InLocaleCharset(std::string(bytes, length));  // the line in the set it was read in
    } else {
        pending.append(bytes, length);
    }
    pending += '\n';
    // The size is checked after a whole line is added, so a write ends on a line end and may
    // exceed this by nearly one line.
    constexpr std::size_t WriteSize = 64 * 1024;
    if (pending.size() >= WriteSize) {
        flush();
    }
}

void CResultLineWriter::flush()
{
    // The first error is kept and stops further writes, so Finish reports that one.
    if (error == 0 && !pending.empty()) {
        error = writeAll(descriptor, pending.data(), pending.size());
    }
    // Cleared even after a failure, so that lines still being added do not pile up in memory.
    pending.clear();
}

bool CResultLineWriter::Finish()
{
    // The last lines, short of WriteSize, go out only here; there is no destructor that would
    // write them.
    flush();
    if (error != 0) {
        ReportProblem(ProblemLine(subcommand, resultWriteProblem(shownNumber, std::strerror(error))));
        return false;
    }
    return true;
}

bool WriteProgramText(const std::string& text, const char* problemTemplate)
{
    std::fputs(InLocaleCharset(text).c_str(), stdout);
    // Both tests are needed: a write that failed inside fputs leaves the stream's error flag set,
    // even if the last flush succeeds.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) {
        return true;
    }
    // Saved before the calls below can change errno.
    const int error = errno;
    ReportProblem(ProblemLine(TSubcommand::None, Filled(_(problemTemplate), {std::strerror(error)})));
    return false;
}

void ReportProblem(const std::string& line)
{
    std::fflush(stdout);
    const std::string message = InLocaleCharset(line) + '\n';
    // The result is dropped on purpose, as reporting this failure would lead back here.
    static_cast<void>(writeAll(STDERR_FILENO, message.data(), message.size()));
}

} // namespace Command
} // namespace Torvane
