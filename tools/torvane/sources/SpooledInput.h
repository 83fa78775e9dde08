// The lines of an input that cannot be read at an offset (a pipe, a terminal,
// a device), kept on disk as they arrive.
//
// The input is copied into an unlinked temporary file (the spool) and its
// lines are indexed as they are copied (CLineIndex), so memory stays bounded
// whatever the input's size. The disk is spared as well: the input is read
// only as far as the viewer looks (WantLines) plus ReadAhead, so that a fast
// producer waits as it would for less, and the spool stops at a limit
// (SetSpoolLimit) with a Notice(). Each step reads what has arrived, when it
// has: one poll that does not wait, then at most one read. The descriptor is
// never made non-blocking, since that flag is shared with every process that
// holds the same input (the shell among them).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sources/IndexedLineSource.h"
#include "sources/LineIndex.h"

namespace Torvane {
namespace Command {

// What went wrong with a spooled input.
enum TSpoolFailure : int {
    SF_None = 0,
    SF_CannotRead = 1,   // reading the input failed
    SF_CannotStore = 2,  // making or writing the spool failed: the folder cannot be written, the disk is full
};

class CSpooledLineSource final : public CIndexedLineSource {
public:
    // At most this much is read from the input per step: what a pipe holds.
    static constexpr int ReadSize = 64 * 1024;
    // How far past the start of the first line not wanted the input is read
    // before the steps pause: a few pages of long lines, a cut line
    // (CLineIndex::LongestLineRead) several times over.
    static constexpr std::uint64_t ReadAhead = 4 * 1024 * 1024;
    // The spool's limit unless told otherwise.
    static constexpr std::uint64_t DefaultSpoolLimit = std::uint64_t(1) << 30;

    CSpooledLineSource() = default;
    ~CSpooledLineSource() override;

    // Spools `input`, which is duplicated (so standard input may then be
    // turned to the terminal) and stays the caller's, into a new file in
    // `folder`. Reads nothing yet. Returns false when the spool cannot be
    // made; Failure() and Error() say why.
    bool Open(int input, const std::string& folder);

    // Opens `path` for reading (a named pipe, a device) and spools it the
    // same way; false with SF_CannotRead when it cannot be opened.
    bool OpenPath(const char* path, const std::string& folder);

    // The most bytes the spool keeps; 0 for no limit. At the limit the steps
    // fail (LS_Failed) with the input left open and unread, so that the
    // producer waits rather than dies, and Notice() says where the text stops.
    void SetSpoolLimit(std::uint64_t bytes) { limit = bytes; }
    bool ReachedLimit() const { return reachedLimit; }

    bool MoreMayCome() override { return input >= 0 && failure == SF_None && !reachedLimit; }
    void WantLines(std::int64_t count) override;
    // "cut short: REASON" after a failure, "cut short at --spool-max SIZE" at
    // the limit.
    Kestrum::CUnicodeString Notice() override { return notice; }

    // One poll that does not wait; when input has arrived, one read of at
    // most ReadSize bytes, written to the spool and counted. LS_MustWait
    // when nothing has arrived, LS_AtEnd once the input has ended (it is
    // then closed), LS_Paused without a look once ReadAhead bytes past the
    // lines wanted are kept, LS_Failed on a read or write error or at the
    // limit: the bytes read before stay shown, and every later step fails.
    ConsoleTools::TLearnStep LearnMore() override;

    // The input while it is open, else -1.
    int InputDescriptor() override { return input; }

    TSpoolFailure Failure() const { return failure; }
    int Error() const { return error; }  // the errno of the failure, or 0
    const std::string& Folder() const { return folder; }  // where the spool was to be made

private:
    bool fail(TSpoolFailure what, int why);
    bool readFarEnough();
    std::size_t roomUnderLimit() const;
    bool writeToSpool(const char* bytes, std::size_t length, std::size_t& written);
    void closeInput();

    int input = -1;
    std::string folder;
    std::unique_ptr<CDescriptorBytes> spool;
    std::unique_ptr<char[]> readBuffer;
    TSpoolFailure failure = SF_None;
    int error = 0;
    std::int64_t wanted = INT64_MAX;  // the lines the viewer looks at
    std::uint64_t pauseAt = 0;        // where the read-ahead ends, once line `wanted` has begun
    bool pauseAtKnown = false;
    std::uint64_t limit = DefaultSpoolLimit;
    bool reachedLimit = false;
    Kestrum::CUnicodeString notice;
};

// "1 GiB", "512 MiB", "64 KiB" for sizes that are whole units, else "N bytes".
std::string DescribeSize(std::uint64_t bytes);

// The folder for spools: $TMPDIR, or /tmp when it is unset or empty.
std::string SpoolFolder();

// Why `source` failed, as one line: "cannot read 'PATH': REASON", or "cannot
// keep 'PATH' in a temporary file in 'FOLDER': REASON"; paths made safe to show.
std::string DescribeSpoolFailure(const char* path, const CSpooledLineSource& source);

// Learns every line of `source` there will be, waiting for input when it
// must: for a viewer that takes the line count once. Returns the last step:
// LS_AtEnd, or LS_Failed.
ConsoleTools::TLearnStep LearnAllLines(ConsoleTools::CLineSource& source);

} // namespace Command
} // namespace Torvane
