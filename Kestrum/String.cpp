/*
 * Supplies the static empty string bodies and converts between wide and narrow text. Both
 * conversions check the code page, measure the result, size the buffer once and then fill it; all
 * accepted code pages mean UTF-8 here.
 */
#include "Kestrum/String.h"

#include "Kestrum/Exceptions.h"
#include "Utf8.h"

namespace Kestrum {
namespace Detail {
namespace {

template <class TChar>
struct CEmptyBodyStorage {
    CStringBody<TChar> Body;
    TChar Zero;
};

CEmptyBodyStorage<wchar_t> emptyWide{{{0}, 0, -1}, 0};
CEmptyBodyStorage<char> emptyNarrow{{{0}, 0, -1}, 0};

} // namespace

template <>
CStringBody<wchar_t>* EmptyBody<wchar_t>() noexcept
{
    return &emptyWide.Body;
}

template <>
CStringBody<char>* EmptyBody<char>() noexcept
{
    return &emptyNarrow.Body;
}

} // namespace Detail

namespace {

void requireUtf8(unsigned codePage)
{
    if (codePage != CP_ACP && codePage != CP_OEMCP && codePage != CP_UTF8) {
        throw CException("unsupported code page");
    }
}

} // namespace

CString::CString(const wchar_t* text, unsigned codePage) : CString(CUnicodeString(text), codePage) {}

CString::CString(const CUnicodeString& text, unsigned codePage)
{
    requireUtf8(codePage);
    const std::size_t count = static_cast<std::size_t>(text.Length());
    const std::size_t length = Utf8::EncodedLength(text.Ptr(), count);
    // The character count fits an int, but the byte count may not: 600 million characters of four
    // bytes need 2.4 billion, above INT_MAX.
    if (length > static_cast<std::size_t>(INT_MAX)) {
        ThrowMemoryException();
    }
    char* buffer = GetBufferSetLength(static_cast<int>(length));
    Utf8::Encode(text.Ptr(), count, buffer);
}

CUnicodeString CString::CreateUnicodeString(unsigned codePage) const
{
    requireUtf8(codePage);
    const std::size_t count = static_cast<std::size_t>(Length());
    const std::size_t length = Utf8::DecodedLength(Ptr(), count);
    CUnicodeString result;
    // The cast cannot overflow: each decoded character takes at least one byte, so `length` is at
    // most `count`, which came from an int.
    wchar_t* buffer = result.GetBufferSetLength(static_cast<int>(length));
    Utf8::Decode(Ptr(), count, buffer);
    return result;
}

} // namespace Kestrum
