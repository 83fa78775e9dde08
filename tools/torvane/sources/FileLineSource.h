// The lines of a file for the viewer, without holding the file in memory.
//
// The lines are learned from the start of the file in steps, as far as the
// viewer asks (CLineIndex): a first page reads only about the bytes it shows,
// and only End counts the whole file. For any file the viewer shows the same
// as for the file's whole text split at line feeds. A file that grows shows
// its new lines once asked again (End); one that shrinks shows its new end.
#pragma once

#include <cstdint>
#include <memory>

#include "sources/IndexedLineSource.h"
#include "sources/LineIndex.h"

namespace Torvane {
namespace Command {

class CFileLineSource final : public CIndexedLineSource {
public:
    static constexpr int LongestLineRead = CLineIndex::LongestLineRead;
    static constexpr int IndexChunk = CLineIndex::Chunk;

    CFileLineSource() = default;

    // Opens the regular file at `path` and counts all its lines, for a viewer
    // that takes the count once. Returns 0, or an errno value: the file's own,
    // or ENOTSUP when it is not a regular file (it cannot be read at an
    // offset) or its size says nothing of its bytes (FileSizeSaysNothing):
    // such files are read as streams.
    int Open(const char* path);

    // Opens the regular file at `path` and reads nothing yet: the lines are
    // learned as the viewer asks. Results as Open.
    int OpenLazily(const char* path);

    // The same for a regular file that is open already (standard input
    // redirected from a file), from its current offset on. The descriptor is
    // duplicated and stays the caller's. Results as Open.
    int OpenLazily(int descriptor);

    // The lines of bytes from anywhere that reads at an offset, learned lazily.
    void OpenLazily(std::unique_ptr<CRandomAccessBytes> bytes);

    bool MoreMayCome() override { return index && !caughtUp && Error() == 0; }
    ConsoleTools::TLearnStep LearnMore() override;

    // Why a step failed (an errno value), or 0.
    int Error() const { return index ? index->Error() : 0; }

private:
    std::unique_ptr<CRandomAccessBytes> file;
    bool caughtUp = false;
};

// Whether the regular file open on `descriptor` is one whose size says
// nothing of what reading it gives, from `start` on: a file of a kernel file
// system (procfs, sysfs and the like, whose files are made as they are read),
// or one of size 0 that gives bytes all the same. Its bytes are to be read
// once, as a stream, not at offsets.
bool FileSizeSaysNothing(int descriptor, std::uint64_t start);

} // namespace Command
} // namespace Torvane
