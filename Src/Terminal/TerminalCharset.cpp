// The terminal's character set at its edge: every screen byte leaves through
// WriteToTerminal and every key byte enters through the converting stdin
// stream, so these two are the only places that know the set.

#include "TerminalCharset.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "Torvane/DisplayWidth.h"
#include "Torvane/Windows.h"

namespace Torvane {
namespace ConsoleTools {

// ---- The two conversions ---------------------------------------------------

namespace {

void appendUtf8(std::uint32_t character, std::string& out)
{
    char encoded[Kestrum::Utf8::MaxEncodedLength];
    out.append(encoded, static_cast<std::size_t>(Kestrum::Utf8::EncodeOne(character, encoded) - encoded));
}

bool isC1Control(std::uint32_t character)
{
    return character >= 0x80 && character < 0xA0;
}

} // namespace

void CCharsetStreamDecoder::Feed(const char* bytes, std::size_t count, std::string& out)
{
    kept.append(bytes, count);
    std::size_t at = 0;
    while (at < kept.size()) {
        const unsigned char first = static_cast<unsigned char>(kept[at]);
        if (first < 0x80) {
            out += static_cast<char>(first);
            ++at;
            continue;
        }
        std::uint32_t character = 0;
        std::size_t used = 1;
        const std::size_t left = kept.size() - at;
        const CCharsetConverter::TDecoded decoded = converter.DecodeOne(kept.data() + at, left, character, used);
        if (decoded == CCharsetConverter::CD_Unfinished && left < MaxKeptBytes) {
            break;  // the rest comes with the next read
        }
        if (decoded == CCharsetConverter::CD_Character) {
            appendUtf8(character, out);
            at += used;
        } else {
            appendUtf8(Kestrum::Utf8::ReplacementCharacter, out);
            ++at;
        }
    }
    kept.erase(0, at);
}

void CCharsetStreamDecoder::Finish(std::string& out)
{
    if (!kept.empty()) {
        appendUtf8(Kestrum::Utf8::ReplacementCharacter, out);
        kept.clear();
    }
}

void CTerminalKeyBytesDecoder::Feed(const char* bytes, std::size_t count, std::string& out)
{
    static const char introducer[] = "\x1b[M";
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (reportBytesLeft > 0) {
            out += bytes[i];
            --reportBytesLeft;
            runStart = i + 1;
            continue;
        }
        const char byte = bytes[i];
        introducerBytesSeen = byte == introducer[introducerBytesSeen] ? introducerBytesSeen + 1
            : byte == introducer[0]                                  ? 1
                                                                     : 0;
        if (introducerBytesSeen == 3) {
            text.Feed(bytes + runStart, i + 1 - runStart, out);
            runStart = i + 1;
            introducerBytesSeen = 0;
            reportBytesLeft = 3;
        }
    }
    text.Feed(bytes + runStart, count - runStart, out);
}

void CTerminalOutputEncoder::Feed(const char* bytes, std::size_t count, std::string& out)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = p + count;
    while (p < end) {
        if (!utf8.Pending() && *p < 0x80) {
            const unsigned char* run = p;
            while (p < end && *p < 0x80) {
                ++p;
            }
            out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
            continue;
        }
        switch (utf8.Feed(*p)) {
        case Kestrum::Utf8::U8_NeedMore:
            ++p;
            break;
        case Kestrum::Utf8::U8_Done:
            putCharacter(utf8.Character(), out);
            ++p;
            break;
        case Kestrum::Utf8::U8_IllFormed:
            out += '?';
            ++p;
            break;
        case Kestrum::Utf8::U8_IllFormedBeforeByte:
            out += '?';  // the byte starts the next character: taken again
            break;
        }
    }
}

void CTerminalOutputEncoder::Finish(std::string& out)
{
    if (utf8.Finish()) {
        out += '?';
    }
}

void CTerminalOutputEncoder::putCharacter(std::uint32_t character, std::string& out)
{
    char encoded[CCharsetConverter::MaxEncodedLength];
    const std::size_t length = isC1Control(character) ? 0 : converter.EncodeOne(character, encoded);
    if (length > 0) {
        out.append(encoded, length);
        return;
    }
    // As many columns as the toolkit counted for the character, so that the
    // cursor and every later cell stay where the screen model puts them.
    const int columns = isC1Control(character) ? 1 : CharacterWidth(static_cast<wchar_t>(character));
    out.append(static_cast<std::size_t>(columns), '?');
}

std::string EncodeForTerminal(CCharsetConverter& charset, const char* utf8, std::size_t count)
{
    CTerminalOutputEncoder encoder(charset);
    std::string encoded;
    encoder.Feed(utf8, count, encoded);
    encoder.Finish(encoded);
    return encoded;
}

// ---- The scope and its streams ---------------------------------------------

class CTerminalCharsetScope::CState {
public:
    explicit CState(const char* codeset) : converter(codeset), encoder(converter), decoder(converter) {}

    CCharsetConverter converter;
    CTerminalOutputEncoder encoder;
    CTerminalKeyBytesDecoder decoder;
    std::string encoded;        // one write's bytes in the set, kept for its capacity
    std::string decoded;        // one read's UTF-8 ...
    std::size_t decodedTaken = 0;  // ... and how much of it the stream has taken
    std::FILE* input = nullptr;
    std::FILE* previousInput = nullptr;
    std::FILE* output = nullptr;
    std::FILE* previousOutput = nullptr;
    std::unique_ptr<char[]> outputBuffer;
};

namespace {

CTerminalCharsetScope::CState* active = nullptr;

// A frame of a large console in one write.
constexpr std::size_t OutputBufferBytes = 64 * 1024;
// Key bytes come a few at a time; a paste in pieces of this size.
constexpr std::size_t InputReadBytes = 1024;

int writeAll(const char* bytes, std::size_t count) noexcept
{
    while (count > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 && errno != 0 ? errno : EIO;  // 0 bytes written: no reason given
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return 0;
}

ssize_t readConverted(void* cookie, char* buffer, std::size_t size)
{
    CTerminalCharsetScope::CState& state = *static_cast<CTerminalCharsetScope::CState*>(cookie);
    if (state.decodedTaken >= state.decoded.size()) {
        state.decoded.clear();
        state.decodedTaken = 0;
        char raw[InputReadBytes];
        const ssize_t got = ::read(STDIN_FILENO, raw, sizeof raw);
        if (got < 0) {
            return -1;  // errno as the read left it: EINTR is tried again by the readers
        }
        try {
            if (got == 0) {
                state.decoder.Finish(state.decoded);
            } else {
                state.decoder.Feed(raw, static_cast<std::size_t>(got), state.decoded);
            }
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            return -1;
        }
        if (got == 0 && state.decoded.empty()) {
            return 0;
        }
        if (state.decoded.empty()) {
            // Only the start of a character came: no byte to give yet, and no
            // end of input. The readers take this as an interrupted read and
            // wait for the descriptor again, so a time limit still holds.
            errno = EINTR;
            return -1;
        }
    }
    const std::size_t length = std::min(size, state.decoded.size() - state.decodedTaken);
    std::memcpy(buffer, state.decoded.data() + state.decodedTaken, length);
    state.decodedTaken += length;
    return static_cast<ssize_t>(length);
}

ssize_t writeConverted(void*, const char* bytes, std::size_t count)
{
    const int error = WriteToTerminal(bytes, count);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return static_cast<ssize_t>(count);
}

bool readsConvertedInput() noexcept
{
    return active != nullptr && active->input != nullptr && stdin == active->input;
}

} // namespace

CTerminalCharsetScope::CTerminalCharsetScope(const char* codeset, bool replaceStandardOutput) : state(nullptr)
{
    if (active != nullptr || codeset == nullptr || IsUtf8Codeset(codeset)) {
        return;
    }
    std::unique_ptr<CState> made(new (std::nothrow) CState(codeset));
    if (made == nullptr || !made->converter.Usable()) {
        return;
    }
#if defined(__GLIBC__)
    if (isatty(STDIN_FILENO) != 0) {
        cookie_io_functions_t reads{};
        reads.read = readConverted;
        made->input = fopencookie(made.get(), "r", reads);
        if (made->input != nullptr) {
            made->previousInput = stdin;
            stdin = made->input;  // glibc's stdin is a variable that every reader reads
        }
    }
    if (replaceStandardOutput && isatty(STDOUT_FILENO) != 0) {
        made->outputBuffer.reset(new (std::nothrow) char[OutputBufferBytes]);
        cookie_io_functions_t writes{};
        writes.write = writeConverted;
        made->output = made->outputBuffer != nullptr ? fopencookie(nullptr, "w", writes) : nullptr;
        if (made->output != nullptr) {
            std::setvbuf(made->output, made->outputBuffer.get(), _IOLBF, OutputBufferBytes);
            std::fflush(stdout);
            made->previousOutput = stdout;
            stdout = made->output;
        }
    }
#endif
    state = made.release();
    active = state;
}

CTerminalCharsetScope::~CTerminalCharsetScope()
{
    if (state == nullptr) {
        return;
    }
    // What is still buffered goes out converted, whichever stream holds it.
    std::fflush(stdout);
    if (state->output != nullptr) {
        if (stdout == state->output) {
            stdout = state->previousOutput;
        }
        std::fclose(state->output);
    }
    if (state->input != nullptr) {
        if (stdin == state->input) {
            stdin = state->previousInput;
        }
        std::fclose(state->input);
    }
    std::string rest;
    state->encoder.Finish(rest);
    writeAll(rest.data(), rest.size());
    active = nullptr;
    delete state;
}

bool CTerminalCharsetScope::Converting() const noexcept
{
    return state != nullptr;
}

int WriteToTerminal(const char* bytes, std::size_t count) noexcept
{
    if (active == nullptr) {
        return writeAll(bytes, count);
    }
    std::string& encoded = active->encoded;
    encoded.clear();
    try {
        active->encoder.Feed(bytes, count, encoded);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    return writeAll(encoded.data(), encoded.size());
}

int KeyInputDescriptor() noexcept
{
    return readsConvertedInput() ? STDIN_FILENO : fileno(stdin);
}

bool ConvertedInputWaiting() noexcept
{
    return readsConvertedInput() && active->decodedTaken < active->decoded.size();
}

} // namespace ConsoleTools
} // namespace Torvane
