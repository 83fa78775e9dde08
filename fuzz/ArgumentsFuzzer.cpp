// The command line of `torvane`: for any words, ParseArguments either accepts
// them or gives one problem line, never both; the line names the program and
// holds no control character, however the words were made; what it accepts
// lies within the documented ranges. And --timeout takes exactly the seconds
// that a direct model takes: 1 to 12 digits up to 1000000, then at most three
// decimals, as whole milliseconds.
//
// Input: words separated by NUL bytes. The first word is also tried as the
// value of pause --timeout on its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "FuzzCheck.h"
#include "StdinFromBytes.h"

namespace {

using namespace Torvane::Command;
using namespace TorvaneFuzz;

bool allDigits(const std::string& text)
{
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The milliseconds that `text` stands for as --timeout, or -1 when it is no such value.
long long modelTimeout(const std::string& text)
{
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (whole.empty() || whole.size() > 12 || !allDigits(whole) || !allDigits(fraction) || fraction.size() > 3
        || (point != std::string::npos && fraction.empty())) {
        return -1;
    }
    const long long seconds = std::stoll(whole);
    long long thousandths = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        thousandths = thousandths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    }
    if (seconds > LongestTimeoutSeconds || (seconds == LongestTimeoutSeconds && thousandths > 0)) {
        return -1;
    }
    return seconds * 1000 + thousandths;
}

void checkOutcome(const std::vector<std::string>& words)
{
    const CParsedArguments parsed = ParseArguments(words);
    FUZZ_CHECK(parsed.IsValid == parsed.Problem.empty(), "valid with a problem, or invalid without one");
    if (!parsed.IsValid) {
        FUZZ_CHECK(parsed.Problem.compare(0, 7, "torvane") == 0, "a problem that names no program: " + parsed.Problem);
        for (const unsigned char c : parsed.Problem) {
            FUZZ_CHECK(c >= 0x20 && c != 0x7F, "a control character in the problem: " + printable(parsed.Problem));
        }
        return;
    }
    const CArguments& arguments = parsed.Arguments;
    FUZZ_CHECK(arguments.Help || arguments.Version || arguments.Subcommand != TSubcommand::None,
        "accepted without a command");
    FUZZ_CHECK(arguments.OutputDescriptor >= 0, "a negative descriptor");
    FUZZ_CHECK(arguments.MaxCharacters >= 1 && arguments.MaxCharacters <= LargestInputLine, "--max out of range");
    FUZZ_CHECK(arguments.TimeoutMilliseconds >= -1
            && arguments.TimeoutMilliseconds <= static_cast<long long>(LongestTimeoutSeconds) * 1000,
        "--timeout out of range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> words = wordsOf(data, size);
    checkOutcome(words);

    const std::string& value = words[0];
    const CParsedArguments timed = ParseArguments({"pause", "--timeout", value, "x"});
    const long long expected = modelTimeout(value);
    FUZZ_CHECK(timed.IsValid == (expected >= 0), "--timeout " + printable(value) + " accepted: "
        + std::to_string(timed.IsValid) + ", expected " + std::to_string(expected));
    if (timed.IsValid) {
        const long long milliseconds = expected == 0 ? -1 : expected;  // 0 is no timeout
        FUZZ_CHECK(timed.Arguments.TimeoutMilliseconds == milliseconds, "--timeout " + printable(value) + " gave "
            + std::to_string(timed.Arguments.TimeoutMilliseconds) + " ms, expected " + std::to_string(milliseconds));
    }
    return 0;
}
