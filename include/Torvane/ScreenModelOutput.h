/// \file
/// Standard output drawn through a screen model: the terminal gets only the
/// cells that changed since it was last drawn.
///
/// Without it, the toolkit's frames reach the terminal exactly as its calls
/// write them, a whole frame for every key. With it, what is written to
/// standard output is applied to a model of the screen, and each time the
/// stream is flushed (before every key or line read, or when its buffer is
/// full) the terminal is sent the difference. The screen looks as the full
/// frames would make it look; over a slow line, such as a serial console, a
/// key costs tens of bytes instead of thousands.
#pragma once

namespace Torvane {
namespace ConsoleTools {

/// Replaces standard output, for the object's lifetime, with a stream of the
/// toolkit's own that sends the terminal on descriptor 1 only what changed.
///
/// - It installs only when descriptor 1 is a terminal, the C library can make
///   such a stream (glibc's fopencookie) and no other one is installed; else
///   it does nothing and standard output stays as it is (IsActive() tells).
///   Descriptor 1 stays the terminal, so GetConsoleSize and the key-read modes
///   are unchanged.
/// - Construction flushes standard output first; the new stream is fully
///   buffered with a large buffer and writes to descriptor 1, whatever the
///   previous stream wrote to. Destruction flushes it, puts the previous
///   standard output back and frees everything. A program that exits while
///   the object lives still has its last output flushed through it.
/// - The first output, the first after a resize (noticed at each flush) and
///   the first after NotifyTerminalChanged are full frames: the bytes as
///   written, or, when they clear the screen, an erase and every cell that is
///   not blank. Whatever the model does not know (another program's escape
///   sequences, a title, a bell, a switch of screens) goes as written too;
///   once the toolkit has cleared the screen in known colours and placed the
///   cursor, differences follow again. A sequence that changes the
///   terminal's modes leaves every later byte as written.
/// - Output that reaches the terminal another way is not seen by the model:
///   std::cout (which keeps the stream it started with), writes to
///   descriptor 1, a signal handler's bytes, a child's output. Call
///   NotifyTerminalChanged afterwards, as after a continue from a stop (from
///   the SIGCONT handler): the next flush then sends a full frame.
/// - Echoed input (ReadString, or any read while the terminal echoes) changes
///   the screen behind the model: a flush made while the terminal echoes is
///   followed by a full frame.
/// - The model assumes that the terminal is in its default colours and
///   renditions when the object is made and after a continue.
/// - A failed write to descriptor 1 fails the stream's flush (fflush returns
///   EOF and sets ferror(stdout)); the next flush then sends a full frame.
/// - Not thread-safe, like the rest of the toolkit; not for signal handlers.
class CScreenModelOutput {
public:
    CScreenModelOutput() noexcept;
    ~CScreenModelOutput();

    CScreenModelOutput(const CScreenModelOutput&) = delete;
    CScreenModelOutput& operator=(const CScreenModelOutput&) = delete;

    /// True when standard output is this object's stream.
    bool IsActive() const noexcept { return stream != nullptr; }

    /// The errno of the first write to descriptor 1 that failed while this
    /// object lived; 0 when none failed or the object is not active. The
    /// stream's error flag goes when the stream does: a host that looks at
    /// ferror(stdout) after a dialog asks this before the object ends.
    int WriteError() const noexcept;

private:
    class CStream;
    CStream* stream;
};

} // namespace ConsoleTools
} // namespace Torvane
