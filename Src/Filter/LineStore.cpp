// Lines in blocks of bytes with one offset each, and the feed from a descriptor.

#include "Torvane/LineStore.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Kestrum/Memory.h"

namespace Torvane {
namespace ConsoleTools {

// Keeps lines as bytes in blocks, a delimiter after each, with the delimiters' offsets in `ends`;
// a line's start follows from the end before it. Bytes come in whole through AddLine, or as a
// stream: Space lends room, Commit counts what was written there and splits it. What follows the
// last delimiter is pending until a delimiter, a cut or EndInput closes it. The descriptor feed
// reads into that room, or through a decoder first, and FeedAll repeats its steps, sleeping while
// there is no input.
CLineStore::CLineStore(char delimiter) : delimiter(delimiter) {}

CLineStore::~CLineStore()
{
    for (CBlock& block : blocks) {
        Kestrum::doFree(block.Bytes);
    }
}

// The unfinished line starts one past the last delimiter, or at 0 when no line has ended in this
// block yet: `ends.back()` is then an offset in an earlier block. Needs at least one block.
std::size_t CLineStore::pendingStart() const
{
    const CBlock& block = blocks.back();
    if (static_cast<std::int64_t>(ends.size()) == block.FirstLine) {
        return 0;
    }
    return ends.back() + std::size_t(1);
}

bool CLineStore::HasPending() const
{
    return !blocks.empty() && blocks.back().Used > pendingStart();
}

// Room for `needed` more bytes after what the current block holds: a new
// block when it lacks it, with the pending input moved there, since a line's
// bytes stay together.
void CLineStore::makeRoom(std::size_t needed)
{
    std::size_t pending = 0;
    const char* pendingBytes = nullptr;
    if (!blocks.empty()) {
        CBlock& block = current();
        if (block.Capacity - block.Used >= needed) {
            return;
        }
        const std::size_t start = pendingStart();
        pending = block.Used - start;
        pendingBytes = block.Bytes + start;
    }
    // The first block is small, for the many short lists; the later ones are
    // large, fewer blocks for long inputs. No huge pages: where the system
    // has to compact memory for them, a fault costs more than it saves.
    const std::size_t usual = blocks.empty() ? BlockSize : LargeBlockSize;
    // Twice what is needed, so that a long pending line is not moved again for each small
    // addition.
    const std::size_t capacity = std::max(usual, (pending + needed) * 2);
    CBlock grown;
    grown.Bytes = static_cast<char*>(Kestrum::doAlloc(capacity));
    grown.Capacity = capacity;
    grown.FirstLine = Count();
    if (pending > 0) {
        std::memcpy(grown.Bytes, pendingBytes, pending);
    }
    grown.Used = pending;
    blockBytes += capacity;
    if (!blocks.empty() && current().FirstLine == Count()) {
        // The block held nothing but the pending input: the new one replaces it.
        blockBytes -= current().Capacity;
        // Freed only now, since the pending bytes were copied out of it above.
        Kestrum::doFree(current().Bytes);
        current() = grown;
        return;
    }
    if (!blocks.empty()) {
        // The pending bytes now belong to the new block, so the old one ends after its last
        // delimiter.
        current().Used -= pending;
    }
    try {
        blocks.push_back(grown);
    } catch (...) {
        // `blocks` does not own the new bytes yet, so the destructor would not free them.
        Kestrum::doFree(grown.Bytes);
        Kestrum::ThrowMemoryException();
    }
}

void CLineStore::endLine(std::size_t end)
{
    ends.push_back(static_cast<std::uint32_t>(end));
}

void CLineStore::AddLine(const char* bytes, std::size_t length)
{
    // Pending input becomes a line of its own first; otherwise this line would be joined to it.
    EndInput();
    length = std::min(length, LongestLine);
    makeRoom(length + 1);
    CBlock& block = current();
    if (length > 0) {
        std::memcpy(block.Bytes + block.Used, bytes, length);
    }
    block.Bytes[block.Used + length] = delimiter;
    endLine(block.Used + length);
    block.Used += length + 1;
}

// The room is not counted as used until Commit, and a later makeRoom may move to another block, so
// the pointer is good only for the next Commit.
char* CLineStore::Space(std::size_t& room)
{
    makeRoom(MinimumSpace);
    CBlock& block = current();
    room = block.Capacity - block.Used;
    return block.Bytes + block.Used;
}

// `length` must not exceed the room Space gave. Committing "ab\ncd" to an empty block, with a line
// feed as delimiter, records the end 2 and leaves "cd" pending from offset 3.
void CLineStore::Commit(std::size_t length)
{
    CBlock& block = current();
    const char* scan = block.Bytes + block.Used;
    const char* end = scan + length;
    block.Used += length;
    while (scan < end) {
        const char* found = static_cast<const char*>(std::memchr(scan, delimiter, static_cast<std::size_t>(end - scan)));
        if (found == nullptr) {
            break;
        }
        endLine(static_cast<std::size_t>(found - block.Bytes));
        scan = found + 1;
    }
    // A line that no delimiter ends in time is cut, so that no block grows without bound.
    while (block.Used - pendingStart() > LongestLine && block.Used < block.Capacity) {
        const std::size_t cut = pendingStart() + LongestLine;
        // The added delimiter shifts the rest up by one byte, which is why the loop needs a free
        // byte in the block. A pending line of LongestLine + 5 bytes becomes a full line and 5
        // pending bytes.
        std::memmove(block.Bytes + cut + 1, block.Bytes + cut, block.Used - cut);
        block.Bytes[cut] = delimiter;
        endLine(cut);
        block.Used += 1;
    }
}

void CLineStore::EndInput()
{
    if (!HasPending()) {
        return;
    }
    makeRoom(1);
    // Taken after makeRoom, which may have moved the pending line to a new block.
    CBlock& block = current();
    block.Bytes[block.Used] = delimiter;
    endLine(block.Used);
    block.Used += 1;
}

std::size_t CLineStore::blockOf(std::int64_t index) const
{
    // The last block whose first line is at or before `index`.
    std::size_t low = 0;
    std::size_t high = blocks.size();
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (blocks[middle].FirstLine <= index) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

CLineBytes CLineStore::Line(std::int64_t index) const
{
    const CBlock& block = blocks[blockOf(index)];
    const std::size_t start = index == block.FirstLine ? 0 : ends[static_cast<std::size_t>(index) - 1] + std::size_t(1);
    CLineBytes line;
    line.Data = block.Bytes + start;
    line.Length = ends[static_cast<std::size_t>(index)] - start;
    return line;
}

CLineBytes CLineStore::ShownLine(std::int64_t index) const
{
    return asShown(Line(index));
}

// ---- Feeds -------------------------------------------------------------------


CLineFeed::~CLineFeed() = default;

// One step makes at most one successful read. An error or the end is remembered, so later calls
// answer the same without touching the descriptor.
TLearnStep CDescriptorLineFeed::FeedMore(CLineStore& store)
{
    if (error != 0) {
        return LS_Failed;
    }
    if (ended) {
        return LS_AtEnd;
    }
    pollfd ready{descriptor, POLLIN, 0};
    int polled;
    do {
        // A zero timeout only asks whether input is there. A failure other than an interruption
        // goes on to the read, which decides the outcome.
        polled = poll(&ready, 1, 0);
    } while (polled < 0 && errno == EINTR);
    if (polled == 0) {
        return LS_MustWait;
    }
    std::size_t room = 0;
    // Without a decoder the bytes are read straight into the store's block, with no copy between.
    char* space = decoder != nullptr ? nullptr : store.Space(room);
    if (decoder != nullptr) {
        raw.resize(readSize);
        space = raw.data();
        room = readSize;
    }
    const ssize_t got = readInto(space, std::min(room, readSize));
    if (got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return LS_MustWait;
        }
        // Saved before EndInput, which may allocate and change `errno`.
        error = errno;
        store.EndInput();
        return LS_Failed;
    }
    if (decoder != nullptr) {
        decoded.clear();
        if (got == 0) {
            // The decoder's last output has to be added before EndInput below closes the final
            // line.
            decoder->Finish(decoded);
        } else {
            decoder->Feed(raw.data(), static_cast<std::size_t>(got), decoded);
        }
        addDecoded(store, decoded);
    }
    if (got == 0) {
        ended = true;
        store.EndInput();
        return LS_AtEnd;
    }
    if (decoder == nullptr) {
        store.Commit(static_cast<std::size_t>(got));
    }
    return LS_Learned;
}

ssize_t CDescriptorLineFeed::readInto(char* space, std::size_t room)
{
    ssize_t got;
    do {
        got = read(descriptor, space, room);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Text larger than the room goes in by pieces; a line split between two of them stays pending and
// is joined by the next Commit.
void CDescriptorLineFeed::addDecoded(CLineStore& store, const std::string& utf8)
{
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t room = 0;
        char* space = store.Space(room);
        const std::size_t length = std::min(room, utf8.size() - at);
        std::memcpy(space, utf8.data() + at, length);
        store.Commit(length);
        at += length;
    }
}

TLearnStep FeedAll(CLineFeed& feed, CLineStore& store)
{
    for (;;) {
        const TLearnStep step = feed.FeedMore(store);
        if (step == LS_AtEnd || step == LS_Failed) {
            return step;
        }
        if (step == LS_MustWait) {
            pollfd ready{feed.InputDescriptor(), POLLIN, 0};
            // poll ignores a negative descriptor and would sleep forever, so a feed without one
            // counts as ended here.
            if (ready.fd < 0) {
                return LS_AtEnd;
            }
            poll(&ready, 1, -1);  // an interrupted wait only looks again
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
