// Where results and messages go: results to the chosen descriptor, problems
// to standard error, both after the screen's last bytes are out. A result or
// a text that cannot be written is a failure that the caller turns into
// status 4.
#pragma once

#include <cstddef>
#include <string>

#include "cli/Arguments.h"
#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

// True when `descriptor` is open, so results can be written to it.
bool IsOpenDescriptor(int descriptor);

// True when `descriptor` was opened for writing; else false, with the
// problem in `problem`. Checked before a dialog, so that nobody answers a
// question whose answer cannot be delivered.
bool IsWritableDescriptor(int descriptor, std::string& problem);

// Writes `result` and a line feed to `descriptor`, which stands for
// `--output-fd N` (TerminalRouting's original of N). On a terminal the result
// is written in the inert form of shown text (SafeText.h), since a key from a
// file may hold control sequences; to a pipe or a file exactly as given, as
// UTF-8. Returns false after reporting "cannot write the result to descriptor
// N: REASON" as a problem line of `subcommand`.
bool WriteResult(int descriptor, int shownNumber, const Kestrum::CUnicodeString& result, TSubcommand subcommand);

// The same for a result of several lines (the keys a checklist chose), each
// followed by a line feed, in one write; no lines write nothing at all.
bool WriteResultLines(int descriptor, int shownNumber, const Kestrum::CArray<Kestrum::CUnicodeString>& lines,
    TSubcommand subcommand);

// Writes `bytes` (UTF-8) to `descriptor` as they are, with nothing added, as
// whiptail and dialog write their results; on a terminal in the inert form of
// shown text. Returns false after reporting the problem as WriteResult does.
bool WriteResultBytes(int descriptor, int shownNumber, const std::string& bytes, TSubcommand subcommand);

// Lines of bytes written as a result, each followed by a line feed, in
// writes of a few tens of KiB as they come (a filter's output may be most of
// its input): as given to a pipe or a file, in the inert form of shown text
// (SafeText.h) to a terminal. The lines are UTF-8, as the filter's store
// holds them; in a locale whose set is not UTF-8 they are written in that
// set, in which they were read (LocaleCharset.h).
class CResultLineWriter {
public:
    CResultLineWriter(int descriptor, int shownNumber, TSubcommand subcommand);
    void Add(const char* bytes, std::size_t length);
    // Writes what is left; false after reporting the first write that failed.
    bool Finish();

private:
    void flush();

    int descriptor;
    int shownNumber;
    TSubcommand subcommand;
    bool toTerminal;
    int error = 0;
    std::string pending;
};

// Writes a help text or the version to standard output and flushes it.
// Returns false after reporting `problemTemplate` (English, marked N_(), {1}
// for the system's reason) in the user's language.
bool WriteProgramText(const std::string& text, const char* problemTemplate);

// Writes `line` (see ProblemLines.h) and a line feed to standard error, after
// flushing standard output. If standard error cannot be written either,
// there is no one left to tell.
void ReportProblem(const std::string& line);

} // namespace Command
} // namespace Torvane
