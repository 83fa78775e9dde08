// ReadString: for any input bytes and any maxLength, each call takes what
// fgets would (at most maxLength - 1 bytes, through the first line feed),
// returns those bytes up to the first NUL without trailing CR and LF,
// decoded from UTF-8, and leaves the stream right after them. At end of input
// it reports the internal error and returns an empty string, again at every
// later call: never a byte that was not read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "StdinFromBytes.h"
#include "Kestrum/InternalError.h"
#include "Torvane/ConsoleTools.h"
#include "Utf8Model.h"

namespace {

using namespace TorvaneFuzz;

int reportsSeen = 0;
int lastReportedLine = 0;

void countReport(const wchar_t* /*sourcePath*/, int line)
{
    ++reportsSeen;
    lastReportedLine = line;
}

struct CExpectedRead {
    std::vector<std::uint32_t> Line;
    std::size_t Consumed = 0;
    bool EndOfInput = false;
};

CExpectedRead expectedRead(const std::string& input, std::size_t position, int maxLength)
{
    CExpectedRead expected;
    if (maxLength < 2) {
        return expected;  // room for the NUL alone: nothing is taken
    }
    if (position == input.size()) {
        expected.EndOfInput = true;
        return expected;
    }
    std::size_t take = input.size() - position;
    if (take > static_cast<std::size_t>(maxLength - 1)) {
        take = static_cast<std::size_t>(maxLength - 1);
    }
    const std::size_t lineFeed = input.find('\n', position);
    if (lineFeed != std::string::npos && lineFeed < position + take) {
        take = lineFeed - position + 1;
    }
    expected.Consumed = take;
    std::string line = input.substr(position, take);
    line = line.substr(0, line.find('\0'));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    expected.Line = decodeUtf8(reinterpret_cast<const unsigned char*>(line.data()), line.size()).Characters;
    return expected;
}

std::string describe(const std::string& input, int maxLength, std::size_t position)
{
    return "input " + printable(input) + "\nmaxLength " + std::to_string(maxLength) + ", read from byte "
        + std::to_string(position);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const int maxLength = static_cast<std::int8_t>(data[0]);
    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const Kestrum::TInternalErrorHandler previousHandler = Kestrum::SetInternalErrorHandler(countReport);
    {
        CStdinFromBytes redirected(input);
        std::size_t position = 0;
        int endsSeen = 0;
        while (endsSeen < 2) {
            const CExpectedRead expected = expectedRead(input, position, maxLength);
            reportsSeen = 0;
            const Kestrum::CUnicodeString line = Torvane::ConsoleTools::ReadString(maxLength);

            bool same = static_cast<std::size_t>(line.Length()) == expected.Line.size();
            for (int i = 0; same && i < line.Length(); ++i) {
                same = static_cast<std::uint32_t>(line[i]) == expected.Line[static_cast<std::size_t>(i)];
            }
            FUZZ_CHECK(same, describe(input, maxLength, position) + "\nreturned " + printableWide(line.Ptr(),
                static_cast<std::size_t>(line.Length())) + "\nexpected " + printableWide(expected.Line.data(),
                expected.Line.size()));
            FUZZ_CHECK(reportsSeen == (expected.EndOfInput ? 1 : 0) && (!expected.EndOfInput || lastReportedLine == 92),
                describe(input, maxLength, position) + "\nreports " + std::to_string(reportsSeen));
            position += expected.Consumed;
            FUZZ_CHECK(std::ftell(stdin) == static_cast<long>(position),
                describe(input, maxLength, position) + "\nstream at " + std::to_string(std::ftell(stdin)));
            if (expected.EndOfInput) {
                ++endsSeen;
            } else if (expected.Consumed == 0) {
                break;  // a buffer too small to take a byte: every call is the same
            }
        }
    }
    Kestrum::SetInternalErrorHandler(previousHandler);
    return 0;
}
