#include "sources/LineIndex.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sources/SafeText.h"
#include "sources/ShownTextFilter.h"

namespace Torvane {
namespace Command {
namespace {

// Counts in runs short enough for a one-byte counter per vector lane, which
// compilers turn into a compare and a subtract per 16 or 32 bytes: three
// times as fast as a memchr call per line on lines of 60 bytes. Where the
// loader can choose (glibc on x86-64), a second copy for AVX2 takes 32 bytes
// a step on the processors that have it.
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
std::uint64_t countLineFeedsIn(const char* bytes, std::size_t length)
{
    constexpr std::size_t Run = 128;
    std::uint64_t count = 0;
    std::size_t at = 0;
    for (; length - at >= Run; at += Run) {
        unsigned char inRun = 0;
        for (std::size_t i = 0; i < Run; ++i) {
            inRun = static_cast<unsigned char>(inRun + (bytes[at + i] == '\n'));
        }
        count += inRun;
    }
    for (; at < length; ++at) {
        count += bytes[at] == '\n';
    }
    return count;
}

// The line feeds of `bytes`, counted up to the `n`th (n >= 1): how many
// there are, at most n, and where the nth is (`length` when there are fewer).
struct CLineFeedsCounted {
    std::uint64_t Count;
    std::size_t NthAt;
};

CLineFeedsCounted countLineFeedsUpTo(const char* bytes, std::size_t length, std::uint64_t n)
{
    constexpr std::size_t Run = 1024;
    std::uint64_t count = 0;
    std::size_t at = 0;
    for (; length - at >= Run; at += Run) {
        const std::uint64_t inRun = countLineFeedsIn(bytes + at, Run);
        if (count + inRun >= n) {
            break;
        }
        count += inRun;
    }
    // The rest, shorter than a run (the common case between two candidates): memchr from one line feed to the next.
    while (at < length) {
        const void* lineFeed = std::memchr(bytes + at, '\n', length - at);
        if (lineFeed == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes);
        if (++count == n) {
            return {count, at};
        }
        ++at;
    }
    return {count, length};
}

} // namespace

// ---- The bytes of a descriptor ----------------------------------------------

CDescriptorBytes::~CDescriptorBytes()
{
    if (descriptor >= 0) {
        close(descriptor);
    }
}

std::size_t CDescriptorBytes::ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error)
{
    error = 0;
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got =
            pread(descriptor, buffer + filled, length - filled, static_cast<off_t>(start + offset + filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

std::uint64_t CDescriptorBytes::Size(int& error)
{
    error = 0;
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        error = errno;
        return 0;
    }
    const std::uint64_t size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return size > start ? size - start : 0;
}

std::uint64_t CDescriptorBytes::DataFrom(std::uint64_t offset)
{
    if (!ownOffset) {
        return offset;
    }
    const off_t data = lseek(descriptor, static_cast<off_t>(start + offset), SEEK_DATA);
    if (data < 0) {
        return errno == ENXIO ? UINT64_MAX : offset;  // ENXIO: nothing but a hole up to the end
    }
    return static_cast<std::uint64_t>(data) > start ? static_cast<std::uint64_t>(data) - start : offset;
}

// ---- Learning the index ----------------------------------------------------

CLineIndex::CLineIndex(CRandomAccessBytes& source, const CLineIndexSizes& sizes)
    : bytes(source), chunkSize(static_cast<std::uint64_t>(std::max(1, sizes.Chunk))),
      firstRead(static_cast<std::uint64_t>(std::max(1, sizes.FirstRead))),
      longestLine(static_cast<std::uint64_t>(std::max(1, sizes.LongestLineRead))), runs(1, CChunkRun{0, 0})
{
}

char* CLineIndex::buffer()
{
    if (!chunkBytes) {
        chunkBytes.reset(new char[chunkSize]);
    }
    return chunkBytes.get();
}

void CLineIndex::absorb(const char* piece, std::size_t length)
{
    while (length > 0) {
        // Counted a chunk at a time, so that each chunk begun has its count.
        const std::size_t room = static_cast<std::size_t>(chunkSize - indexed % chunkSize);
        const std::size_t taken = std::min(length, room);
        const std::uint64_t found = countLineFeedsIn(piece, taken);
        if (found > 0) {
            trailingLineKnown = false;  // the line it stood for has ended; another begins
            const void* last = memrchr(piece, '\n', taken);
            lastLineStart = indexed + static_cast<std::uint64_t>(static_cast<const char*>(last) - piece) + 1;
        }
        lineFeedCount += found;
        indexed += taken;
        lastByte = piece[taken - 1];
        keepTail(piece, taken);
        if (indexed % chunkSize == 0) {
            beginChunk();
        }
        piece += taken;
        length -= taken;
    }
}

// The next chunk begins: a run of its own when line feeds came since the last run began.
void CLineIndex::beginChunk()
{
    ++chunksBegun;
    if (lineFeedCount != runs.back().LineFeedsBefore) {
        runs.push_back(CChunkRun{chunksBegun - 1, lineFeedCount});
    }
}

void CLineIndex::keepTail(const char* piece, std::size_t length)
{
    if (length >= TailLength) {
        std::memcpy(tail, piece + length - TailLength, TailLength);
        tailLength = TailLength;
        return;
    }
    const std::size_t kept = std::min(tailLength, TailLength - length);
    std::memmove(tail, tail + tailLength - kept, kept);
    std::memcpy(tail + kept, piece, length);
    tailLength = kept + length;
}

void CLineIndex::passHole(std::uint64_t length)
{
    while (length > 0) {
        const std::uint64_t taken = std::min<std::uint64_t>(length, chunkSize - indexed % chunkSize);
        indexed += taken;
        length -= taken;
        if (indexed % chunkSize == 0) {
            beginChunk();
        }
    }
    lastByte = '\0';
    tailLength = static_cast<std::size_t>(std::min<std::uint64_t>(indexed, TailLength));
    std::memset(tail, 0, tailLength);
}

void CLineIndex::Append(const char* piece, std::size_t length)
{
    absorb(piece, length);
    // What was added is all there is, so bytes after the last line feed are a line.
    sizeLastSeen = indexed;
    trailingLineKnown = lastByte != '\n';
}

// Forgets everything counted, so that the next steps count from the start.
// Also for bytes that were only cut short: what was before their new end may
// have been written anew as well, and a count that is right matters more than
// the time to count again.
void CLineIndex::restart()
{
    runs.resize(1);
    chunksBegun = 1;
    lineFeedCount = 0;
    lastLineStart = 0;
    indexed = 0;
    lastByte = '\n';
    tailLength = 0;
    trailingLineKnown = false;
    ++generation;
}

// Whether the bytes are no longer those indexed: their size changed since the
// last look and the last bytes counted are not there any more (a file
// truncated and written anew).
bool CLineIndex::replacedSinceLastLook(std::uint64_t size)
{
    if (size == sizeLastSeen || tailLength == 0) {
        return false;
    }
    char now[TailLength];
    int readError = 0;
    const std::size_t got = bytes.ReadAt(now, tailLength, indexed - tailLength, readError);
    return got != tailLength || std::memcmp(now, tail, tailLength) != 0;
}

TIndexStep CLineIndex::Step()
{
    if (error != 0) {
        return IS_Failed;
    }
    const std::uint64_t size = bytes.Size(error);
    if (error != 0) {
        return IS_Failed;
    }
    if (size < indexed || replacedSinceLastLook(size)) {
        restart();
        sizeLastSeen = size;
        return IS_Learned;
    }
    sizeLastSeen = size;
    if (size == indexed) {
        trailingLineKnown = lastByte != '\n';
        return IS_CaughtUp;
    }
    const std::uint64_t data = std::min(bytes.DataFrom(indexed), size);
    if (data > indexed) {
        passHole(std::min(data - indexed, LongestHoleStep));
        if (indexed == size) {
            trailingLineKnown = true;  // the hole ends the input: its zero bytes are the last line
        }
        return IS_Learned;
    }
    const std::uint64_t toChunkEnd = chunkSize - indexed % chunkSize;
    const std::uint64_t wanted = std::min({toChunkEnd, std::max(firstRead, indexed), size - indexed});
    const std::size_t got = bytes.ReadAt(buffer(), static_cast<std::size_t>(wanted), indexed, error);
    if (error != 0) {
        return IS_Failed;
    }
    if (got == 0) {
        // Shorter than its size says: cut short since the look at the size,
        // which the next step sees, or a size that says nothing (some files
        // of kernel file systems). Either way every byte there is is indexed.
        trailingLineKnown = lastByte != '\n';
        return IS_CaughtUp;
    }
    absorb(chunkBytes.get(), got);
    if (indexed == size) {
        trailingLineKnown = lastByte != '\n';
    }
    return IS_Learned;
}

// ---- Finding a line ------------------------------------------------------------

const CLineIndex::CChunkLineFeeds& CLineIndex::chunkLineFeeds(std::uint64_t chunk)
{
    const std::uint64_t start = chunk * chunkSize;
    const std::uint64_t covered = indexed > start ? std::min(chunkSize, indexed - start) : 0;
    for (int slot = 0; slot < 2; ++slot) {
        const CChunkLineFeeds& feeds = visited[slot];
        if (feeds.Chunk == chunk && feeds.Covered == covered && feeds.Generation == generation) {
            lastVisited = slot;
            return feeds;
        }
    }
    lastVisited = 1 - lastVisited;
    CChunkLineFeeds& feeds = visited[lastVisited];
    feeds.Chunk = chunk;
    feeds.Covered = covered;
    feeds.Generation = generation;
    feeds.Offsets.clear();
    // Only the indexed part: a first page reads no byte beyond what it counted.
    int readError = 0;
    const char* const chunkStart = buffer();
    const std::size_t got = bytes.ReadAt(buffer(), static_cast<std::size_t>(covered), start, readError);
    const char* at = chunkStart;
    while (const void* found = std::memchr(at, '\n', got - static_cast<std::size_t>(at - chunkStart))) {
        at = static_cast<const char*>(found);
        feeds.Offsets.push_back(static_cast<std::uint32_t>(at - chunkStart));
        ++at;
    }
    return feeds;
}

// Where line feed `number` (counted from 1) is; the end of the indexed bytes
// for one past the last.
std::uint64_t CLineIndex::lineFeedOffset(std::uint64_t number)
{
    if (number == 0 || number > lineFeedCount) {
        return indexed;
    }
    const std::uint64_t before = number - 1;
    // The last chunk with fewer line feeds before it than `number` holds it:
    // the one before the first run with more, or the last chunk begun.
    const auto following = std::upper_bound(runs.begin(), runs.end(), before,
        [](std::uint64_t count, const CChunkRun& run) { return count < run.LineFeedsBefore; });
    const std::uint64_t chunk = following == runs.end() ? chunksBegun - 1 : following->FirstChunk - 1;
    const CChunkLineFeeds& feeds = chunkLineFeeds(chunk);
    const std::uint64_t inChunk = before - (following - 1)->LineFeedsBefore;
    if (inChunk >= feeds.Offsets.size()) {
        return indexed;  // the bytes changed since they were indexed
    }
    return static_cast<std::uint64_t>(chunk) * chunkSize + feeds.Offsets[inChunk];
}

std::uint64_t CLineIndex::lineStart(std::uint64_t index)
{
    if (knownLine.Generation == generation && knownLine.Line == static_cast<std::int64_t>(index)) {
        return knownLine.Start;
    }
    return index == 0 ? 0 : lineFeedOffset(index) + 1;
}

std::uint64_t CLineIndex::lineEnd(std::uint64_t index)
{
    if (knownLine.Generation == generation && knownLine.Line == static_cast<std::int64_t>(index)) {
        return knownLine.End;
    }
    return lineFeedOffset(index + 1);
}

Kestrum::CString CLineIndex::LineBytes(std::int64_t index)
{
    Kestrum::CString line;
    if (index < 0 || index >= LineCount()) {
        return line;
    }
    const std::uint64_t number = static_cast<std::uint64_t>(index);
    const std::uint64_t start = lineStart(number);
    const std::uint64_t end = lineEnd(number);
    const std::uint64_t length = std::min<std::uint64_t>(end > start ? end - start : 0, longestLine);
    char* out = line.GetBufferSetLength(static_cast<int>(length));
    int readError = 0;
    std::size_t filled = bytes.ReadAt(out, static_cast<std::size_t>(length), start, readError);
    // Bytes that changed since they were indexed may hold a line feed: the line ends there.
    if (const void* lineFeed = std::memchr(out, '\n', filled)) {
        filled = static_cast<std::size_t>(static_cast<const char*>(lineFeed) - out);
    }
    line.ReleaseBuffer(static_cast<int>(filled));
    return line;
}

bool CLineIndex::LineIsCut(std::int64_t index)
{
    if (index < 0 || index >= LineCount()) {
        return false;
    }
    const std::uint64_t start = lineStart(static_cast<std::uint64_t>(index));
    const std::uint64_t end = lineEnd(static_cast<std::uint64_t>(index));
    return end > start && end - start > longestLine;
}

// ---- Searching ------------------------------------------------------------------

namespace {

// The lines of `bytes` that may show the filter's text: the line of each sign.
void linesWithSigns(const CShownTextFilter& filter, const char* bytes, std::size_t length,
    std::vector<ConsoleTools::CByteLineCandidate>& found)
{
    for (std::size_t at = 0; at < length;) {
        bool occurrence = false;
        const std::size_t sign = at + filter.FirstSign(bytes + at, length - at, occurrence);
        if (sign >= length) {
            return;
        }
        const void* before = sign > at ? memrchr(bytes + at, '\n', sign - at) : nullptr;
        const std::size_t start = before != nullptr ? static_cast<std::size_t>(static_cast<const char*>(before) - bytes) + 1 : at;
        found.push_back(ConsoleTools::CByteLineCandidate{start, occurrence});
        const void* end = std::memchr(bytes + sign, '\n', length - sign);
        at = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - bytes) + 1 : length;
    }
}

} // namespace

std::int64_t CLineIndex::NextLineThatMayShow(const CShownTextFilter& filter, std::int64_t from, std::int64_t to,
    bool forward)
{
    bool surely = false;
    return NextLineThatMayShow(filter, from, to, forward, surely);
}

std::int64_t CLineIndex::NextLineThatMayShow(const CShownTextFilter& filter, std::int64_t from, std::int64_t to,
    bool forward, bool& surely)
{
    surely = false;
    if (from < 0 || to > LineCount() || from >= to || !filter.Useful()) {
        return forward ? from : to - 1;
    }
    const CCollect collect = [&filter](const char* lines, std::size_t length,
                                 std::vector<ConsoleTools::CByteLineCandidate>& found) {
        linesWithSigns(filter, lines, length, found);
    };
    return forward ? nextLineForward(filter.Identity(), collect, from, to, surely)
                   : nextLineBackward(collect, from, to, surely);
}

std::int64_t CLineIndex::NextLineThatMayMatch(const ConsoleTools::CLineBytesMatcher& matcher, std::int64_t from,
    std::int64_t to, bool forward, bool& surely)
{
    surely = false;
    if (from < 0 || to > LineCount() || from >= to) {
        return forward ? from : to - 1;
    }
    const CCollect collect = [&matcher](const char* lines, std::size_t length,
                                 std::vector<ConsoleTools::CByteLineCandidate>& found) {
        matcher.LinesThatMayMatch(lines, length, found);
    };
    // The filter's identities are odd, the matchers' even: a window's candidates serve one of them.
    return forward ? nextLineForward(matcher.Identity() * 2, collect, from, to, surely)
                   : nextLineBackward(collect, from, to, surely);
}

std::uint64_t CLineIndex::windowCapacity() const
{
    return 2 * chunkSize;
}

char* CLineIndex::windowBytes()
{
    if (!searchBytes) {
        searchBytes.reset(new char[windowCapacity()]);
    }
    return searchBytes.get();
}

// The line feeds before `offset`, which is the end of the bytes indexed or
// where a chunk begins: kept by the index, not counted again.
std::uint64_t CLineIndex::lineFeedsBefore(std::uint64_t offset) const
{
    if (offset >= indexed) {
        return lineFeedCount;
    }
    const std::uint64_t chunk = offset / chunkSize;
    const auto following = std::upper_bound(runs.begin(), runs.end(), chunk,
        [](std::uint64_t value, const CChunkRun& run) { return value < run.FirstChunk; });
    return (following - 1)->LineFeedsBefore;
}

// Reads the window that starts at line start `start` (it runs to the end of
// the chunk after the one `start` is in, or of the bytes indexed) unless the
// window read last holds it, and collects its whole lines' candidates.
bool CLineIndex::windowAt(std::uint64_t start, std::uint64_t identity, const CCollect& collect)
{
    CSearchWindow& w = window;
    // A window that reached the end of the bytes indexed then holds their last line only while no byte came since.
    const bool current = w.Generation == generation && w.Identity == identity
        && (w.Ends == ChunkEnd || w.Start + w.Length == indexed);
    if (current && start >= w.Start && start < w.Start + w.Whole) {
        return true;
    }
    const std::uint64_t end = std::min(indexed, (start / chunkSize + 2) * chunkSize);
    const std::size_t wanted = static_cast<std::size_t>(end - start);
    int readError = 0;
    char* const bytesRead = windowBytes();
    const std::size_t got = bytes.ReadAt(bytesRead, wanted, start, readError);
    w.Generation = UINT64_MAX;
    if (got < wanted) {
        return false;
    }
    w.Start = start;
    w.Length = got;
    w.Identity = identity;
    w.Generation = generation;
    w.Ends = end == indexed ? IndexedEnd : ChunkEnd;
    // The lines it holds whole: to its last line feed, or to its end, which ends the last line there is.
    if (w.Ends == IndexedEnd) {
        w.Whole = got;
    } else {
        const void* lastLineFeed = memrchr(bytesRead, '\n', got);
        w.Whole = lastLineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lastLineFeed) - bytesRead) + 1 : 0;
    }
    w.Candidates.clear();
    collect(bytesRead, w.Whole, w.Candidates);
    return true;
}

// Forward, the search walks windows of whole lines and counts line feeds
// only up to the candidate it gives: the line where a window ends is what
// the index counted there. Where it goes on (the line after the one given,
// or `to`) is kept, and so is the window with its candidates, so that the
// next call reads nothing again: a search reads each byte about once.
std::int64_t CLineIndex::nextLineForward(std::uint64_t identity, const CCollect& collect, std::int64_t from,
    std::int64_t to, bool& surely)
{
    std::int64_t line = from;
    std::uint64_t start = 0;
    if (searchResume.Line == from && searchResume.Generation == generation && searchResume.Start <= indexed) {
        start = searchResume.Start;
    } else {
        start = lineStart(static_cast<std::uint64_t>(from));
    }
    searchResume.Line = -1;
    for (int read = 0; read < ForwardReadsPerCall; ++read) {
        if (start >= indexed || !windowAt(start, identity, collect)) {
            return line;  // the bytes changed under the index: look at the lines themselves
        }
        const CSearchWindow& w = window;
        if (w.Whole == 0) {
            // A line longer than the window, looked at whole.
            if (longLineMayMatch(line, start, collect, surely)) {
                return line;
            }
            // Ruled out; so much read is a call's work: the next line is where it stops.
            ++line;
            resumeAt(line, lineStart(static_cast<std::uint64_t>(line)));
            return line;
        }
        const char* const bytesRead = searchBytes.get();
        const std::size_t at = static_cast<std::size_t>(start - w.Start);
        const auto candidate = std::lower_bound(w.Candidates.begin(), w.Candidates.end(), at,
            [](const ConsoleTools::CByteLineCandidate& c, std::size_t offset) { return c.Start < offset; });
        const std::uint64_t left = static_cast<std::uint64_t>(to - line);
        const std::size_t until = candidate != w.Candidates.end() ? candidate->Start : w.Whole;
        if (candidate == w.Candidates.end() && w.Ends == IndexedEnd
            && static_cast<std::uint64_t>(to) >= lineFeedCount) {
            // Every line indexed is ruled out, and the index knows where the next one starts.
            if (static_cast<std::uint64_t>(to) == lineFeedCount) {
                resumeAt(to, lastLineStart);
            }
            return to;
        }
        // Where the window ends as a chunk does, the index knows the line feeds before its end.
        const bool rangeEndsInside =
            w.Ends == IndexedEnd || lineFeedsBefore(w.Start + w.Length) >= static_cast<std::uint64_t>(to);
        if (candidate != w.Candidates.end() || rangeEndsInside) {
            const CLineFeedsCounted counted = countLineFeedsUpTo(bytesRead + at, until - at, left);
            if (counted.Count >= left) {
                // Every line of the range ends before the candidate: the next range starts after them.
                resumeAt(to, start + counted.NthAt + 1);
                return to;
            }
            if (candidate == w.Candidates.end()) {
                return to;  // the window holds the rest of the bytes indexed, and no candidate
            }
            const std::int64_t found = line + static_cast<std::int64_t>(counted.Count);
            const void* lineFeed = std::memchr(bytesRead + candidate->Start, '\n', w.Whole - candidate->Start);
            const std::size_t end =
                lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytesRead) : w.Whole;
            if (end < w.Whole) {  // ended by a line feed, so it stays as it is while bytes are added
                knowLine(found, w.Start + candidate->Start, w.Start + end);
            }
            resumeAt(found + 1, w.Start + end + 1);
            surely = candidate->Surely;
            return found;
        }
        // No candidate: its lines are ruled out, and the next window starts with the line after them.
        line = static_cast<std::int64_t>(lineFeedsBefore(w.Start + w.Length));
        start = w.Start + w.Whole;
    }
    // The last line ruled out, which the caller looks at; it starts where its line feed before does.
    const char* const bytesRead = searchBytes.get();
    const std::size_t lastEnd = static_cast<std::size_t>(start - window.Start) - 1;
    const void* before = lastEnd > 0 ? memrchr(bytesRead, '\n', lastEnd) : nullptr;
    const std::uint64_t lastStart = before != nullptr
        ? window.Start + static_cast<std::uint64_t>(static_cast<const char*>(before) - bytesRead) + 1
        : window.Start;
    knowLine(line - 1, lastStart, start - 1);
    resumeAt(line, start);
    return line - 1;
}

// A line longer than a window, read whole when it is no longer than
// LongestLineSearched, so that a match far beyond what LineBytes() gives is
// found; a longer one is given to the caller, to look at what it can.
bool CLineIndex::longLineMayMatch(std::int64_t line, std::uint64_t start, const CCollect& collect, bool& surely)
{
    const std::uint64_t end = lineEnd(static_cast<std::uint64_t>(line));
    if (end <= start || end - start > LongestLineSearched) {
        return true;
    }
    std::vector<char> whole(static_cast<std::size_t>(end - start));
    int readError = 0;
    if (bytes.ReadAt(whole.data(), whole.size(), start, readError) < whole.size()
        || std::memchr(whole.data(), '\n', whole.size()) != nullptr) {
        return true;  // the bytes changed under the index: look at the line itself
    }
    std::vector<ConsoleTools::CByteLineCandidate> found;
    collect(whole.data(), whole.size(), found);
    if (found.empty()) {
        return false;
    }
    surely = found.front().Surely;
    return true;
}

// Backward, one window that ends where the range does (with the last line's
// line feed, so that an empty last line is a line of the window too): the
// last candidate in its whole lines, or the line where it begins when the
// range goes on before it.
std::int64_t CLineIndex::nextLineBackward(const CCollect& collect, std::int64_t from, std::int64_t to, bool& surely)
{
    const std::uint64_t regionStart = lineStart(static_cast<std::uint64_t>(from));
    const std::uint64_t lastLineEnd = lineEnd(static_cast<std::uint64_t>(to - 1));
    const std::uint64_t lastLineFeed = lastLineEnd < indexed ? 1 : 0;
    const std::uint64_t regionEnd = lastLineEnd + lastLineFeed;
    if (regionEnd <= regionStart) {
        return to - 1;  // the bytes changed under the index: look at the lines themselves
    }
    char* const bytesRead = windowBytes();
    const std::uint64_t wanted = std::min<std::uint64_t>(regionEnd - regionStart, windowCapacity());
    const std::uint64_t windowStart = regionEnd - wanted;
    int readError = 0;
    window.Generation = UINT64_MAX;  // the buffer no longer holds the forward window
    const std::size_t got = bytes.ReadAt(bytesRead, static_cast<std::size_t>(wanted), windowStart, readError);
    if (got < wanted) {
        return to - 1;  // shorter than indexed: the lines show what is left
    }
    // The lines after offset `at` of the window, that of `at` not counted.
    const auto linesAfter = [&](std::size_t at) {
        return static_cast<std::int64_t>(countLineFeedsIn(bytesRead + at, got - at) - lastLineFeed);
    };
    // A line that reaches past the window's start is not ruled out.
    std::size_t whole = 0;
    if (windowStart > regionStart) {
        const void* first = std::memchr(bytesRead, '\n', got);
        if (first == nullptr || static_cast<const char*>(first) == bytesRead + got - lastLineFeed) {
            return to - 1;
        }
        whole = static_cast<std::size_t>(static_cast<const char*>(first) - bytesRead) + 1;
    }
    std::vector<ConsoleTools::CByteLineCandidate>& found = window.Candidates;
    found.clear();
    collect(bytesRead + whole, got - whole, found);
    if (!found.empty()) {
        surely = found.back().Surely;
        return to - 1 - linesAfter(whole + found.back().Start);
    }
    if (windowStart > regionStart) {
        return to - 1 - linesAfter(0);
    }
    return from - 1;
}

void CLineIndex::resumeAt(std::int64_t line, std::uint64_t start)
{
    searchResume.Line = line;
    searchResume.Start = start;
    searchResume.Generation = generation;
}

void CLineIndex::knowLine(std::int64_t line, std::uint64_t start, std::uint64_t end)
{
    knownLine.Line = line;
    knownLine.Start = start;
    knownLine.End = end;
    knownLine.Generation = generation;
}

Kestrum::CUnicodeString ShownLine(const Kestrum::CString& bytes, bool keepEscapes)
{
    return DecodeSafeText(bytes.Ptr(), bytes.Length(), keepEscapes);
}

} // namespace Command
} // namespace Torvane
