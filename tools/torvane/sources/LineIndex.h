// Where the lines of a body of bytes begin, learned from its start in steps
// as far as someone asks, without holding the bytes in memory.
//
// The index keeps, for each fixed chunk of the bytes, how many line feeds come
// before it: 16 bytes per 64 KiB that hold a line feed, whatever the line
// lengths, and nothing more for chunks that hold none (a hole of a sparse
// file, a long line). A line is found from there by reading at most one chunk. Lines are those of the bytes split
// at line feeds: the first starts at 0, every line feed ends one, and a line
// feed at the very end starts no further line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Kestrum/String.h"
#include "Torvane/ScrolledLines.h"

namespace Torvane {
namespace Command {

// Bytes that can be read at any offset and whose size may change while they
// are shown: a file, the spool of a pipe.
class CRandomAccessBytes {
public:
    virtual ~CRandomAccessBytes() = default;

    // Reads up to `length` bytes at `offset` into `buffer` and returns how many
    // it read: fewer only at the end of the bytes or on an error, whose errno
    // it leaves in `error` (0 otherwise).
    virtual std::size_t ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error) = 0;

    // How many bytes there are now; on an error 0, with its errno in `error`.
    virtual std::uint64_t Size(int& error) = 0;

    // Where the first byte at or after `offset` lies that may be other than
    // zero: `offset` itself, unless a hole of a sparse file starts there
    // (holes read as zero bytes); UINT64_MAX when only a hole follows. The
    // default knows of no holes.
    virtual std::uint64_t DataFrom(std::uint64_t offset) { return offset; }
};

// The bytes of a descriptor that reads at an offset (a regular file), from
// `start` on. Owns the descriptor and closes it. It finds holes by moving the
// descriptor's file offset, so only when `ownOffset` says that no other
// process shares it (a descriptor it opened itself, not standard input).
class CDescriptorBytes final : public CRandomAccessBytes {
public:
    explicit CDescriptorBytes(int descriptor, std::uint64_t start = 0, bool ownOffset = true) noexcept
        : descriptor(descriptor), start(start), ownOffset(ownOffset)
    {
    }
    ~CDescriptorBytes() override;
    CDescriptorBytes(const CDescriptorBytes&) = delete;
    CDescriptorBytes& operator=(const CDescriptorBytes&) = delete;

    std::size_t ReadAt(char* buffer, std::size_t length, std::uint64_t offset, int& error) override;
    std::uint64_t Size(int& error) override;
    std::uint64_t DataFrom(std::uint64_t offset) override;

    int Descriptor() const { return descriptor; }

private:
    int descriptor;
    std::uint64_t start;
    bool ownOffset;
};

// What one step of the index came to.
enum TIndexStep : int {
    IS_Learned = 0,   // it counted more bytes, or found the bytes shorter or replaced
    IS_CaughtUp = 1,  // every byte there is now is indexed
    IS_Failed = 2,    // the bytes could not be read; Error() says why, and every later step fails
};

// The sizes an index works in (see CLineIndex's constants, which are the
// defaults). Fuzzing makes them small, so that small bytes cross every
// boundary; the command keeps the defaults.
struct CLineIndexSizes {
    int Chunk = 64 * 1024;
    int FirstRead = 4 * 1024;
    int LongestLineRead = 256 * 1024;
};

class CLineIndex {
public:
    // The index keeps one count per this many bytes, and finding a line reads
    // at most one such chunk. Chunks of bytes rather than of lines bound that
    // read for any line lengths.
    static constexpr int Chunk = CLineIndexSizes{}.Chunk;
    // The first step reads this much; each later one as much as all before
    // it, up to a chunk. So a first page reads at most twice the bytes its
    // lines take (at least this much), and a long count reads whole chunks.
    static constexpr int FirstRead = CLineIndexSizes{}.FirstRead;
    // A line longer than this many bytes is cut there: no terminal is wide
    // enough to show what follows, and a page stays cheap for any file.
    // LineIsCut() tells such a line, so that the cut can be shown.
    static constexpr int LongestLineRead = CLineIndexSizes{}.LongestLineRead;

    // Indexes `bytes`, which must outlive the index. Reads nothing yet. The
    // sizes are the constants above unless `sizes` says otherwise (at least
    // 1 each).
    explicit CLineIndex(CRandomAccessBytes& bytes, const CLineIndexSizes& sizes = CLineIndexSizes());

    // A step passes over at most this much of a hole, without reading it: a
    // hole holds no line feed.
    static constexpr std::uint64_t LongestHoleStep = std::uint64_t(1) << 30;

    // Reads and counts the next piece of the bytes after what is indexed: one
    // read of at most a chunk, or a hole passed over. It first looks at their size: bytes that were
    // cut short, or replaced by others (the last bytes indexed are no longer
    // what they were), make it start again from the first byte.
    TIndexStep Step();

    // Counts `length` bytes that were just added at the end of the indexed
    // bytes, as they are, without reading them back (a spool written to).
    void Append(const char* bytes, std::size_t length);

    // Lines known: those ended by a line feed, and the bytes after the last
    // line feed once no more bytes followed them when the index looked.
    std::int64_t LineCount() const { return static_cast<std::int64_t>(lineFeedCount) + (trailingLineKnown ? 1 : 0); }

    // The bytes of line `index` without its line feed, at most LongestLineRead
    // of them (or the sizes' own); empty for an index that is not known. Read from the bytes as
    // they are now: a line whose bytes have gone shows what is left of it, and
    // a line feed that is not where the index has it ends the line early.
    Kestrum::CString LineBytes(std::int64_t index);

    // A search's look at the bytes of lines [from, to) (0 <= from <= to <=
    // LineCount()), as CLineSource::NextLineThatMayShow asks: forward the
    // first line that may show the filter's text, backward the last, or a
    // line where it stopped after reads of at most two chunks (one backward,
    // ForwardReadsPerCall forward); `to` (forward) or `from - 1` (backward)
    // when no line of the range may.
    static constexpr int SearchWindow = 2 * Chunk;
    // Forward, a call reads at most this many windows, going on while none
    // holds a candidate.
    static constexpr int ForwardReadsPerCall = 8;
    std::int64_t NextLineThatMayShow(const class CShownTextFilter& filter, std::int64_t from, std::int64_t to,
        bool forward);
    // The same, `surely` saying that the line given shows the text (the
    // filter found the text's own bytes in it).
    std::int64_t NextLineThatMayShow(const class CShownTextFilter& filter, std::int64_t from, std::int64_t to,
        bool forward, bool& surely);
    // A line longer than a window is read whole to be looked at, up to this
    // many bytes; a longer one is not ruled out.
    static constexpr std::uint64_t LongestLineSearched = 16 * 1024 * 1024;
    // The same for a matcher (CLineSource::NextLineThatMayMatch): `surely`
    // says that the line given matches.
    std::int64_t NextLineThatMayMatch(const ConsoleTools::CLineBytesMatcher& matcher, std::int64_t from,
        std::int64_t to, bool forward, bool& surely);

    // Whether line `index` is longer than LongestLineRead, so that
    // LineBytes() gives only its start.
    bool LineIsCut(std::int64_t index);

    // Where line `index` (0 <= index <= line feeds counted) starts in the bytes.
    std::uint64_t LineStartOffset(std::uint64_t index) { return lineStart(index); }
    // Where the line after the last line feed counted starts (0 before one).
    std::uint64_t LastLineStart() const { return lastLineStart; }
    std::uint64_t LineFeedCount() const { return lineFeedCount; }

    std::uint64_t IndexedBytes() const { return indexed; }
    int Error() const { return error; }

private:
    // Where the line feeds of one chunk's indexed bytes are, as offsets into it.
    struct CChunkLineFeeds {
        std::uint64_t Chunk = UINT64_MAX;
        std::uint64_t Covered = 0;     // the chunk's bytes that were indexed when it was read
        std::uint64_t Generation = 0;  // the index's generation then
        std::vector<std::uint32_t> Offsets;
    };

    char* buffer();
    void absorb(const char* bytes, std::size_t length);
    void keepTail(const char* bytes, std::size_t length);
    void beginChunk();
    void passHole(std::uint64_t length);
    void restart();
    bool replacedSinceLastLook(std::uint64_t size);
    std::uint64_t lineFeedOffset(std::uint64_t number);
    std::uint64_t lineStart(std::uint64_t index);
    std::uint64_t lineEnd(std::uint64_t index);
    const CChunkLineFeeds& chunkLineFeeds(std::uint64_t chunk);
    // Appends the candidates among whole lines of bytes (CLineBytesMatcher).
    using CCollect = std::function<void(const char*, std::size_t, std::vector<ConsoleTools::CByteLineCandidate>&)>;
    std::int64_t nextLineForward(std::uint64_t identity, const CCollect& collect, std::int64_t from, std::int64_t to,
        bool& surely);
    std::int64_t nextLineBackward(const CCollect& collect, std::int64_t from, std::int64_t to, bool& surely);
    bool windowAt(std::uint64_t start, std::uint64_t identity, const CCollect& collect);
    bool longLineMayMatch(std::int64_t line, std::uint64_t start, const CCollect& collect, bool& surely);
    std::uint64_t windowCapacity() const;
    char* windowBytes();
    std::uint64_t lineFeedsBefore(std::uint64_t offset) const;
    void resumeAt(std::int64_t line, std::uint64_t start);
    void knowLine(std::int64_t line, std::uint64_t start, std::uint64_t end);

    CRandomAccessBytes& bytes;
    const std::uint64_t chunkSize;
    const std::uint64_t firstRead;
    const std::uint64_t longestLine;
    std::uint64_t indexed = 0;        // the bytes counted so far, from 0
    std::uint64_t lineFeedCount = 0;  // line feeds among them
    std::uint64_t lastLineStart = 0;  // just after the last of them
    std::uint64_t sizeLastSeen = 0;
    char lastByte = '\n';             // the last byte counted
    // The last bytes counted, up to TailLength: when the size changes, bytes
    // that are no longer these tell that the input was replaced (a log
    // truncated and written anew).
    static constexpr std::size_t TailLength = 32;
    char tail[TailLength] = {};
    std::size_t tailLength = 0;
    bool trailingLineKnown = false;   // the bytes after the last line feed count as a line
    int error = 0;
    // The line feeds before the first byte of each chunk begun, as runs of
    // chunks with the same count: a chunk that holds no line feed (in a hole,
    // in a long line) adds nothing, so that a sparse file's index grows with
    // its data, not its size.
    struct CChunkRun {
        std::uint64_t FirstChunk;
        std::uint64_t LineFeedsBefore;
    };
    std::vector<CChunkRun> runs;
    std::uint64_t chunksBegun = 1;
    std::unique_ptr<char[]> chunkBytes;
    std::unique_ptr<char[]> searchBytes;  // a search's window, apart from the chunk that finds lines
    // Where a forward search goes on: line `Line` starts at `Start`.
    struct CSearchResume {
        std::int64_t Line = -1;
        std::uint64_t Start = 0;
        std::uint64_t Generation = 0;
    };
    CSearchResume searchResume;
    // The window a forward search read last, and the candidates of its whole lines.
    enum TWindowEnd { ChunkEnd, IndexedEnd };
    struct CSearchWindow {
        std::uint64_t Start = 0;
        std::size_t Length = 0;
        std::size_t Whole = 0;  // its bytes that are whole lines
        TWindowEnd Ends = ChunkEnd;
        std::uint64_t Identity = 0;
        std::uint64_t Generation = UINT64_MAX;  // none yet
        std::vector<ConsoleTools::CByteLineCandidate> Candidates;
    };
    CSearchWindow window;
    // The line a search gave last, where the caller looks next.
    struct CKnownLine {
        std::int64_t Line = -1;
        std::uint64_t Start = 0;
        std::uint64_t End = 0;
        std::uint64_t Generation = 0;
    };
    CKnownLine knownLine;
    // Changes whenever the index starts again, so that no chunk read before stays in use.
    std::uint64_t generation = 0;
    // The last two chunks visited: a page's lines lie in one or two of them,
    // so each chunk is read once per page at most, not once per line.
    CChunkLineFeeds visited[2];
    int lastVisited = 0;
};

// A line's bytes as the viewer shows them: decoded from UTF-8, made inert.
// With `keepEscapes`, ESC stays (MakeSafeForTerminal).
Kestrum::CUnicodeString ShownLine(const Kestrum::CString& bytes, bool keepEscapes = false);

} // namespace Command
} // namespace Torvane
