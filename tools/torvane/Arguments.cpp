/*
 * Turns the words of a command line into a CParsedArguments, reading them once from left to right.
 * CParser takes words through CArgumentReader: first the program's options, then the command name,
 * then that command's options and positional words, whose number is checked last. The stages share
 * one result; the first failure marks it invalid, which ends the loops and skips the later stages.
 * A request for help or the version also ends parsing early, leaving the result valid.
 */
#include "Arguments.h"

#include <climits>
#include <cstring>

#include "ProblemLines.h"
#include "SafeText.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace Command {
namespace {

// An argument quoted in a problem line: made safe, since it is outside text
// that ends up on the terminal.
std::string quoted(const std::string& argument)
{
    // Kept in a named local because Ptr() is read from it while the std::string is being built.
    const Kestrum::CString shown(DecodeSafeText(argument.data(), static_cast<int>(argument.size())),
        Kestrum::CP_UTF8);
    return std::string("'") + shown.Ptr() + "'";
}

// Accepts plain digits only, so a sign, a space or a suffix is refused. `value` is written only on
// success.
bool parseCount(const std::string& text, long long largest, long long& value)
{
    // Twelve digits keep the sum at or below 999999999999, which fits a long long, so the loop
    // cannot overflow before the comparison with `largest`. Leading zeros count towards the
    // twelve.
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

struct CCommandName {
    const char* Name;
    TSubcommand Subcommand;
};

// Read in both directions: from name to value by the parser, from value to name by SubcommandName.
// A new command needs a row here as well as its cases in acceptsOption and checkPositional. None
// has no row, which is how an unknown name is told apart.
constexpr CCommandName commandNames[] = {
    {"menu", TSubcommand::Menu},
    {"view", TSubcommand::View},
    {"input", TSubcommand::Input},
    {"pause", TSubcommand::Pause},
    {"demo", TSubcommand::Demo},
};

// Walks the words of the command line, splitting "--name=value".
class CArgumentReader {
public:
    // Keeps a reference, not a copy: the words must outlive the reader.
    explicit CArgumentReader(const std::vector<std::string>& words) : words(words) {}

    bool AtEnd() const { return next >= words.size(); }
    // Neither Peek nor Take checks the range; callers test AtEnd first.
    const std::string& Peek() const { return words[next]; }
    std::string Take() { return words[next++]; }

    // Splits an option word into its name and an attached value.
    static bool SplitAttachedValue(const std::string& word, std::string& name, std::string& value)
    {
        const std::size_t equals = word.find('=');
        // Only long options are split, at the first '=': "--caption=a=b" gives "--caption" and
        // "a=b", while "-h=1" stays whole. "--caption=" returns true with an empty value, so a
        // value given as empty differs from one not given. On false `value` is left alone.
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

// Good for one Run: the reader's position and the result are carried from stage to stage and not
// reset.
class CParser {
public:
    explicit CParser(const std::vector<std::string>& words) : reader(words) {}

    CParsedArguments Run()
    {
        parseProgramOptions();
        // After --help or --version the remaining words are not looked at, so "torvane --help
        // nonsense" is still valid.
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
        // Keeps the first problem; later ones are dropped. The line is built with the subcommand
        // known at this moment, which is None until the command name has been recognised. Failing
        // does not unwind: callers return, or their loops stop on IsValid.
        if (result.IsValid) {
            result.IsValid = false;
            result.Problem = UsageErrorLine(arguments().Subcommand, problem);
        }
    }

    // Reads an option's value, attached or as the next word.
    bool takeValue(const std::string& name, bool hasAttached, const std::string& attached, std::string& value)
    {
        if (hasAttached) {
            value = attached;
            return true;
        }
        if (reader.AtEnd()) {
            fail("option " + name + " needs a value");
            return false;
        }
        // The next word is the value whatever it looks like: "--caption --help" sets the caption
        // to "--help".
        value = reader.Take();
        return true;
    }

    void takeOutputDescriptor(const std::string& name, bool hasAttached, const std::string& attached)
    {
        std::string value;
        long long descriptor = 0;
        if (takeValue(name, hasAttached, attached, value)) {
            // The upper limit of INT_MAX makes the cast below lossless. A refused value leaves the
            // earlier descriptor in place.
            if (parseCount(value, INT_MAX, descriptor)) {
                arguments().OutputDescriptor = static_cast<int>(descriptor);
            } else {
                fail("--output-fd needs a descriptor number, not " + quoted(value));
            }
        }
    }

    void parseProgramOptions()
    {
        // The word is only peeked at, so the first one without a leading "-" stays for
        // parseSubcommand. An empty word ends the loop too. "-" and "--" have no special meaning
        // before the command and are reported as unknown options.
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
            if (!takeProgramOption(name, hasAttached, value)) {
                fail("unknown option " + quoted(name));
            }
        }
    }

    // The options of the program, accepted before the command and among its
    // own; false when `name` is none of them.
    bool takeProgramOption(const std::string& name, bool hasAttached, const std::string& attached)
    {
        // True means the name was recognised, even if its value was bad and fail was called.
        // Callers then rely on IsValid to stop.
        if (name == "--output-fd") {
            takeOutputDescriptor(name, hasAttached, attached);
        } else if (name == "--stdout" || name == "--no-alternate-screen") {
            if (hasAttached) {
                fail("option " + name + " takes no value");
            } else if (name == "--stdout") {
                arguments().OutputDescriptor = 1;
            } else {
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
            fail("no command given");
            return;
        }
        const std::string name = reader.Take();
        for (const CCommandName& command : commandNames) {
            if (name == command.Name) {
                // Set before the command's own words are parsed, because acceptsOption,
                // acceptsFlag and the problem lines depend on it.
                arguments().Subcommand = command.Subcommand;
            }
        }
        if (arguments().Subcommand == TSubcommand::None) {
            fail("unknown command " + quoted(name));
            return;
        }
        std::vector<std::string> positional;
        parseSubcommandWords(positional);
        // Help skips the count, so "torvane menu --help" is valid without entries.
        if (result.IsValid && !arguments().Help) {
            checkPositional(positional);
        }
    }

    // An option of another command is unknown here, such as --max after menu. Each name accepted
    // needs a branch in applyOption, or its value would be dropped silently.
    bool acceptsOption(const std::string& name) const
    {
        switch (arguments().Subcommand) {
        case TSubcommand::Menu:
            return name == "--caption" || name == "--default" || name == "--items";
        case TSubcommand::View:
            return name == "--caption";
        case TSubcommand::Input:
            return name == "--max";
        default:
            return false;
        }
    }

    // Options without a value.
    bool acceptsFlag(const std::string& name) const
    {
        return arguments().Subcommand == TSubcommand::View && name == "--follow";
    }

    void parseSubcommandWords(std::vector<std::string>& positional)
    {
        bool optionsEnded = false;
        while (result.IsValid && !reader.AtEnd()) {
            const std::string word = reader.Take();
            // Options and arguments may be mixed: in "1 --caption Fruit Apple" the arguments are
            // "1" and "Apple". A lone "-" and an empty word are arguments. Testing `optionsEnded`
            // first makes a second "--" an argument as well.
            if (optionsEnded || word == "-" || word.compare(0, 1, "-") != 0) {
                positional.push_back(word);
                continue;
            }
            if (word == "--") {
                optionsEnded = true;
                continue;
            }
            std::string name;
            std::string attached;
            const bool hasAttached = CArgumentReader::SplitAttachedValue(word, name, attached);
            if (name == "--help" || name == "-h") {
                arguments().Help = true;
                return;
            }
            if (takeProgramOption(name, hasAttached, attached)) {
                continue;
            }
            if (acceptsFlag(name)) {
                if (hasAttached) {
                    fail("option " + name + " takes no value");
                    return;
                }
                // No test of the name is needed while --follow is the sole flag; a second flag
                // would need its own branch.
                arguments().Follow = true;
                continue;
            }
            if (!acceptsOption(name)) {
                fail("unknown option " + quoted(name));
                return;
            }
            std::string value;
            // On false the problem is already recorded and the loop condition ends the parsing.
            if (takeValue(name, hasAttached, attached, value)) {
                applyOption(name, value);
            }
        }
    }

    // A repeated option overwrites the earlier value, so the last one counts.
    void applyOption(const std::string& name, const std::string& value)
    {
        if (name == "--caption") {
            arguments().Caption = value;
        } else if (name == "--default") {
            arguments().DefaultKey = value;
        } else if (name == "--items") {
            // An empty ItemsPath stands for no file, so "--items=" must be refused rather than
            // pass as an option not given.
            if (value.empty()) {
                fail("--items needs a file name");
            }
            arguments().ItemsPath = value;
        } else if (name == "--max") {
            long long characters = 0;
            // parseCount lets 0 through, hence the second test. The limit of 1048576 fits an int.
            if (parseCount(value, LargestInputLine, characters) && characters > 0) {
                arguments().MaxCharacters = static_cast<int>(characters);
            } else {
                fail("--max needs a number of characters from 1 to " + std::to_string(LargestInputLine) + ", not "
                    + quoted(value));
            }
        }
    }

    void checkPositional(const std::vector<std::string>& positional)
    {
        switch (arguments().Subcommand) {
        case TSubcommand::Menu:
            checkMenuPairs(positional);
            break;
        case TSubcommand::View:
            if (positional.size() > 1) {
                fail("takes one file, not " + std::to_string(positional.size()));
            } else if (!positional.empty()) {
                arguments().ViewPath = positional[0];
            }
            break;
        case TSubcommand::Input:
        case TSubcommand::Pause:
            if (positional.size() != 1) {
                fail(std::string(arguments().Subcommand == TSubcommand::Input ? "needs one PROMPT" : "needs one TEXT")
                    + ", got " + std::to_string(positional.size()) + " arguments");
            } else {
                arguments().Text = positional[0];
            }
            break;
        case TSubcommand::Demo:
            if (!positional.empty()) {
                fail("takes no arguments");
            }
            break;
        // Not reached from parseSubcommand, which has already failed on None.
        case TSubcommand::None:
            break;
        }
    }

    void checkMenuPairs(const std::vector<std::string>& positional)
    {
        // Comes first: an odd count is never zero, so back() is valid. "1 Apple 2" reports key
        // '2'.
        if (positional.size() % 2 != 0) {
            fail("key " + quoted(positional.back()) + " has no TEXT");
            return;
        }
        // With --items the pairs may be absent. Whether the file holds an entry is not examined
        // here.
        if (positional.empty() && arguments().ItemsPath.empty()) {
            fail("no entries: give KEY TEXT pairs or --items FILE");
            return;
        }
        for (std::size_t i = 0; i < positional.size(); i += 2) {
            // The even count checked above keeps i + 1 in range.
            arguments().KeyTextPairs.emplace_back(positional[i], positional[i + 1]);
        }
    }

    CArgumentReader reader;
    CParsedArguments result;
};

} // namespace

CParsedArguments ParseArguments(const std::vector<std::string>& arguments)
{
    // The parser lives only for this expression, within the lifetime of `arguments`, and Run
    // returns the result by value.
    return CParser(arguments).Run();
}

// The pointer is to a string literal, so callers need not free or copy it.
const char* SubcommandName(TSubcommand subcommand)
{
    for (const CCommandName& command : commandNames) {
        if (command.Subcommand == subcommand) {
            return command.Name;
        }
    }
    return "";
}

} // namespace Command
} // namespace Torvane
