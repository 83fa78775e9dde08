/// \file
/// A terminal whose character set is not UTF-8 (a Latin-1 xterm, a KOI8-R
/// console). The toolkit works in UTF-8 throughout; a host whose terminal
/// uses another character set asks for the conversion at the terminal's edge
/// with a CTerminalCharsetScope. Without one, nothing is converted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Torvane {
namespace ConsoleTools {

/// The character set of the locale that the environment names (LC_ALL,
/// LC_CTYPE, LANG), as nl_langinfo(CODESET) names it, whatever locale the
/// program itself has set: "ANSI_X3.4-1968" for C, POSIX or a locale that is
/// not installed.
std::string EnvironmentCodeset();

/// One character at a time between a character set that iconv knows and
/// Unicode. The character sets of locales are ASCII-compatible: a byte below
/// 0x80 that starts a character is that ASCII character, and the calls below
/// take it without iconv.
class CCharsetConverter {
public:
    /// What DecodeOne found at the start of its bytes.
    enum TDecoded : int {
        CD_Character = 0,  ///< a character: `character` and the `used` bytes it took
        CD_Unfinished,     ///< the bytes begin a character and end before it does
        CD_Invalid,        ///< the first byte begins no character of the set (`used` is 1)
    };

    /// The most bytes EncodeOne writes.
    static constexpr std::size_t MaxEncodedLength = 16;

    /// For `codeset`, an iconv name such as EnvironmentCodeset gives.
    /// Usable() is false when iconv knows no such set.
    explicit CCharsetConverter(const char* codeset) noexcept;
    ~CCharsetConverter();
    CCharsetConverter(const CCharsetConverter&) = delete;
    CCharsetConverter& operator=(const CCharsetConverter&) = delete;

    /// False when iconv knows no such set: the other calls then convert nothing.
    bool Usable() const noexcept;

    /// Decodes the character that `bytes` (count > 0) begin with (TDecoded).
    TDecoded DecodeOne(const char* bytes, std::size_t count, std::uint32_t& character, std::size_t& used) noexcept;

    /// Writes the set's bytes for `character` at `out` (room for
    /// MaxEncodedLength) and returns how many; 0 when the set has no such
    /// character or `character` is no Unicode scalar value.
    std::size_t EncodeOne(std::uint32_t character, char* out) noexcept;

private:
    // What iconv said once, for the characters a frame or a file has most:
    // those of two UTF-8 bytes at most, and the set's single bytes.
    struct CEncoded {
        std::uint8_t Known = 0;   // 0: not asked yet
        std::uint8_t Length = 0;  // 0: the set lacks it
        char Bytes[4] = {};
    };
    struct CDecoded {
        std::uint8_t Known = 0;   // 0: not asked yet
        bool Single = false;      // the byte alone is `Character`
        std::uint32_t Character = 0;
    };
    static constexpr std::uint32_t CachedCharacters = 0x800;

    TDecoded decodeWithIconv(const char* bytes, std::size_t count, std::uint32_t& character, std::size_t& used) noexcept;
    std::size_t encodeWithIconv(std::uint32_t character, char* out) noexcept;

    void* toUnicode;    // iconv_t, (iconv_t)-1 when not usable
    void* fromUnicode;
    CEncoded encoded[CachedCharacters];
    CDecoded decoded[128];  // the bytes 0x80 to 0xFF
};

/// Text in a set decoded to UTF-8 piece by piece, as it is read (the keys'
/// bytes, a file read in blocks): each byte that begins no character of the
/// set as U+FFFD, a character cut off at a piece's end kept for the next one.
class CCharsetStreamDecoder {
public:
    /// The longest start of a character kept for the next piece; a longer
    /// one begins no character of any set, and its first byte is bad.
    static constexpr std::size_t MaxKeptBytes = 8;

    /// Decodes with `charset`, which must outlive the decoder.
    explicit CCharsetStreamDecoder(CCharsetConverter& charset) : converter(charset) {}

    /// Appends the UTF-8 of `bytes` to `out`.
    void Feed(const char* bytes, std::size_t count, std::string& out);
    /// The text ended: a kept start of a character becomes U+FFFD.
    void Finish(std::string& out);
    /// True while the start of a character is kept.
    bool Pending() const noexcept { return !kept.empty(); }

private:
    CCharsetConverter& converter;
    std::string kept;
};

/// `utf8` in `charset`'s set as the terminal gets it through a
/// CTerminalCharsetScope (see there: "?" for what the set lacks), whole: a
/// character cut off at the end is one "?". For text that reaches the
/// terminal another way, such as messages on standard error.
std::string EncodeForTerminal(CCharsetConverter& charset, const char* utf8, std::size_t count);

/// Converts the terminal's bytes between `codeset` and UTF-8 for the scope's
/// lifetime, when `codeset` is not UTF-8 and iconv knows it (Converting()
/// tells); otherwise it changes nothing. One at a time; made and ended on the
/// thread that draws.
///
/// - What goes to the screen: bytes written through WriteToTerminal (the
///   screen model's output does) are taken as UTF-8 and written in the set.
///   ASCII, and so every control sequence, goes as it is. A character the set
///   does not have is written as one "?" for each column it takes (none for a
///   zero-width one), so the terminal's cursor stays where the toolkit
///   counts it; a C1 control and each ill-formed part of the UTF-8 are one
///   "?", never a raw byte. A character cut off at the end of a write waits
///   for the next one.
/// - With `replaceStandardOutput`, standard output, when descriptor 1 is a
///   terminal, is replaced by a line-buffered stream that writes through
///   WriteToTerminal; a host that has such a stream of its own passes false.
///   The previous stream is flushed first and put back at the end.
/// - What the keys send: standard input, when descriptor 0 is a terminal, is
///   replaced by a stream that reads descriptor 0 and gives UTF-8, so every
///   key read decodes the set's characters. A byte the set has no character
///   for becomes U+FFFD; a character cut between two reads is kept until its
///   rest arrives (a read that got only such a start fails with EINTR, as an
///   interrupted one does, and the key readers wait again); at the end of
///   input a kept start becomes U+FFFD.
/// - Line drawing is the host's choice: a set without box-drawing characters
///   gets "?" for them, so hosts draw ASCII lines where the set is not UTF-8.
class CTerminalCharsetScope {
public:
    /// Starts converting between `codeset` (as EnvironmentCodeset gives it)
    /// and UTF-8, as above; the streams are put back at the end.
    explicit CTerminalCharsetScope(const char* codeset, bool replaceStandardOutput = true);
    ~CTerminalCharsetScope();
    CTerminalCharsetScope(const CTerminalCharsetScope&) = delete;
    CTerminalCharsetScope& operator=(const CTerminalCharsetScope&) = delete;

    /// True when this scope converts; false for UTF-8, an unknown set, or a
    /// second scope while one is in effect.
    bool Converting() const noexcept;

    /// The scope's converters and streams; the toolkit's own.
    class CState;

private:
    CState* state;  // null when nothing is converted
};

/// Writes all `count` bytes to descriptor 1, going on after EINTR, converted
/// as the CTerminalCharsetScope in effect says (unchanged without one).
/// Returns 0, or the errno of the write that failed (EIO when a write took
/// nothing and gave no reason). Not for signal handlers.
int WriteToTerminal(const char* bytes, std::size_t count) noexcept;

} // namespace ConsoleTools
} // namespace Torvane
