// The command's line index, learned in steps over bytes that grow and are cut
// short between steps, and fed directly as a spool feeds it. For any history:
//   - a line never holds a line feed, and is a piece of what the bytes hold now;
//   - once caught up, the index knows the lines of the bytes split at line
//     feeds, each cut at LongestLineRead bytes;
//   - an index fed by Append knows exactly those lines after every append;
//   - runs of zero bytes passed over as holes count as what they are.
//
// Input: a sequence of operations, one byte each with its operands after it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sources/LineIndex.h"
#include "FuzzCheck.h"

namespace {

using Torvane::Command::CLineIndex;

class CFuzzBytes final : public Torvane::Command::CRandomAccessBytes {
public:
    std::size_t ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error) override
    {
        error = 0;
        if (offset >= Content.size()) {
            return 0;
        }
        const std::size_t got = std::min<std::size_t>(length, Content.size() - static_cast<std::size_t>(offset));
        std::memcpy(buffer, Content.data() + offset, got);
        return got;
    }
    std::uint64_t Size(int& error) override
    {
        error = 0;
        return Content.size();
    }
    // Every run of zero bytes counts as a hole, more than a file system would say.
    std::uint64_t DataFrom(std::uint64_t offset) override
    {
        const std::size_t data = Content.find_first_not_of('\0', static_cast<std::size_t>(offset));
        return data == std::string::npos ? UINT64_MAX : data;
    }

    std::string Content;
};

std::vector<std::string> splitAtLineFeeds(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        lines.push_back(bytes.substr(start, std::min<std::size_t>(end - start, CLineIndex::LongestLineRead)));
        start = end + 1;
    }
    return lines;
}

std::string lineOf(CLineIndex& index, std::int64_t number)
{
    const Kestrum::CString line = index.LineBytes(number);
    return std::string(line.Ptr(), static_cast<std::size_t>(line.Length()));
}

void checkPieceOfBytes(CLineIndex& index, const std::string& bytes, std::int64_t number)
{
    const std::string line = lineOf(index, number);
    FUZZ_CHECK(line.find('\n') == std::string::npos, "line " + std::to_string(number) + " holds a line feed");
    FUZZ_CHECK(bytes.find(line) != std::string::npos,
        "line " + std::to_string(number) + " is not in the bytes: " + TorvaneFuzz::printable(line.substr(0, 200)));
}

void checkKnowsTheLinesOf(CLineIndex& index, const std::string& bytes, const char* how)
{
    const std::vector<std::string> expected = splitAtLineFeeds(bytes);
    FUZZ_CHECK(index.LineCount() == static_cast<std::int64_t>(expected.size()),
        std::string(how) + ": " + std::to_string(index.LineCount()) + " lines instead of "
            + std::to_string(expected.size()));
    // Every line of a small text; of a large one, the first and last lines and a spread between.
    const std::size_t stride = expected.size() <= 4096 ? 1 : expected.size() / 1024;
    for (std::size_t i = 0; i < expected.size(); i += (i < 512 || i + 512 >= expected.size()) ? 1 : stride) {
        const std::string got = lineOf(index, static_cast<std::int64_t>(i));
        FUZZ_CHECK(got == expected[i], std::string(how) + ", line " + std::to_string(i) + ": "
            + TorvaneFuzz::printable(got.substr(0, 200)) + " instead of "
            + TorvaneFuzz::printable(expected[i].substr(0, 200)));
    }
}

// After each append: the count, and the last line, which the append may have ended or begun.
void checkKnowsTheLastLineOf(CLineIndex& index, const std::string& bytes)
{
    const std::int64_t lineFeeds = std::count(bytes.begin(), bytes.end(), '\n');
    const bool trailingLine = !bytes.empty() && bytes.back() != '\n';
    const std::int64_t expected = lineFeeds + (trailingLine ? 1 : 0);
    FUZZ_CHECK(index.LineCount() == expected,
        "appended: " + std::to_string(index.LineCount()) + " lines instead of " + std::to_string(expected));
    if (expected > 0) {
        const std::size_t end = trailingLine ? bytes.size() : bytes.size() - 1;
        const std::size_t lineFeedBefore = end == 0 ? std::string::npos : bytes.rfind('\n', end - 1);
        const std::size_t start = lineFeedBefore == std::string::npos ? 0 : lineFeedBefore + 1;
        const std::string last = bytes.substr(start, std::min<std::size_t>(end - start, CLineIndex::LongestLineRead));
        const std::string got = lineOf(index, expected - 1);
        FUZZ_CHECK(got == last, "appended, last line: " + TorvaneFuzz::printable(got.substr(0, 200)) + " instead of "
            + TorvaneFuzz::printable(last.substr(0, 200)));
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

constexpr std::size_t LargestContent = 1 << 19;  // eight chunks

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzBytes file;
    CLineIndex stepped(file);
    CFuzzBytes spool;
    CLineIndex appended(spool);
    COperands operands(data, size);
    while (operands.More()) {
        std::string added;
        switch (operands.Byte() % 6) {
        case 0:  // bytes as they come
            added = operands.Bytes(operands.Byte());
            break;
        case 1: {  // a run of one byte, up to a few chunks long
            const char repeated = static_cast<char>(operands.Byte());
            added.assign(static_cast<std::size_t>(operands.Byte()) * 1024 + operands.Byte(), repeated);
            break;
        }
        case 2: {  // cut short, as a truncated file; the next step sees it
            const std::size_t kept = file.Content.size() * operands.Byte() / 256;
            file.Content.resize(kept);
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
                checkPieceOfBytes(stepped, file.Content, (operands.Byte() * 257 + operands.Byte()) % known);
            }
            break;
        }
        }
        if (!added.empty() && spool.Content.size() + added.size() <= LargestContent) {
            file.Content += added;
            spool.Content += added;
            appended.Append(added.data(), added.size());
            checkKnowsTheLastLineOf(appended, spool.Content);
        }
    }
    while (stepped.Step() == Torvane::Command::IS_Learned) {
    }
    checkKnowsTheLinesOf(stepped, file.Content, "caught up");
    checkKnowsTheLinesOf(appended, spool.Content, "appended");
    return 0;
}
