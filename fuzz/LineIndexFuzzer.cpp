// The command's line index, learned in steps over bytes that grow and are cut
// short between steps, and fed directly as a spool feeds it. For any history:
//   - a line the stepped index knows is the line of the bytes now, cut at
//     LongestLineRead bytes (the last one known may have grown since: it is
//     then the start of it), and LineIsCut says whether it was cut;
//   - once caught up, the index knows the lines of the bytes split at line
//     feeds, each cut at LongestLineRead bytes;
//   - an index fed by Append knows exactly those lines after every append;
//   - runs of zero bytes passed over as holes count as what they are.
// The checks look up lines by offset in a model of where the lines start,
// kept as the bytes change, so that each costs about the line it checks; and
// the index works in small sizes (chunks of 16 bytes to 4 KiB, lines cut at
// 8 bytes to 1 KiB), so that a few KiB cross every boundary.
//
// Input: the sizes (one byte), then a sequence of operations, one byte each
// with its operands after it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sources/LineIndex.h"
#include "FuzzCheck.h"
#include "MemoryBytes.h"

namespace {

using Torvane::Command::CLineIndex;

class CFuzzBytes final : public TorvaneFuzz::CMemoryBytes {
public:
    // Every run of zero bytes counts as a hole, more than a file system would say.
    std::uint64_t DataFrom(std::uint64_t offset) override
    {
        const std::size_t data = Content.find_first_not_of('\0', static_cast<std::size_t>(offset));
        return data == std::string::npos ? UINT64_MAX : data;
    }
};

// The bytes with where each of their line feeds is, kept as they grow and
// are cut short: line `n` is found by offset, without a search.
class CLinesModel {
public:
    void Append(const std::string& added)
    {
        for (std::size_t at = added.find('\n'); at != std::string::npos; at = added.find('\n', at + 1)) {
            lineFeeds.push_back(Bytes.size() + at);
        }
        Bytes += added;
    }
    void CutTo(std::size_t kept)
    {
        Bytes.resize(kept);
        while (!lineFeeds.empty() && lineFeeds.back() >= kept) {
            lineFeeds.pop_back();
        }
    }

    std::int64_t LineCount() const
    {
        const bool trailing = !Bytes.empty() && Bytes.back() != '\n';
        return static_cast<std::int64_t>(lineFeeds.size()) + (trailing ? 1 : 0);
    }
    std::size_t Start(std::int64_t line) const
    {
        return line == 0 ? 0 : lineFeeds[static_cast<std::size_t>(line) - 1] + 1;
    }
    std::size_t Length(std::int64_t line) const
    {
        const std::size_t end =
            static_cast<std::size_t>(line) < lineFeeds.size() ? lineFeeds[static_cast<std::size_t>(line)] : Bytes.size();
        return end - Start(line);
    }
    // The line as the index gives it: cut at the longest line it reads.
    std::string Line(std::int64_t line) const
    {
        return Bytes.substr(Start(line), std::min(Length(line), LongestLine));
    }
    bool Cut(std::int64_t line) const { return Length(line) > LongestLine; }

    std::string Bytes;
    std::size_t LongestLine = 0;

private:
    std::vector<std::size_t> lineFeeds;
};

std::string lineOf(CLineIndex& index, std::int64_t number)
{
    const Kestrum::CString line = index.LineBytes(number);
    return std::string(line.Ptr(), static_cast<std::size_t>(line.Length()));
}

std::string describe(const char* how, std::int64_t number, const std::string& got, const std::string& expected)
{
    return std::string(how) + ", line " + std::to_string(number) + ": " + TorvaneFuzz::printable(got.substr(0, 200))
        + " instead of " + TorvaneFuzz::printable(expected.substr(0, 200));
}

// Line `number` of what the stepped index knows, against the bytes now.
void checkKnownLine(CLineIndex& index, const CLinesModel& model, std::int64_t number)
{
    const std::string got = lineOf(index, number);
    FUZZ_CHECK(number < model.LineCount(), "line " + std::to_string(number) + " is known past the bytes");
    const std::string expected = model.Line(number);
    const bool lastKnown = number == index.LineCount() - 1;
    // The last line known may have grown since it was counted.
    FUZZ_CHECK(got == expected || (lastKnown && expected.compare(0, got.size(), got) == 0),
        describe("stepped", number, got, expected));
    FUZZ_CHECK(index.LineIsCut(number) == model.Cut(number) || lastKnown, describe("cut or not", number, got, expected));
}

void checkKnowsTheLinesOf(CLineIndex& index, const CLinesModel& model, const char* how)
{
    const std::int64_t count = model.LineCount();
    FUZZ_CHECK(index.LineCount() == count,
        std::string(how) + ": " + std::to_string(index.LineCount()) + " lines instead of " + std::to_string(count));
    // Every line of a small text; of a large one, the first and last lines and a spread between.
    const std::int64_t stride = count <= 4096 ? 1 : count / 1024;
    for (std::int64_t i = 0; i < count; i += (i < 512 || i + 512 >= count) ? 1 : stride) {
        const std::string got = lineOf(index, i);
        const std::string expected = model.Line(i);
        FUZZ_CHECK(got == expected, describe(how, i, got, expected));
        FUZZ_CHECK(index.LineIsCut(i) == model.Cut(i), describe("cut or not", i, got, expected));
    }
}

// After each append: the count, and the last line, which the append may have ended or begun.
void checkKnowsTheLastLineOf(CLineIndex& index, const CLinesModel& model)
{
    const std::int64_t expected = model.LineCount();
    FUZZ_CHECK(index.LineCount() == expected,
        "appended: " + std::to_string(index.LineCount()) + " lines instead of " + std::to_string(expected));
    if (expected > 0) {
        const std::string got = lineOf(index, expected - 1);
        const std::string last = model.Line(expected - 1);
        FUZZ_CHECK(got == last, describe("appended, last", expected - 1, got, last));
    }
}

// Reads the operands of one operation; 0 once the input is used up.
class COperands {
public:
    COperands(const std::uint8_t* data, std::size_t size) : at(data), end(data + size) {}
    bool More() const { return at < end; }
    std::uint8_t Byte() { return at < end ? *at++ : 0; }
    std::string Bytes(std::size_t count)
    {
        const std::size_t taken = std::min<std::size_t>(count, static_cast<std::size_t>(end - at));
        std::string bytes(reinterpret_cast<const char*>(at), taken);
        at += taken;
        return bytes;
    }

private:
    const std::uint8_t* at;
    const std::uint8_t* end;
};

// Sizes small enough that a few operations cross chunks and cut lines.
Torvane::Command::CLineIndexSizes sizesOf(std::uint8_t choice)
{
    static const int chunks[] = {16, 64, 256, 4096};
    static const int longest[] = {8, 100, 1024, 5000};
    Torvane::Command::CLineIndexSizes sizes;
    sizes.Chunk = chunks[choice & 3];
    sizes.LongestLineRead = longest[(choice >> 2) & 3];
    sizes.FirstRead = 1 + (choice >> 4) * sizes.Chunk / 16;
    return sizes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    COperands operands(data, size);
    const Torvane::Command::CLineIndexSizes sizes = sizesOf(operands.Byte());
    // Sixteen chunks, and a cut line several times over.
    const std::size_t largestContent = std::max(16 * sizes.Chunk, 4 * sizes.LongestLineRead);
    CFuzzBytes file;
    CLineIndex stepped(file, sizes);
    CFuzzBytes spool;
    CLineIndex appended(spool, sizes);
    CLinesModel fileLines;
    CLinesModel spoolLines;
    fileLines.LongestLine = spoolLines.LongestLine = static_cast<std::size_t>(sizes.LongestLineRead);
    while (operands.More()) {
        std::string added;
        switch (operands.Byte() % 6) {
        case 0:  // bytes as they come
            added = operands.Bytes(operands.Byte());
            break;
        case 1: {  // a run of one byte, up to a few chunks long
            const char repeated = static_cast<char>(operands.Byte());
            const std::size_t unit = static_cast<std::size_t>(std::max(1, sizes.Chunk / 16));
            added.assign(static_cast<std::size_t>(operands.Byte() % 64) * unit + operands.Byte(), repeated);
            break;
        }
        case 2: {  // cut short, as a truncated file; the next step sees it
            const std::size_t kept = file.Content.size() * operands.Byte() / 256;
            file.Content.resize(kept);
            fileLines.CutTo(kept);
            stepped.Step();
            break;
        }
        case 3:
        case 4:
            stepped.Step();
            break;
        default: {
            const std::int64_t known = stepped.LineCount();
            if (known > 0) {
                checkKnownLine(stepped, fileLines, (operands.Byte() * 257 + operands.Byte()) % known);
            }
            break;
        }
        }
        if (!added.empty() && spool.Content.size() + added.size() <= largestContent) {
            file.Content += added;
            fileLines.Append(added);
            spool.Content += added;
            spoolLines.Append(added);
            appended.Append(added.data(), added.size());
            checkKnowsTheLastLineOf(appended, spoolLines);
        }
    }
    while (stepped.Step() == Torvane::Command::IS_Learned) {
    }
    checkKnowsTheLinesOf(stepped, fileLines, "caught up");
    checkKnowsTheLinesOf(appended, spoolLines, "appended");
    return 0;
}
