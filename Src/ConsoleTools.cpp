// The console toolkit: text output and line input, the menu and the
// scrolled-text viewer.
//
// Output goes through printf to the buffered standard output stream and is
// never flushed here: the standard streams flush it when input is requested,
// so whatever was drawn is on the screen before a key or a line is awaited.

#include <cstdio>
#include <cwchar>

#include "ConsoleToolsInternal.h"
#include "InternalErrorSites.h"
#include "Kestrum/InternalError.h"
#include "Kestrum/String.h"

namespace Torvane {
namespace ConsoleTools {

using Kestrum::CString;

namespace {

void reportInternalError(int line)
{
    Kestrum::GenerateInternalError(0, L"", L"", InternalErrorSite::ToolkitPath, line, 0);
}

// ---- Text output ----------------------------------------------------------

constexpr wchar_t CarriageReturn = L'\r';
constexpr wchar_t LineFeed = L'\n';

// The text as Write sends it: up to its first NUL, a carriage return before
// every line feed that does not follow one, and CR LF at the end when asked.
// The appended CR LF lies behind a NUL of the text and is then not sent either.
CUnicodeString withTerminalLineEnds(const CUnicodeString& text, bool addNewLine)
{
    const wchar_t* chars = text.Ptr();
    const int textLength = text.Length();
    const wchar_t* nul = std::wmemchr(chars, L'\0', static_cast<std::size_t>(textLength));
    const int sent = nul != nullptr ? static_cast<int>(nul - chars) : textLength;
    const bool appendLineEnd = addNewLine && sent == textLength;

    auto needsReturn = [chars](const wchar_t* lineFeed) {
        return lineFeed == chars || lineFeed[-1] != CarriageReturn;
    };
    const wchar_t* const end = chars + sent;
    int addedReturns = 0;
    for (const wchar_t* lf = std::wmemchr(chars, LineFeed, sent); lf != nullptr;
         lf = std::wmemchr(lf + 1, LineFeed, static_cast<std::size_t>(end - lf - 1))) {
        addedReturns += needsReturn(lf) ? 1 : 0;
    }
    if (addedReturns == 0 && sent == textLength && !appendLineEnd) {
        return text;  // nothing to change: share the caller's body
    }

    CUnicodeString output;
    wchar_t* out = output.GetBufferSetLength(sent + addedReturns + (appendLineEnd ? 2 : 0));
    const wchar_t* copied = chars;
    for (const wchar_t* lf = std::wmemchr(chars, LineFeed, sent); lf != nullptr;
         lf = std::wmemchr(lf + 1, LineFeed, static_cast<std::size_t>(end - lf - 1))) {
        if (needsReturn(lf)) {
            out = std::wmemcpy(out, copied, static_cast<std::size_t>(lf - copied)) + (lf - copied);
            *out++ = CarriageReturn;
            copied = lf;
        }
    }
    out = std::wmemcpy(out, copied, static_cast<std::size_t>(end - copied)) + (end - copied);
    if (appendLineEnd) {
        *out++ = CarriageReturn;
        *out++ = LineFeed;
    }
    return output;
}

} // namespace

void Write(const CUnicodeString& text, bool addNewLine)
{
    const CString encoded(withTerminalLineEnds(text, addNewLine), Kestrum::CP_UTF8);
    std::printf("%s", encoded.Ptr());
}

// ---- Line input -----------------------------------------------------------

CUnicodeString ReadString(int maxLength)
{
    if (maxLength < 2) {
        return CUnicodeString();  // a buffer with room for the NUL alone takes no byte
    }
    CString line;
    char* buffer = line.GetBufferSetLength(maxLength);
    if (std::fgets(buffer, maxLength, stdin) == nullptr) {
        // Nothing was read: the buffer holds no byte of input, so none is returned.
        line.ReleaseBuffer(0);
        reportInternalError(InternalErrorSite::ReadStringNothingRead);
        return CUnicodeString();
    }
    int length = 0;
    while (length < maxLength && buffer[length] != 0) {
        ++length;
    }
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) {
        --length;
    }
    line.ReleaseBuffer(length);
    return line.CreateUnicodeString(Kestrum::CP_OEMCP);
}

// ---- Menu -----------------------------------------------------------------

// ---- Scrolled-text viewer -------------------------------------------------

} // namespace ConsoleTools
} // namespace Torvane
