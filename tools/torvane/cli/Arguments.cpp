/*
 * Turns the words of the command line into a CParsedArguments, or into the first problem found in
 * them. The program's options are read first, then the command word, then that command's options
 * and operands; a table says which options a command has and whether they take a value. Checks
 * that need the whole line, such as the number of operands, come last. Failure is a state, not an
 * exception: fail clears IsValid, the reading loops stop on it, and the fields already filled stay
 * as they are.
 */
#include "cli/Arguments.h"

#include <climits>
#include <iterator>
#include <cstring>

#include "cli/NearestName.h"
#include "cli/ProblemLines.h"
#include "cli/Translated.h"

namespace Torvane {
namespace Command {
namespace {

// Seconds with at most three decimals ("2", "0.25"), as milliseconds.
bool parseSeconds(const std::string& text, int& milliseconds)
{
    const std::size_t point = text.find('.');
    // Without a point this is the whole text, since substr stops at the end. For ".5" it is empty,
    // which ParseWholeNumber refuses, so a digit must stand before the point.
    const std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Refuses "1.2345", which is finer than a thousandth, and "2.", a point with nothing after it.
    // A text with no point also has an empty fraction but may pass.
    if (fraction.size() > 3 || (point != std::string::npos && fraction.empty())) {
        return false;
    }
    long long seconds = 0;
    long long thousandths = 0;
    if (!ParseWholeNumber(whole, LongestTimeoutSeconds, seconds)) {
        return false;
    }
    // Padding on the right makes the digits count thousandths: "0.25" gives "250", so 250 ms, and
    // "2" gives "000", so 2000 ms.
    fraction.resize(3, '0');
    // The whole seconds may equal the limit only with a zero fraction; with any other the time
    // would pass it.
    if (!ParseWholeNumber(fraction, 999, thousandths) || (seconds == LongestTimeoutSeconds && thousandths > 0)) {
        return false;
    }
    // Written only on success, so a refused text leaves the caller's value as it was.
    milliseconds = static_cast<int>(seconds * 1000 + thousandths);
    return true;
}

// A size in bytes: a whole number, with K, M, G or T (either case) for
// KiB, MiB, GiB or TiB; at most LargestSpoolMax.
bool parseSize(const std::string& text, long long& bytes)
{
    static const char units[] = "KMGT";
    std::string digits = text;
    int shift = 0;
    if (!digits.empty()) {
        // Clearing bit 0x20 makes a lower-case ASCII letter upper case. A digit becomes a control
        // character ('5', 0x35, gives 0x15), which is not among the units.
        const char last = static_cast<char>(digits.back() & ~0x20);
        // strchr also finds the NUL that ends `units`. A final space turns into 0 above, and
        // without the test it would count as a fifth unit.
        if (const char* unit = last != '\0' ? std::strchr(units, last) : nullptr) {
            // The place in `units` gives the power of 1024: K shifts by 10, M by 20, G by 30, T by
            // 40. "2M" becomes 2 << 20, which is 2097152.
            shift = 10 * static_cast<int>(unit - units + 1);
            digits.pop_back();
        }
    }
    long long count = 0;
    // The limit is shifted down before the count is shifted up, so the result below can neither
    // pass LargestSpoolMax nor overflow. A unit alone, such as "K", leaves no digits and is
    // refused.
    if (!ParseWholeNumber(digits, LargestSpoolMax >> shift, count)) {
        return false;
    }
    bytes = count << shift;
    return true;
}

struct CCommandName {
    const char* Name;
    TSubcommand Subcommand;
};

// Read both ways: parseSubcommand finds the command for a word, SubcommandName the word for a
// command. Whiptail and Dialog have no row, so no word on the command line selects them.
constexpr CCommandName commandNames[] = {
    {"menu", TSubcommand::Menu},
    {"view", TSubcommand::View},
    {"input", TSubcommand::Input},
    {"pause", TSubcommand::Pause},
    {"demo", TSubcommand::Demo},
    {"yesno", TSubcommand::YesNo},
    {"checklist", TSubcommand::Checklist},
    {"gauge", TSubcommand::Gauge},
    {"message", TSubcommand::Message},
    {"info", TSubcommand::Info},
    {"form", TSubcommand::Form},
    {"write", TSubcommand::Write},
    {"spin", TSubcommand::Spin},
    {"table", TSubcommand::Table},
    {"file", TSubcommand::File},
    {"filter", TSubcommand::Filter},
};

// A flag stands alone; any other option takes a value.
enum class TOptionKind { Value, Flag };

// One option of one command; an option that several commands share has a row for each. A row only
// makes the name acceptable: what it does is a branch in applyFlag or applyOption, and a name
// without one would be taken and have no effect.
struct COptionName {
    TSubcommand Subcommand;
    const char* Name;
    TOptionKind Kind;
};

// The options of each command, besides the program's own.
constexpr COptionName commandOptions[] = {
    {TSubcommand::Menu, "--caption", TOptionKind::Value},
    {TSubcommand::Menu, "--default", TOptionKind::Value},
    {TSubcommand::Menu, "--items", TOptionKind::Value},
    {TSubcommand::Menu, "--timeout", TOptionKind::Value},
    {TSubcommand::Menu, "--keys", TOptionKind::Flag},
    {TSubcommand::Menu, "--no-keys", TOptionKind::Flag},
    {TSubcommand::View, "--caption", TOptionKind::Value},
    {TSubcommand::View, "--follow", TOptionKind::Flag},
    {TSubcommand::View, "--follow-name", TOptionKind::Flag},
    {TSubcommand::View, "--raw-colors", TOptionKind::Flag},
    {TSubcommand::View, "-R", TOptionKind::Flag},
    {TSubcommand::View, "--chop", TOptionKind::Flag},
    {TSubcommand::View, "-S", TOptionKind::Flag},
    {TSubcommand::View, "--spool-max", TOptionKind::Value},
    {TSubcommand::Input, "--max", TOptionKind::Value},
    {TSubcommand::Input, "--default", TOptionKind::Value},
    {TSubcommand::Input, "--password", TOptionKind::Flag},
    {TSubcommand::Input, "--password-stars", TOptionKind::Flag},
    {TSubcommand::Input, "--history", TOptionKind::Value},
    {TSubcommand::Input, "--history-size", TOptionKind::Value},
    {TSubcommand::Input, "--timeout", TOptionKind::Value},
    {TSubcommand::Pause, "--timeout", TOptionKind::Value},
    {TSubcommand::YesNo, "--default", TOptionKind::Value},
    {TSubcommand::YesNo, "--timeout", TOptionKind::Value},
    {TSubcommand::YesNo, "--yes-label", TOptionKind::Value},
    {TSubcommand::YesNo, "--no-label", TOptionKind::Value},
    {TSubcommand::Pause, "--prompt", TOptionKind::Value},
    {TSubcommand::Checklist, "--caption", TOptionKind::Value},
    {TSubcommand::Checklist, "--on", TOptionKind::Value},
    {TSubcommand::Checklist, "--radio", TOptionKind::Flag},
    {TSubcommand::Checklist, "--items", TOptionKind::Value},
    {TSubcommand::Checklist, "--timeout", TOptionKind::Value},
    {TSubcommand::Checklist, "--keys", TOptionKind::Flag},
    {TSubcommand::Checklist, "--no-keys", TOptionKind::Flag},
    {TSubcommand::Message, "--button", TOptionKind::Value},
    {TSubcommand::Message, "--timeout", TOptionKind::Value},
    {TSubcommand::Form, "--caption", TOptionKind::Value},
    {TSubcommand::Form, "--field", TOptionKind::Value},
    {TSubcommand::Form, "--password-field", TOptionKind::Value},
    {TSubcommand::Form, "--required", TOptionKind::Value},
    {TSubcommand::Form, "--max", TOptionKind::Value},
    {TSubcommand::Form, "--timeout", TOptionKind::Value},
    {TSubcommand::Write, "--caption", TOptionKind::Value},
    {TSubcommand::Write, "--default", TOptionKind::Value},
    {TSubcommand::Write, "--max", TOptionKind::Value},
    {TSubcommand::Write, "--timeout", TOptionKind::Value},
    {TSubcommand::Spin, "--caption", TOptionKind::Value},
    {TSubcommand::Spin, "--show-output", TOptionKind::Flag},
    {TSubcommand::Spin, "--log", TOptionKind::Value},
    {TSubcommand::File, "--dirs", TOptionKind::Flag},
    {TSubcommand::File, "--all", TOptionKind::Flag},
    {TSubcommand::File, "--caption", TOptionKind::Value},
    {TSubcommand::File, "--timeout", TOptionKind::Value},
    {TSubcommand::Table, "--separator", TOptionKind::Value},
    {TSubcommand::Table, "--header", TOptionKind::Flag},
    {TSubcommand::Table, "--columns", TOptionKind::Value},
    {TSubcommand::Table, "--file", TOptionKind::Value},
    {TSubcommand::Table, "--timeout", TOptionKind::Value},
    {TSubcommand::Filter, "--caption", TOptionKind::Value},
    {TSubcommand::Filter, "--prompt", TOptionKind::Value},
    {TSubcommand::Filter, "--query", TOptionKind::Value},
    {TSubcommand::Filter, "--multi", TOptionKind::Flag},
    {TSubcommand::Filter, "--no-sort", TOptionKind::Flag},
    {TSubcommand::Filter, "--exact", TOptionKind::Flag},
    {TSubcommand::Filter, "--select-1", TOptionKind::Flag},
    {TSubcommand::Filter, "--exit-0", TOptionKind::Flag},
    {TSubcommand::Filter, "--items", TOptionKind::Value},
    {TSubcommand::Filter, "--filter", TOptionKind::Value},
    {TSubcommand::Filter, "--read0", TOptionKind::Flag},
};

// --title is another name for --caption, in every command that has one.
constexpr const char* CaptionOption = "--caption";
constexpr const char* TitleOption = "--title";

// The program's own options, for the hint of an unknown option.
constexpr const char* programOptionNames[] = {
    "--help", "--version", "--output-fd", "--stdout", "--no-alternate-screen", "--no-color", "--theme", "--plain", "--no-mouse"};

// Walks the words of the command line, splitting "--name=value".
class CArgumentReader {
public:
    // Keeps a reference, so the words must outlive the reader.
    explicit CArgumentReader(const std::vector<std::string>& words) : words(words) {}

    bool AtEnd() const { return next >= words.size(); }
    // Neither Peek nor Take checks the range; callers ask AtEnd first.
    const std::string& Peek() const { return words[next]; }
    std::string Take() { return words[next++]; }

    // Splits an option word into its name and an attached value.
    static bool SplitAttachedValue(const std::string& word, std::string& name, std::string& value)
    {
        const std::size_t equals = word.find('=');
        // Only words that begin with "--" are split, so "-R=x" stays one name. "--max=" gives an
        // empty value that still counts as attached. The split is at the first "=", so
        // "--field=City=Rome" gives the value "City=Rome", which addFormField splits again.
        if (word.compare(0, 2, "--") != 0 || equals == std::string::npos) {
            name = word;
            return false;
        }
        name = word.substr(0, equals);
        value = word.substr(equals + 1);
        return true;
    }

private:
    const std::vector<std::string>& words;
    std::size_t next = 0;
};

// One pass over the words: a reader that only moves forward and the result it fills. The reader is
// not rewound, so a parser serves for one Run.
class CParser {
public:
    explicit CParser(const std::vector<std::string>& words) : reader(words) {}

    CParsedArguments Run()
    {
        parseProgramOptions();
        // A request for help or the version ends the parse here, so in "--help nosuch" the second
        // word is not looked at.
        if (result.IsValid && !arguments().Help && !arguments().Version) {
            parseSubcommand();
        }
        return result;
    }

private:
    CArguments& arguments() { return result.Arguments; }
    const CArguments& arguments() const { return result.Arguments; }

    void fail(const std::string& problem)
    {
        // Only the first problem is kept; a later one is often just its consequence. The line is
        // built with the subcommand known at this moment, so a problem before the command word
        // names the program alone. The caller is not stopped: it runs on until something tests
        // IsValid.
        if (result.IsValid) {
            result.IsValid = false;
            result.Problem = UsageErrorLine(arguments().Subcommand, problem);
        }
    }

    // Reads an option's value, attached or as the next word.
    bool takeValue(const std::string& name, bool hasAttached, const std::string& attached, std::string& value)
    {
        // An attached value counts even when it is empty: "--caption=" sets an empty caption and
        // leaves the next word alone.
        if (hasAttached) {
            value = attached;
            return true;
        }
        if (reader.AtEnd()) {
            fail(Filled(_("option {1} needs a value"), {name}));
            return false;
        }
        // The next word is the value whatever it looks like: "--caption --keys" makes "--keys" the
        // caption.
        value = reader.Take();
        return true;
    }

    void takeOutputDescriptor(const std::string& name, bool hasAttached, const std::string& attached)
    {
        std::string value;
        long long descriptor = 0;
        if (takeValue(name, hasAttached, attached, value)) {
            // INT_MAX as the limit keeps the cast below exact. Whether the descriptor is open is
            // not asked here.
            if (ParseWholeNumber(value, INT_MAX, descriptor)) {
                arguments().OutputDescriptor = static_cast<int>(descriptor);
            } else {
                fail(Filled(_("--output-fd needs a descriptor number, not {1}"), {QuotedInProblem(value)}));
            }
        }
    }

    void parseProgramOptions()
    {
        // Stops at the first word without a leading "-" and leaves it for parseSubcommand; an
        // empty word stops it too and is then refused as an unknown command. "-" and "--" have no
        // special meaning before the command and count as unknown options.
        while (result.IsValid && !reader.AtEnd() && reader.Peek().compare(0, 1, "-") == 0) {
            std::string name;
            std::string value;
            const bool hasAttached = CArgumentReader::SplitAttachedValue(reader.Take(), name, value);
            if (name == "--help" || name == "-h") {
                arguments().Help = true;
                return;
            }
            if (name == "--version") {
                arguments().Version = true;
                return;
            }
            // False means only that the name is not a program option. One with a bad value gives
            // true after calling fail, and the loop then ends on IsValid.
            if (!takeProgramOption(name, hasAttached, value)) {
                failUnknownOption(name);
            }
        }
    }

    // The options of the program, accepted before the command and among its
    // own; false when `name` is none of them.
    bool takeProgramOption(const std::string& name, bool hasAttached, const std::string& attached)
    {
        if (name == "--output-fd") {
            takeOutputDescriptor(name, hasAttached, attached);
        } else if (name == "--theme") {
            if (takeValue(name, hasAttached, attached, arguments().Theme)) {
                // Marks that the option was given, which Theme alone cannot show when the value is
                // empty.
                arguments().HasTheme = true;
            }
        } else if (name == "--stdout" || name == "--no-alternate-screen" || name == "--no-color"
            || name == "--plain" || name == "--no-mouse") {
            if (hasAttached) {
                fail(Filled(_("option {1} takes no value"), {name}));
            } else if (name == "--stdout") {
                // The same field as --output-fd sets, so of the two options the later one wins.
                arguments().OutputDescriptor = 1;
            } else if (name == "--no-color") {
                arguments().NoColor = true;
            } else if (name == "--plain") {
                arguments().Plain = true;
            } else if (name == "--no-mouse") {
                arguments().NoMouse = true;
            } else {
                // Only --no-alternate-screen is left at this point. A flag added to the condition
                // above needs a branch of its own, or it would end up here.
                arguments().NoAlternateScreen = true;
            }
        } else {
            return false;
        }
        return true;
    }

    void parseSubcommand()
    {
        if (reader.AtEnd()) {
            fail(_("no command given"));
            return;
        }
        const std::string name = reader.Take();
        for (const CCommandName& command : commandNames) {
            if (name == command.Name) {
                arguments().Subcommand = command.Subcommand;
            }
        }
        // Relies on Subcommand being None until a row matches; no row in the table holds None.
        if (arguments().Subcommand == TSubcommand::None) {
            fail(Filled(_("unknown command {1}"), {QuotedInProblem(name)}));
            return;
        }
        std::vector<std::string> positional;
        parseSubcommandWords(positional);
        // The operands are checked after all options are in, because the checks use them: a menu
        // without pairs is right if --items was given. With --help they are skipped, so "menu
        // --help" needs no entries.
        if (result.IsValid && !arguments().Help) {
            checkPositional(positional);
        }
    }

    // "unknown option '--titel'; did you mean '--title'?"
    void failUnknownOption(const std::string& name)
    {
        std::vector<std::string> known(std::begin(programOptionNames), std::end(programOptionNames));
        for (const COptionName& option : commandOptions) {
            // Only options that would be accepted at this point are suggested: the program's own
            // and, once the command is known, that command's.
            if (option.Subcommand == arguments().Subcommand && arguments().Subcommand != TSubcommand::None) {
                known.push_back(option.Name);
                // --title has no table row, so it is added beside --caption. The std::string makes
                // this a comparison of text; two plain char pointers would be compared as
                // addresses.
                if (option.Name == std::string(CaptionOption)) {
                    known.push_back(TitleOption);
                }
            }
        }
        // An empty answer gives the message without a suggestion.
        const std::string nearest = NearestName(name, known);
        fail(nearest.empty() ? Filled(_("unknown option {1}"), {QuotedInProblem(name)})
                             : Filled(_("unknown option {1}; did you mean {2}?"),
                                 {QuotedInProblem(name), QuotedInProblem(nearest)}));
    }

    // The option `name` of the command, or null when it has none of that name.
    const COptionName* commandOption(const std::string& name) const
    {
        // The same name can stand under several commands, so both the command and the name must
        // match. The pointer leads into the constant table and stays valid after the call.
        for (const COptionName& option : commandOptions) {
            if (option.Subcommand == arguments().Subcommand && name == option.Name) {
                return &option;
            }
        }
        return nullptr;
    }

    // Sorts the words after the command: options are applied at once, in their order, and operands
    // are collected in `positional`. On help or a problem it returns early with `positional`
    // incomplete, which is why the caller tests for both before it checks the operands.
    void parseSubcommandWords(std::vector<std::string>& positional)
    {
        // Options end at the first operand, as with POSIX utilities, so that
        // a key or a text from data may begin with "-".
        bool optionsEnded = false;
        while (result.IsValid && !reader.AtEnd()) {
            const std::string word = reader.Take();
            // A lone "-" is an operand, and so is an empty word. After the first operand nothing
            // is an option any more: in "menu a -x" the word "-x" is the text of key "a".
            if (optionsEnded || word == "-" || word.compare(0, 1, "-") != 0) {
                positional.push_back(word);
                optionsEnded = true;
                continue;
            }
            // Only a "--" that itself ends the options is dropped; a later one is an operand.
            // "spin -- grep -- x" keeps "grep", "--" and "x".
            if (word == "--") {
                optionsEnded = true;
                continue;
            }
            std::string name;
            std::string attached;
            const bool hasAttached = CArgumentReader::SplitAttachedValue(word, name, attached);
            // Help wins over the words after it but not over a problem before it: "menu --help
            // --bogus" asks for help, "menu --bogus --help" is an error.
            if (name == "--help" || name == "-h") {
                arguments().Help = true;
                return;
            }
            // Program options are tried first, so a table row with the name of one would never be
            // reached.
            if (takeProgramOption(name, hasAttached, attached)) {
                continue;
            }
            // --title is looked up as --caption and so needs no rows. applyOption then gets the
            // row's name, while a missing value is still reported under the name as typed.
            const COptionName* option = commandOption(name == TitleOption ? CaptionOption : name);
            if (option == nullptr) {
                failUnknownOption(name);
                return;
            }
            if (option->Kind == TOptionKind::Flag) {
                if (hasAttached) {
                    fail(Filled(_("option {1} takes no value"), {name}));
                    return;
                }
                // Flags go on under the name as typed, so applyFlag must know both spellings where
                // there are two, such as -R and --raw-colors.
                applyFlag(name);
                continue;
            }
            std::string value;
            if (takeValue(name, hasAttached, attached, value)) {
                applyOption(option->Name, value);
            }
        }
    }

    // Flags only set fields, so repeating one changes nothing. Where two share a field the later
    // one wins: --password followed by --password-stars leaves Stars, and --keys followed by
    // --no-keys leaves ShowKeys false.
    void applyFlag(const std::string& name)
    {
        if (name == "--radio") {
            arguments().Radio = true;
        } else if (name == "--keys" || name == "--no-keys") {
            arguments().ShowKeys = name == "--keys";
        } else if (name == "--password") {
            arguments().Echo = TInputEcho::Nothing;
        } else if (name == "--password-stars") {
            arguments().Echo = TInputEcho::Stars;
        } else if (name == "--dirs") {
            arguments().ChooseDirectories = true;
        } else if (name == "--all") {
            arguments().ShowHidden = true;
        } else if (name == "--header") {
            arguments().HeaderRow = true;
        } else if (name == "--show-output") {
            arguments().ShowOutput = true;
        } else if (name == "--follow") {
            arguments().Follow = true;
        } else if (name == "--raw-colors" || name == "-R") {
            arguments().RawColors = true;
        } else if (name == "--chop" || name == "-S") {
            arguments().Chop = true;
        } else if (name == "--follow-name") {
            // --follow-name includes --follow, so it need not be given with it.
            arguments().Follow = true;
            arguments().FollowName = true;
        } else if (name == "--multi") {
            arguments().Multi = true;
        } else if (name == "--no-sort") {
            arguments().NoSort = true;
        } else if (name == "--exact") {
            arguments().Exact = true;
        } else if (name == "--select-1") {
            arguments().SelectOne = true;
        } else if (name == "--exit-0") {
            arguments().ExitZero = true;
        } else if (name == "--read0") {
            arguments().Read0 = true;
        }
    }

    // Stores one value under the row's name. --on, --required, --columns and the two field options
    // add to lists, so repeating them gathers values; the others overwrite, so the last one given
    // counts. A branch that calls fail may still store the value, so fields mean something only
    // while IsValid holds.
    void applyOption(const std::string& name, const std::string& value)
    {
        if (name == "--caption") {
            arguments().Caption = value;
        } else if (name == "--yes-label") {
            arguments().YesLabel = value;
        } else if (name == "--no-label") {
            arguments().NoLabel = value;
        } else if (name == "--prompt") {
            arguments().Prompt = value;
            arguments().HasPrompt = true;
        } else if (name == "--default") {
            applyDefault(value);
        } else if (name == "--items") {
            // An empty path has to be refused here, since checkMenuPairs reads an empty ItemsPath
            // as no --items given.
            if (value.empty()) {
                fail(_("--items needs a file name"));
            }
            arguments().ItemsPath = value;
        } else if (name == "--query") {
            arguments().Query = value;
        } else if (name == "--filter") {
            arguments().FilterQuery = value;
            // Keeps an empty query, as in "--filter=", apart from no --filter at all; HasPrompt
            // does the same for --prompt.
            arguments().HasFilter = true;
        } else if (name == "--on") {
            arguments().OnKeys.push_back(value);
        } else if (name == "--timeout") {
            if (parseSeconds(value, arguments().TimeoutMilliseconds)) {
                // Tested in milliseconds, so "0.000" means no timeout too, while "0.001" is a wait
                // of 1 ms.
                if (arguments().TimeoutMilliseconds == 0) {
                    arguments().TimeoutMilliseconds = -1;  // 0 is no timeout, as in dialog and whiptail
                }
            } else {
                fail(Filled(_("--timeout needs a number of seconds from 0 to {1}, with at most three decimals, not {2}"),
                    {std::to_string(LongestTimeoutSeconds), QuotedInProblem(value)}));
            }
        } else if (name == "--spool-max") {
            if (!parseSize(value, arguments().SpoolMaxBytes)) {
                fail(Filled(_("--spool-max needs a size in bytes, with K, M, G or T for KiB, MiB, GiB or TiB (0 for "
                              "no limit), not {1}"),
                    {QuotedInProblem(value)}));
            }
        } else if (name == "--separator") {
            // Quoted in a shell, \t usually arrives as two characters, a backslash and a t; a real
            // tab is taken as well.
            if (value == "\\t" || value == "\t") {
                arguments().Separator = '\t';
            } else if (value.size() == 1 && value != "\"" && value != "\n" && value != "\r") {
                arguments().Separator = value[0];
            } else {
                fail(Filled(_("--separator needs one character (or \\t for a tab), not {1}"), {QuotedInProblem(value)}));
            }
        } else if (name == "--columns") {
            std::size_t start = 0;
            // Splits at each comma and keeps empty parts: "a,,b" gives "a", "" and "b", and "a,"
            // gives "a" and "". For the last part `comma` is npos, and the length npos - start
            // still reaches the end of the text.
            for (std::size_t comma = value.find(','); ; comma = value.find(',', start)) {
                arguments().ColumnNames.push_back(value.substr(start, comma - start));
                if (comma == std::string::npos) {
                    break;
                }
                start = comma + 1;
            }
        } else if (name == "--file") {
            if (value.empty()) {
                fail(_("--file needs a file name"));
            }
            arguments().TablePath = value;
        } else if (name == "--log") {
            if (value.empty()) {
                fail(_("--log needs a file name"));
            }
            arguments().LogPath = value;
        } else if (name == "--button") {
            arguments().ButtonLabel = value;
        } else if (name == "--field" || name == "--password-field") {
            // Both kinds of field go into one list, which keeps the order they were given in.
            addFormField(value, name == "--password-field");
        } else if (name == "--required") {
            // Only noted here: the field may come after its --required, so checkFormFields matches
            // the labels once all options are read.
            arguments().RequiredLabels.push_back(value);
        } else if (name == "--history") {
            // An empty HistoryPath stands for no history in checkPositional, so an empty name
            // cannot be let through.
            if (value.empty()) {
                fail(_("--history needs a file name"));
            }
            arguments().HistoryPath = value;
        } else if (name == "--history-size") {
            long long lines = 0;
            // ParseWholeNumber has no lower limit but 0, so the lower bound of 1 is tested here;
            // --max does the same.
            if (ParseWholeNumber(value, LargestHistorySize, lines) && lines > 0) {
                arguments().HistorySize = static_cast<int>(lines);
            } else {
                fail(Filled(_("--history-size needs a number of lines from 1 to {1}, not {2}"),
                    {std::to_string(LargestHistorySize), QuotedInProblem(value)}));
            }
        } else if (name == "--max") {
            long long characters = 0;
            if (ParseWholeNumber(value, LargestInputLine, characters) && characters > 0) {
                arguments().MaxCharacters = static_cast<int>(characters);
                // Tells a maximum from the command line from the field's initial value, even if
                // the numbers are equal.
                arguments().MaxGiven = true;
            } else {
                fail(Filled(_("--max needs a number of characters from 1 to {1}, not {2}"),
                    {std::to_string(LargestInputLine), QuotedInProblem(value)}));
            }
        }
    }

    // LABEL=DEFAULT splits at the first "="; a password field has no default,
    // so its label is taken whole.
    void addFormField(const std::string& value, bool password)
    {
        CFormFieldArgument field;
        // For a password field npos stands for "no '=' found", so "A=B" is its whole label. With
        // --field, "A=B=C" gives the label "A" and the default "B=C".
        const std::size_t equals = password ? std::string::npos : value.find('=');
        field.Label = value.substr(0, equals);
        field.Default = equals == std::string::npos ? "" : value.substr(equals + 1);
        field.Password = password;
        arguments().FormFields.push_back(field);
    }

    // --default means the entry of a menu, the answer of a question, the text of an input.
    void applyDefault(const std::string& value)
    {
        // The command is already known, since --default is accepted only after the command word.
        // The last branch serves the menu, the one other command with --default in the table; a
        // command that gains the option lands there unless it gets a case of its own.
        switch (arguments().Subcommand) {
        case TSubcommand::YesNo:
            if (value == "yes" || value == "no") {
                arguments().DefaultAnswer = value == "yes" ? TAnswer::Yes : TAnswer::No;
            } else {
                fail(Filled(_("--default needs yes or no, not {1}"), {QuotedInProblem(value)}));
            }
            break;
        case TSubcommand::Input:
        case TSubcommand::Write:
            arguments().DefaultText = value;
            break;
        default:
            arguments().DefaultKey = value;
            break;
        }
    }

    // Checks the operands against the command and moves them into its fields. It runs once, after
    // all words are read without a problem, so it can rely on every option whatever its place on
    // the line.
    void checkPositional(const std::vector<std::string>& positional)
    {
        switch (arguments().Subcommand) {
        case TSubcommand::Menu:
            checkMenuPairs(positional);
            break;
        case TSubcommand::View:
            for (const std::string& path : positional) {
                // An empty word is treated like "-": either passes alone and is refused among
                // several. The loop need not stop at the first, because fail keeps only one
                // problem.
                if (positional.size() > 1 && (path == "-" || path.empty())) {
                    fail(_("'-' (standard input) is shown alone, not among other files"));
                }
            }
            if (!positional.empty()) {
                // ViewPath repeats the first of ViewPaths. Without operands both keep their
                // initial values.
                arguments().ViewPath = positional[0];
                arguments().ViewPaths = positional;
            }
            // The size is tested first: with no operand the condition is already true and
            // positional[0] is not read.
            if (arguments().FollowName && (positional.size() != 1 || positional[0] == "-")) {
                fail(_("--follow-name follows one file by its name: give that FILE alone"));
            }
            break;
        case TSubcommand::Checklist:
            checkMenuPairs(positional);
            break;
        case TSubcommand::Input:
            // Tested here and not as the options are read, because --history may come before or
            // after --password.
            if (!arguments().HistoryPath.empty() && arguments().Echo != TInputEcho::Text) {
                fail(_("--history would keep a password in a file: leave it out with --password and --password-stars"));
                break;
            }
            // From here an input's PROMPT is counted and stored in Text like the TEXT of the
            // commands below.
            [[fallthrough]];
        case TSubcommand::Pause:
        case TSubcommand::YesNo:
        case TSubcommand::Gauge:
            // The count must be exact, so a text of several words left unquoted is reported
            // instead of losing all but its first word.
            if (positional.size() != 1) {
                fail(Filled(arguments().Subcommand == TSubcommand::Input ? _("needs one PROMPT, got {1} arguments")
                                                                         : _("needs one TEXT, got {1} arguments"),
                    {std::to_string(positional.size())}));
            } else {
                arguments().Text = positional[0];
            }
            break;
        case TSubcommand::Message:
        case TSubcommand::Info:
            // Options end at TEXT, so "message Done --timeout 5" counts three arguments; hence the
            // hint about order in the problem.
            if (positional.size() != 1) {
                fail(positional.empty()
                        ? std::string(_("needs one TEXT"))
                        : Filled(_("takes one TEXT, got {1} arguments (options go before TEXT)"),
                            {std::to_string(positional.size())}));
            } else {
                arguments().Text = positional[0];
            }
            break;
        case TSubcommand::Form:
            checkFormFields(positional);
            break;
        case TSubcommand::File:
            if (positional.size() > 1) {
                fail(Filled(_("takes one DIR, got {1} arguments (options go before DIR)"), {std::to_string(positional.size())}));
            } else if (!positional.empty()) {
                arguments().StartDirectory = positional[0];
            }
            break;
        case TSubcommand::Table:
            if (!positional.empty()) {
                fail(Filled(_("takes no arguments, got {1}: read a file with --file FILE"), {QuotedInProblem(positional[0])}));
            }
            break;
        case TSubcommand::Spin:
            if (positional.empty()) {
                fail(_("needs a COMMAND to run, after '--'"));
            }
            // The words stay separate, so an argument with spaces remains one. "spin make -j4"
            // gives "make" and "-j4" even without "--", because "make" already ended the options.
            arguments().CommandWords = positional;
            break;
        case TSubcommand::Write:
            if (!positional.empty()) {
                fail(Filled(_("takes no arguments, got {1}: the caption is --caption TEXT"), {QuotedInProblem(positional[0])}));
            }
            break;
        case TSubcommand::Demo:
        case TSubcommand::Filter:
            if (!positional.empty()) {
                fail(_("takes no arguments"));
            }
            break;
        case TSubcommand::Whiptail:  // never parsed here
        case TSubcommand::Dialog:
        case TSubcommand::None:
            break;
        }
    }

    void checkFormFields(const std::vector<std::string>& positional)
    {
        if (!positional.empty()) {
            fail(Filled(_("takes no arguments, got {1}: give each field with --field LABEL"), {QuotedInProblem(positional[0])}));
            return;
        }
        if (arguments().FormFields.empty()) {
            fail(_("no fields: give at least one --field LABEL[=DEFAULT] or --password-field LABEL"));
            return;
        }
        for (const std::string& label : arguments().RequiredLabels) {
            bool found = false;
            for (const CFormFieldArgument& field : arguments().FormFields) {
                // Labels must match exactly, and for --field "City=Rome" the label is "City". If
                // two fields share a label, one match is enough.
                found = found || field.Label == label;
            }
            if (!found) {
                fail(Filled(_("--required {1} names no field"), {QuotedInProblem(label)}));
                return;
            }
        }
    }

    void checkMenuPairs(const std::vector<std::string>& positional)
    {
        // An odd count leaves the last word as a key without its text. Zero is even, so back() is
        // reached only with at least one word.
        if (positional.size() % 2 != 0) {
            fail(Filled(_("key {1} has no TEXT"), {QuotedInProblem(positional.back())}));
            return;
        }
        // Pairs and --items may be given together; only having neither is refused.
        if (positional.empty() && arguments().ItemsPath.empty()) {
            fail(_("no entries: give KEY TEXT pairs or --items FILE"));
            return;
        }
        // The count is even here, so i + 1 stays in range. Pairs keep their order, and repeated
        // keys are not looked for.
        for (std::size_t i = 0; i < positional.size(); i += 2) {
            arguments().KeyTextPairs.emplace_back(positional[i], positional[i + 1]);
        }
    }

    CArgumentReader reader;
    CParsedArguments result;
};

} // namespace

// Takes ASCII digits only: an empty text, a sign, a space or a point is refused, while leading
// zeros pass. `value` is written only on success, so what the caller had in it survives a refusal.
bool ParseWholeNumber(const std::string& text, long long largest, long long& value)
{
    // Twelve digits give at most 999999999999, so the sum below cannot overflow a long long.
    // Longer texts are refused even if leading zeros make the number small, and a higher `largest`
    // does not lift this bound.
    if (text.empty() || text.size() > 12) {
        return false;
    }
    long long parsed = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        parsed = parsed * 10 + (digit - '0');
    }
    if (parsed > largest) {
        return false;
    }
    value = parsed;
    return true;
}

CParsedArguments ParseArguments(const std::vector<std::string>& arguments)
{
    // The parser lives only for this call, so its reference to `arguments` cannot outlast them.
    return CParser(arguments).Run();
}

// Gives a string literal, never null, so the caller need not free or copy it. Whiptail and Dialog
// are answered first because the table has no rows for them.
const char* SubcommandName(TSubcommand subcommand)
{
    if (subcommand == TSubcommand::Whiptail) {
        return "whiptail";
    }
    if (subcommand == TSubcommand::Dialog) {
        return "dialog";
    }
    for (const CCommandName& command : commandNames) {
        if (command.Subcommand == subcommand) {
            return command.Name;
        }
    }
    // None ends here, as it has no row; programName in ProblemLines.cpp tests for None before it
    // asks.
    return "";
}

} // namespace Command
} // namespace Torvane
