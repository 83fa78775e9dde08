/// \file
/// Many lines kept compactly: their bytes one after another in large blocks
/// and one 4-byte offset per line, no string object per line. A million
/// lines of file paths (60 MB) take 64 MB. The lines of ShowFilterList
/// (FilterList.h), and what a line feed adds to them while it is shown.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Torvane/ScrolledLines.h"
#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace ConsoleTools {

/// The bytes of one line in a store, valid until the store is destroyed
/// (adding lines never moves the bytes of earlier ones).
struct CLineBytes {
    const char* Data = nullptr;  ///< the first byte
    std::size_t Length = 0;      ///< the number of bytes
};

/// Lines of bytes, added at the end, read by index.
///
/// - Lines are added whole (AddLine) or as raw input (Space, Commit,
///   EndInput): every delimiter byte in the input ends a line, and the bytes
///   after the last one wait for more input. A delimiter at the very end
///   starts no further line.
/// - A line longer than LongestLine bytes is ended there and the rest is the
///   next line: no screen shows that much of one.
/// - With the line feed as delimiter, ShownLine leaves out a carriage return
///   before it (CR LF input); Line keeps it: what was read.
/// - Memory: the bytes, in a first block of BlockSize and later ones of
///   LargeBlockSize (a longer line gets a block of its own), plus 4 bytes a
///   line and 32 a block. Out of memory raises the
///   framework's CMemoryException; the lines added before stay.
/// - Not synchronised: one thread at a time.
class CLineStore {
public:
    static constexpr std::size_t BlockSize = std::size_t(1) << 20;  ///< the bytes of the first block, unless a line needs more
    static constexpr std::size_t LargeBlockSize = std::size_t(8) << 20;  ///< the bytes of each later block
    /// Space() gives at least this much room.
    static constexpr std::size_t MinimumSpace = 4 * 1024;  // small, so that a block's end is not left unused
    static constexpr std::size_t LongestLine = std::size_t(1) << 30;  ///< a longer line is ended there

    /// `delimiter` ends the lines of raw input: '\n', or '\0' for NUL-separated input.
    explicit CLineStore(char delimiter = '\n');
    ~CLineStore();
    CLineStore(const CLineStore&) = delete;
    CLineStore& operator=(const CLineStore&) = delete;

    /// What ends a line of raw input.
    char Delimiter() const { return delimiter; }

    /// Adds one line of `length` bytes, as it is (a delimiter byte in it stays
    /// part of it). Input still waiting for its delimiter becomes a line first.
    void AddLine(const char* bytes, std::size_t length);

    /// Where the next raw input goes: at least MinimumSpace bytes, `room` of them.
    char* Space(std::size_t& room);
    /// `length` bytes were written at Space(): each delimiter among them ends a line.
    void Commit(std::size_t length);
    /// The input has ended: bytes waiting for a delimiter become the last line.
    void EndInput();
    /// Bytes of raw input wait for their delimiter.
    bool HasPending() const;

    /// The number of lines.
    std::int64_t Count() const { return static_cast<std::int64_t>(ends.size()); }
    /// Line `index` (0 <= index < Count()) as it was read, without its delimiter.
    CLineBytes Line(std::int64_t index) const;
    /// Line `index` as it is shown and matched: without a carriage return before a line feed.
    CLineBytes ShownLine(std::int64_t index) const;
    /// Calls `visit(index, CLineBytes)` with ShownLine(index) for every index
    /// in [from, to), in order: what a pass over many lines uses, as it finds
    /// each line's block once per block instead of once per line.
    template <class TVisit>
    void VisitShownLines(std::int64_t from, std::int64_t to, TVisit&& visit) const
    {
        if (from >= to) {
            return;
        }
        std::size_t block = blockOf(from);
        std::size_t start = from == blocks[block].FirstLine ? 0 : ends[static_cast<std::size_t>(from) - 1] + std::size_t(1);
        for (std::int64_t index = from; index < to; ++index) {
            while (block + 1 < blocks.size() && blocks[block + 1].FirstLine <= index) {
                ++block;
                start = 0;
            }
            const std::size_t end = ends[static_cast<std::size_t>(index)];
            visit(index, asShown(CLineBytes{blocks[block].Bytes + start, end - start}));
            start = end + 1;
        }
    }

    /// ShownLine for ascending indices, each line's block found from the
    /// last one's instead of searched for: a pass over some of the lines.
    class CForwardReader {
    public:
        /// Reads `store`, which must outlive the reader.
        explicit CForwardReader(const CLineStore& store) : store(store) {}
        /// ShownLine(index), for an index at or after the one asked before.
        CLineBytes Shown(std::int64_t index)
        {
            const std::vector<CBlock>& blocks = store.blocks;
            if (!started) {
                block = store.blockOf(index);
                started = true;
            }
            while (block + 1 < blocks.size() && blocks[block + 1].FirstLine <= index) {
                ++block;
            }
            const std::size_t start =
                index == blocks[block].FirstLine ? 0 : store.ends[static_cast<std::size_t>(index) - 1] + std::size_t(1);
            const std::size_t end = store.ends[static_cast<std::size_t>(index)];
            return store.asShown(CLineBytes{blocks[block].Bytes + start, end - start});
        }

    private:
        const CLineStore& store;
        std::size_t block = 0;
        bool started = false;
    };

    /// The bytes held in blocks, for memory accounts.
    std::uint64_t BlockBytes() const { return blockBytes; }

private:
    struct CBlock {
        char* Bytes = nullptr;
        std::size_t Capacity = 0;
        std::size_t Used = 0;         // lines and pending input
        std::int64_t FirstLine = 0;   // the index of its first line
    };

    CBlock& current() { return blocks.back(); }
    // A line as read, as it is shown and matched.
    CLineBytes asShown(CLineBytes line) const
    {
        if (delimiter == '\n' && line.Length > 0 && line.Data[line.Length - 1] == '\r') {
            --line.Length;
        }
        return line;
    }
    void makeRoom(std::size_t needed);
    void endLine(std::size_t end);
    std::size_t pendingStart() const;
    std::size_t blockOf(std::int64_t index) const;

    char delimiter;
    std::vector<CBlock> blocks;
    std::vector<std::uint32_t> ends;  // per line: where it ends in its block (its delimiter's offset)
    std::uint64_t blockBytes = 0;
};

/// Lines that are still arriving: each step adds what has come to a store,
/// without waiting. ShowFilterList calls it between keys.
class CLineFeed {
public:
    virtual ~CLineFeed();
    /// Adds to `store` what one bounded piece of work finds (at most one read):
    /// LS_Learned when it added bytes, LS_MustWait when nothing has come yet
    /// (wait on InputDescriptor()), LS_AtEnd once the input has ended (the
    /// store has its last line then), LS_Failed when reading failed (the lines
    /// read before stay; so does every later step).
    virtual TLearnStep FeedMore(CLineStore& store) = 0;
    /// What becomes readable when more can come after LS_MustWait; -1 for nothing.
    virtual int InputDescriptor() = 0;
};

/// The lines of a descriptor (a pipe, a file, a terminal), read in steps of
/// at most `readSize` bytes (64 KiB, what a pipe holds, unless asked) after a
/// poll that does not wait. The descriptor stays the caller's and is never
/// made non-blocking (that flag is shared with every process holding it).
/// With a character set, the bytes read are in that set and the store gets
/// their UTF-8 (CCharsetStreamDecoder), so that lines are shown and matched
/// as the toolkit's text; the store's lines are then UTF-8.
class CDescriptorLineFeed final : public CLineFeed {
public:
    /// The usual step: a bounded piece of work between two keys.
    static constexpr std::size_t DefaultReadSize = 64 * 1024;
    /// Reads `descriptor`, which stays open and the caller's, `readSize` bytes
    /// a step at most (larger steps cost fewer calls where no key waits);
    /// decoded from `charset` unless it is null (which must outlive the feed).
    explicit CDescriptorLineFeed(
        int descriptor, std::size_t readSize = DefaultReadSize, CCharsetConverter* charset = nullptr)
        : descriptor(descriptor), readSize(readSize)
    {
        if (charset != nullptr) {
            decoder.reset(new CCharsetStreamDecoder(*charset));
        }
    }
    TLearnStep FeedMore(CLineStore& store) override;
    int InputDescriptor() override { return ended ? -1 : descriptor; }
    /// The errno of the failed read, or 0.
    int Error() const { return error; }

private:
    // Where read() puts the bytes: the store's space, or the raw buffer when
    // they are decoded first.
    ssize_t readInto(char* space, std::size_t room);
    void addDecoded(CLineStore& store, const std::string& utf8);

    int descriptor;
    std::size_t readSize;
    bool ended = false;
    int error = 0;
    std::unique_ptr<CCharsetStreamDecoder> decoder;
    std::vector<char> raw;
    std::string decoded;
};

/// Feeds `store` from `feed` until the input ends or fails, waiting for input
/// when it must: LS_AtEnd or LS_Failed.
TLearnStep FeedAll(CLineFeed& feed, CLineStore& store);

} // namespace ConsoleTools
} // namespace Torvane
