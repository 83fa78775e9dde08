// `torvane filter`: lines from standard input or a file, narrowed as the user
// types (Torvane/FilterList.h), or, with --filter, matched without a screen.

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cli/DialogOutcome.h"
#include "cli/ExitStatus.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"
#include "Kestrum/Message.h"
#include "cli/Results.h"
#include "commands/CommandSupport.h"
#include "commands/Commands.h"
#include "commands/PlainDialogs.h"
#include "sources/KeptBytes.h"
#include "sources/LineInput.h"
#include "sources/LocaleCharset.h"
#include "sources/SafeText.h"
#include "terminal/ScreenOutput.h"
#include "terminal/TerminalGuard.h"
#include "sources/FileContents.h"
#include "terminal/FullScreenSession.h"
#include "terminal/KeyReadModes.h"
#include "Torvane/FilterList.h"
#include "Torvane/FilterSearch.h"
#include "Torvane/LineStore.h"

namespace Torvane {
namespace Command {

using ConsoleTools::CLineBytes;
using ConsoleTools::CLineStore;

namespace {

// Where the lines come from: --items FILE, "-" or nothing for standard input.
class CLinesInput {
public:
    // Opens the file at once, so RunFilter can report a failure before any terminal is touched.
    // errno is saved here because later calls may change it. Only a successful open sets owned,
    // which keeps the destructor from closing standard input or -1.
    explicit CLinesInput(const std::string& path) : path(path)
    {
        if (!path.empty() && path != "-") {
            descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            error = descriptor < 0 ? errno : 0;
            owned = descriptor >= 0;
        }
    }
    ~CLinesInput()
    {
        if (owned) {
            close(descriptor);
        }
    }
    // A copy would close the same descriptor a second time, perhaps after its number had been
    // given to another file.
    CLinesInput(const CLinesInput&) = delete;
    CLinesInput& operator=(const CLinesInput&) = delete;

    bool FromStandardInput() const { return path.empty() || path == "-"; }
    int Error() const { return error; }
    // The descriptor to read, once the terminal is taken (standard input may have moved).
    int Descriptor(const CCommandContext& context) const
    {
        return FromStandardInput() ? context.Terminal.Original(STDIN_FILENO) : descriptor;
    }
    // The name for error lines; standard input has no path, so it goes by "-".
    const char* ShownPath() const { return FromStandardInput() ? "-" : path.c_str(); }

private:
    std::string path;
    // Stays -1 for standard input, whose descriptor is looked up on each call of Descriptor.
    int descriptor = -1;
    int error = 0;
    bool owned = false;
};

// Reports the failed read and gives the status to return, so callers can end with a single return.
int readProblem(const CLinesInput& input, int error)
{
    ReportProblem(ProblemLine(TSubcommand::None, DescribeReadError(input.ShownPath(), error)));
    return ES_FileError;
}

// --filter: every matching line, ranked or in order, where results go.
int filterWithoutScreen(CCommandContext& context, const CLinesInput& input)
{
    const CArguments& arguments = context.Arguments;
    // With --read0 a record ends at a zero byte, so a line feed can be part of a line.
    CLineStore lines(arguments.Read0 ? '\0' : '\n');
    // No keys to look for between reads: reads of a block at a time.
    ConsoleTools::CDescriptorLineFeed feed(input.Descriptor(context), CLineStore::BlockSize, LocaleCharset());
    if (ConsoleTools::FeedAll(feed, lines) == ConsoleTools::LS_Failed) {
        return readProblem(input, feed.Error());
    }
    ConsoleTools::CFilterSearch search(lines, !arguments.NoSort);
    // Said before the query is set and the search runs, because the loop below asks for the line
    // of each rank, not just for a screenful of them.
    search.WillRankEveryMatch();
    search.SetQuery(ConsoleTools::CFilterQuery(DecodedArgument(arguments.FilterQuery), arguments.Exact));
    // The store is complete and no key waits for an answer, so one step is given the count of all
    // lines.
    search.Step(lines.Count());
    const int named = arguments.OutputDescriptor;
    CResultLineWriter writer(context.Terminal.Original(named), named, TSubcommand::Filter);
    const std::int64_t matches = search.MatchCount();
    for (std::int64_t rank = 0; rank < matches; ++rank) {
        // Two numberings meet here: a rank is a place among the matches, and MatchLine turns it
        // into a line number of the store.
        const CLineBytes line = lines.Line(search.MatchLine(rank));
        writer.Add(line.Data, line.Length);
    }
    // A failed write outweighs the matches: the status must not say done when the output is
    // incomplete.
    if (!writer.Finish()) {
        return ES_Failed;
    }
    return matches > 0 ? ES_Done : ES_Declined;
}

// Writes the chosen lines in the order of the array. Its entries are line numbers of the store,
// not ranks, so callers convert with MatchLine first.
int writeChosen(const CCommandContext& context, const CLineStore& lines, const Kestrum::CArray<std::int64_t>& chosen)
{
    const int named = context.Arguments.OutputDescriptor;
    CResultLineWriter writer(context.Terminal.Original(named), named, TSubcommand::Filter);
    for (int i = 0; i < chosen.Size(); ++i) {
        const CLineBytes line = lines.Line(chosen[i]);
        writer.Add(line.Data, line.Length);
    }
    return writer.Finish() ? ES_Done : ES_Failed;
}

using Kestrum::CUnicodeString;

// The most matches a plain filter prints for one query.
constexpr std::int64_t LongestPlainList = 100;

// Prints the numbered matches of `search`, at most LongestPlainList of them.
std::int64_t printPlainMatches(ConsoleTools::CFilterSearch& search, const CLineStore& lines)
{
    // With 250 matches this prints 1) to 100), then says 150 more, and returns 100. The caller
    // uses the returned count as the highest number the user may choose.
    const std::int64_t matches = search.MatchCount();
    const std::int64_t shown = matches < LongestPlainList ? matches : LongestPlainList;
    for (std::int64_t rank = 0; rank < shown; ++rank) {
        const CLineBytes line = lines.Line(search.MatchLine(rank));
        WritePlain(DecodedArgument(std::to_string(rank + 1)) + L") "
            + DecodeSafeUtf8Text(line.Data, static_cast<int>(line.Length)) + L"\n");
    }
    if (matches == 0) {
        WritePlain(Kestrum::CMessage(L"MSG_TORVANE_NO_MATCH").UnicodeStr() + L"\n");
    } else if (matches > shown) {
        WritePlain(DialogText(Filled(_("{1} more: type a longer query"), {std::to_string(matches - shown)})) + L"\n");
    }
    return shown;
}

// On a plain terminal: the lines read to their end, then a query typed on a
// line of its own, the numbered matches, and a number (or numbers with
// --multi) to choose; any other answer is the next query.
int filterPlain(CCommandContext& context, const CLinesInput& input)
{
    // Reads all the lines before taking the terminal, because from then on STDIN_FILENO gives the
    // user's answers. Each round then searches the whole store anew for the current query.
    const CArguments& arguments = context.Arguments;
    CLineStore lines(arguments.Read0 ? '\0' : '\n');
    ConsoleTools::CDescriptorLineFeed feed(input.Descriptor(context), CLineStore::BlockSize, LocaleCharset());
    if (ConsoleTools::FeedAll(feed, lines) == ConsoleTools::LS_Failed) {
        return readProblem(input, feed.Error());
    }
    if (!TakeDialogTerminal(context, TSubcommand::Filter)) {
        return ES_Failed;
    }
    SilenceTerminalGuard();
    ConsoleTools::CFilterSearch search(lines, !arguments.NoSort);
    std::string query = arguments.Query;
    // True when query already holds the text to search for, so the round skips the prompt. A query
    // given on the command line starts that way.
    bool asked = !query.empty();
    const CUnicodeString prompt = arguments.HasPrompt ? SafeArgument(arguments.Prompt) : DialogText(_("Query")) + L": ";
    if (!arguments.Caption.empty()) {
        WritePlain(SafeArgument(arguments.Caption) + L"\n");
    }
    for (;;) {
        if (!asked) {
            WritePlain(prompt);
            FlushScreen();
            const CLineRead read = ReadLine(STDIN_FILENO, LongestPlainAnswer);
            if (read.Ended || read.Error != 0) {
                WritePlain(L"\n");
                return DialogExitStatus(TSubcommand::Filter, ConsoleTools::DS_InputEnded);
            }
            query = EncodeKeepingBytes(read.Line);
        }
        asked = false;
        search.SetQuery(ConsoleTools::CFilterQuery(DecodedArgument(query), arguments.Exact));
        search.Step(lines.Count());
        // --exit-0 and --select-1 act only while the query equals the one from the command line.
        // If none was given, that is the empty query, so an empty first answer can trigger them.
        if (arguments.ExitZero && search.MatchCount() == 0 && query == arguments.Query) {
            return ES_Declined;
        }
        if (arguments.SelectOne && search.MatchCount() == 1 && query == arguments.Query) {
            Kestrum::CArray<std::int64_t> only;
            only.Add(search.MatchLine(0));
            return writeChosen(context, lines, only);
        }
        const std::int64_t shown = printPlainMatches(search, lines);
        // With no matches there is nothing to number; asked is false by now, so the next round
        // prompts for a query.
        if (shown == 0) {
            continue;
        }
        WritePlain(DialogText(arguments.Multi ? _("Numbers, or a new query") : _("Number, or a new query")) + L": ");
        FlushScreen();
        const CLineRead read = ReadLine(STDIN_FILENO, LongestPlainAnswer);
        if (read.Ended || read.Error != 0) {
            WritePlain(L"\n");
            return DialogExitStatus(TSubcommand::Filter, ConsoleTools::DS_InputEnded);
        }
        const std::string answer = EncodeKeepingBytes(read.Line);
        Kestrum::CArray<int> numbers;
        // A blank answer is kept from being read as a choice and becomes an empty query. Without
        // --multi, exactly one number counts: "2" picks the second match, while "1 2" is searched
        // for as text.
        if (answer.find_first_not_of(" \t") != std::string::npos
            && ParsePlainNumbers(answer, static_cast<int>(shown), numbers) && (arguments.Multi || numbers.Size() == 1)) {
            Kestrum::CArray<std::int64_t> chosen;
            for (int i = 0; i < numbers.Size(); ++i) {
                // Shown numbers start at 1 and ranks at 0, so answer 3 takes rank 2. The search
                // still holds the query whose matches were printed, which keeps the numbers valid.
                chosen.Add(search.MatchLine(numbers[i] - 1));
            }
            return writeChosen(context, lines, chosen);
        }
        // The answer was not a choice, so it becomes the query and the next round goes straight to
        // the search.
        query = answer;
        asked = true;
    }
}

// The cores this process may run on (taskset counts), up to 8: a key's
// search over a million lines then takes its share of the time.
int searchThreads()
{
    constexpr int MostThreads = 8;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The call fails where the system has more cores than cpu_set_t can hold; one thread is the
    // fallback then.
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) {
        return 1;
    }
    // 16 allowed cores give 8 threads, 2 give 2, and the result is never below 1.
    return std::max(1, std::min(MostThreads, CPU_COUNT(&cores)));
}

// The dialog, reading the lines while the user types.
int filterOnScreen(CCommandContext& context, const CLinesInput& input)
{
    const CArguments& arguments = context.Arguments;
    // Taken before the feed is built: the keys need the terminal, and Descriptor then asks for the
    // original standard input, where the script's lines still arrive.
    if (!TakeDialogTerminal(context, TSubcommand::Filter)) {
        return ES_Failed;
    }
    CLineStore lines(arguments.Read0 ? '\0' : '\n');
    ConsoleTools::CDescriptorLineFeed feed(
        input.Descriptor(context), ConsoleTools::CDescriptorLineFeed::DefaultReadSize, LocaleCharset());
    ConsoleTools::CFilterListOptions options;
    if (arguments.HasPrompt) {
        options.Prompt = SafeArgument(arguments.Prompt);
    }
    options.Query = DecodedArgument(arguments.Query);
    options.Multi = arguments.Multi;
    options.NoSort = arguments.NoSort;
    options.Exact = arguments.Exact;
    options.SelectOne = arguments.SelectOne;
    options.ExitZero = arguments.ExitZero;
    // The options hold only a pointer, so the feed must live until ShowFilterList returns. It also
    // keeps the read error checked after the dialog.
    options.Feed = &feed;
    options.EscapeDelayMilliseconds = context.EscapeDelayMilliseconds;
    options.SearchThreads = searchThreads();
    ConsoleTools::CFilterListResult chosen;
    {
        CFullScreenSession screen(context.UseAlternateScreen);
        // Declared after the screen, so it is undone before the screen is left.
        CKeyReadModes keyReads;
        chosen = ConsoleTools::ShowFilterList(SafeArgument(arguments.Caption), lines, options);
    }
    // Checked before the dialog's status: after a failed read the list was incomplete, so even a
    // finished choice is dropped and the read error reported.
    if (feed.Error() != 0) {
        return readProblem(input, feed.Error());
    }
    const int status = DialogExitStatus(TSubcommand::Filter, chosen.Status);
    return status == ES_Done ? writeChosen(context, lines, chosen.Lines) : status;
}

} // namespace

// Checks run from the cheapest to the most intrusive: the file, then the kind of standard input,
// then the mode. Nothing touches the terminal until one of the modes starts.
int RunFilter(CCommandContext& context)
{
    const CArguments& arguments = context.Arguments;
    const CLinesInput input(arguments.ItemsPath);
    if (input.Error() != 0) {
        return readProblem(input, input.Error());
    }
    // A terminal on standard input would have to supply both the lines and the typing, so this is
    // a usage error.
    if (input.FromStandardInput() && isatty(STDIN_FILENO)) {
        ReportProblem(UsageErrorLine(TSubcommand::Filter, _("reads its lines from standard input or --items FILE, "
                                                            "not from the terminal")));
        return ES_UsageError;
    }
    // Comes before the plain check because --filter asks the user nothing and takes no terminal.
    if (arguments.HasFilter) {
        return filterWithoutScreen(context, input);
    }
    if (context.Plain) {
        return filterPlain(context, input);
    }
    return filterOnScreen(context, input);
}

} // namespace Command
} // namespace Torvane
