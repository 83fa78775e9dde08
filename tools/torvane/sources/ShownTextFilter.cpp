#include "sources/ShownTextFilter.h"

#include <cstring>

#include "Kestrum/String.h"

namespace Torvane {
namespace Command {
namespace {

constexpr wchar_t ReplacementCharacter = L'\uFFFD';

// The characters that caret notation writes: "^", "@" to "_" (the control's
// 7-bit counterpart, capitals among them), "?" for DEL, "M-" before a C1 control.
bool madeByCaretNotation(wchar_t character)
{
    return character == L'^' || character == L'?' || character == L'M' || character == L'-'
        || (character >= L'@' && character <= L'_');
}

// UTF-8 of a C1 control: C2 80 to C2 9F.
bool isC1Lead(const char* bytes, std::size_t at, std::size_t length)
{
    return static_cast<unsigned char>(bytes[at]) == 0xC2 && at + 1 < length
        && static_cast<unsigned char>(bytes[at + 1]) >= 0x80 && static_cast<unsigned char>(bytes[at + 1]) <= 0x9F;
}

} // namespace

CShownTextFilter::CShownTextFilter(const Kestrum::CUnicodeString& searched) : text(searched)
{
    const Kestrum::CString encoded(searched, Kestrum::CP_UTF8);
    utf8.assign(encoded.Ptr(), static_cast<std::size_t>(encoded.Length()));
    useful = !utf8.empty();
    for (int i = 0; i < searched.Length(); ++i) {
        const wchar_t character = searched[i];
        useful = useful && character != ReplacementCharacter;
        spacesMatter = spacesMatter || character == L' ';
        caretsMatter = caretsMatter || madeByCaretNotation(character);
    }
}

bool CShownTextFilter::isReplaced(const char* bytes, std::size_t at, std::size_t length) const
{
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\r') {
        return true;
    }
    if (byte == '\t') {
        return spacesMatter;
    }
    if (!caretsMatter) {
        return false;
    }
    return (byte < 0x20 && byte != '\n') || byte == 0x7F || isC1Lead(bytes, at, length);
}

std::size_t CShownTextFilter::firstReplaced(const char* bytes, std::size_t length) const
{
    if (!caretsMatter && !spacesMatter) {
        const void* found = std::memchr(bytes, '\r', length);
        return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : length;
    }
    for (std::size_t at = 0; at < length; ++at) {
        if (isReplaced(bytes, at, length)) {
            return at;
        }
    }
    return length;
}

std::size_t CShownTextFilter::lastReplaced(const char* bytes, std::size_t length) const
{
    if (!caretsMatter && !spacesMatter) {
        const void* found = memrchr(bytes, '\r', length);
        return found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : length;
    }
    for (std::size_t at = length; at > 0; --at) {
        if (isReplaced(bytes, at - 1, length)) {
            return at - 1;
        }
    }
    return length;
}

std::size_t CShownTextFilter::FirstSign(const char* bytes, std::size_t length) const
{
    const void* occurrence = memmem(bytes, length, utf8.data(), utf8.size());
    const std::size_t found =
        occurrence != nullptr ? static_cast<std::size_t>(static_cast<const char*>(occurrence) - bytes) : length;
    // A replaced byte counts only before the first occurrence.
    const std::size_t replaced = firstReplaced(bytes, found);
    return replaced < found ? replaced : found;
}

std::size_t CShownTextFilter::LastSign(const char* bytes, std::size_t length) const
{
    std::size_t last = length;
    for (std::size_t at = 0; at + utf8.size() <= length;) {
        const void* occurrence = memmem(bytes + at, length - at, utf8.data(), utf8.size());
        if (occurrence == nullptr) {
            break;
        }
        last = static_cast<std::size_t>(static_cast<const char*>(occurrence) - bytes);
        at = last + 1;
    }
    // A replaced byte counts only after the last occurrence.
    const std::size_t from = last == length ? 0 : last + 1;
    const std::size_t replaced = lastReplaced(bytes + from, length - from);
    return replaced < length - from ? from + replaced : last;
}

} // namespace Command
} // namespace Torvane
