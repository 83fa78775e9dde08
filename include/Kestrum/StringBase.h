/// \file
/// Shared-body strings: the common core of CUnicodeString and CString.
///
/// A string is a handle to a body holding a reference count, the length, the
/// capacity and the zero-terminated characters. Copies share the body; every
/// writing operation first makes the body its own (copy-on-write), so a change
/// never shows through another handle. Empty strings share one static body
/// that is never counted or freed. Counts change atomically, so handles to one
/// body may be copied and released on several threads at once; one handle is
/// used by one thread at a time. Lengths are counted in characters (TChar),
/// and an operation whose result would not fit in an int raises CMemoryException.
#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>

#include "Kestrum/Memory.h"

namespace Kestrum {
/// What the framework's strings are made of; hosts use CUnicodeString and CString.
namespace Detail {

/// The shared body of a string, followed in memory by its characters.
template <class TChar>
struct CStringBody {
    std::atomic<int> RefCount;  ///< the handles that share the body
    int Length;                 ///< characters of text
    int Capacity;  ///< characters of room, the terminating zero not included; -1 marks the shared empty body

    /// The characters, zero-terminated.
    TChar* Chars() noexcept { return reinterpret_cast<TChar*>(this + 1); }
    /// True for the shared empty body, which is never counted or freed.
    bool IsStatic() const noexcept { return Capacity < 0; }
};

/// The one empty body of each character type (defined in the framework's library).
template <class TChar>
CStringBody<TChar>* EmptyBody() noexcept;

/// The characters of `text` before its first zero, at most INT_MAX; 0 for null.
template <class TChar>
int TextLength(const TChar* text) noexcept
{
    if (text == nullptr) {
        return 0;
    }
    const TChar* end = text;
    while (*end != 0) {
        ++end;
    }
    const std::ptrdiff_t length = end - text;
    return length > INT_MAX ? INT_MAX : static_cast<int>(length);
}

/// The common core of CUnicodeString (TChar wchar_t) and CString (TChar char);
/// TDerived is the string class itself, which the operations return.
template <class TChar, class TDerived>
class CStringBase {
public:
    /// An empty string; allocates nothing.
    CStringBase() noexcept : body(EmptyBody<TChar>()) {}
    /// A copy of `text` up to its first zero; null gives an empty string.
    CStringBase(const TChar* text) : CStringBase(text, TextLength(text)) {}  // NOLINT: implicit by design
    /// A copy of the first `length` characters of `text`, zeros included;
    /// null or a length of 0 or less gives an empty string.
    CStringBase(const TChar* text, int length) : body(EmptyBody<TChar>())
    {
        if (text != nullptr && length > 0) {
            body = allocateBody(length);
            std::memcpy(body->Chars(), text, sizeof(TChar) * length);
            setLength(length);
        }
    }
    /// `count` copies of `character`; a count of 0 or less gives an empty string.
    CStringBase(TChar character, int count) : body(EmptyBody<TChar>())
    {
        if (count > 0) {
            body = allocateBody(count);
            TChar* chars = body->Chars();
            for (int i = 0; i < count; ++i) {
                chars[i] = character;
            }
            setLength(count);
        }
    }
    /// Shares the body of `other`.
    CStringBase(const CStringBase& other) noexcept : body(other.body) { retain(body); }
    /// Takes the body of `other`, which becomes empty.
    CStringBase(CStringBase&& other) noexcept : body(other.body) { other.body = EmptyBody<TChar>(); }
    /// Releases the body; the last handle frees it.
    ~CStringBase() { release(body); }

    /// Shares the body of `other`, releasing its own.
    CStringBase& operator=(const CStringBase& other) noexcept
    {
        retain(other.body);
        release(body);
        body = other.body;
        return *this;
    }
    /// Exchanges the bodies with `other`.
    CStringBase& operator=(CStringBase&& other) noexcept
    {
        CStringBody<TChar>* taken = other.body;
        other.body = body;
        body = taken;
        return *this;
    }

    /// The number of characters.
    int Length() const noexcept { return body->Length; }
    /// True when there is no character.
    bool IsEmpty() const noexcept { return body->Length == 0; }
    /// The characters, zero-terminated; valid until the string is changed or released.
    const TChar* Ptr() const noexcept { return body->Chars(); }

    /// The character at `index`; reading outside the text gives 0.
    TChar operator[](int index) const noexcept
    {
        return index >= 0 && index < body->Length ? body->Chars()[index] : TChar(0);
    }

    /// Writes one character; an index outside the text changes nothing.
    void SetAt(int index, TChar character)
    {
        if (index >= 0 && index < body->Length) {
            makeUnique(body->Length);
            body->Chars()[index] = character;
        }
    }

    /// True when both texts have the same characters.
    bool operator==(const CStringBase& other) const noexcept
    {
        return body == other.body
            || (body->Length == other.body->Length
                && std::memcmp(body->Chars(), other.body->Chars(), sizeof(TChar) * body->Length) == 0);
    }
    /// True when the texts differ.
    bool operator!=(const CStringBase& other) const noexcept { return !(*this == other); }
    /// True when the text equals `text` up to its first zero (null is empty).
    bool operator==(const TChar* text) const noexcept
    {
        const int length = TextLength(text);
        return length == body->Length
            && (length == 0 || std::memcmp(body->Chars(), text, sizeof(TChar) * length) == 0);
    }
    /// True when the text differs from `text`.
    bool operator!=(const TChar* text) const noexcept { return !(*this == text); }

    /// Index of the first `character` at or after `start` (a negative start counts from 0), or -1.
    int Find(TChar character, int start = 0) const noexcept
    {
        const TChar* chars = body->Chars();
        for (int i = start < 0 ? 0 : start; i < body->Length; ++i) {
            if (chars[i] == character) {
                return i;
            }
        }
        return -1;
    }

    /// Index of the first occurrence of `pattern` at or after `start`, or -1;
    /// an empty pattern is found nowhere.
    int Find(const TChar* pattern, int start = 0) const noexcept
    {
        const int patternLength = TextLength(pattern);
        if (patternLength == 0) {
            return -1;
        }
        const TChar* chars = body->Chars();
        for (int i = start < 0 ? 0 : start; i + patternLength <= body->Length; ++i) {
            if (chars[i] == pattern[0]
                && std::memcmp(chars + i, pattern, sizeof(TChar) * patternLength) == 0) {
                return i;
            }
        }
        return -1;
    }

    /// `count` characters from `first`, clamped to the text: a negative first
    /// counts from 0, a count past the end stops there, a count of 0 or less is
    /// empty. The whole text comes back sharing its body.
    TDerived Mid(int first, int count) const
    {
        if (first < 0) {
            first = 0;
        }
        if (first >= body->Length || count <= 0) {
            return TDerived();
        }
        if (count > body->Length - first) {
            count = body->Length - first;
        }
        if (first == 0 && count == body->Length) {
            return static_cast<const TDerived&>(*this);
        }
        return TDerived(body->Chars() + first, count);
    }
    /// The first `count` characters, as Mid(0, count).
    TDerived Left(int count) const { return Mid(0, count); }

    /// Replaces, left to right, every occurrence of `from` by `to`; an empty
    /// `from` changes nothing. If memory runs out the string is left as it was.
    void ReplaceAll(const TChar* from, const TChar* to)
    {
        const int fromLength = TextLength(from);
        const int toLength = TextLength(to);
        if (fromLength == 0) {
            return;
        }
        long long occurrences = 0;
        for (int at = Find(from); at >= 0; at = Find(from, at + fromLength)) {
            ++occurrences;
        }
        if (occurrences == 0) {
            return;
        }
        const int newLength = checkedLength(body->Length + occurrences * (toLength - fromLength));
        CStringBody<TChar>* result = allocateBody(newLength);
        const TChar* source = body->Chars();
        TChar* target = result->Chars();
        int read = 0;
        for (int at = Find(from); at >= 0; at = Find(from, at + fromLength)) {
            std::memcpy(target, source + read, sizeof(TChar) * (at - read));
            target += at - read;
            std::memcpy(target, to, sizeof(TChar) * toLength);
            target += toLength;
            read = at + fromLength;
        }
        std::memcpy(target, source + read, sizeof(TChar) * (body->Length - read));
        replaceBody(result, newLength);
    }

    /// Appends `count` characters of `text`, which may lie in this string;
    /// null or a count of 0 or less appends nothing.
    void concatStr(const TChar* text, int count)
    {
        if (text == nullptr || count <= 0) {
            return;
        }
        const int oldLength = body->Length;
        const int newLength = checkedLength(static_cast<long long>(oldLength) + count);
        if (text >= body->Chars() && text < body->Chars() + oldLength) {
            // Appending a part of itself: copy it out before the body may move.
            const TDerived part(text, count);
            concatStr(part.Ptr(), count);
            return;
        }
        reserveForAppend(newLength);
        std::memcpy(body->Chars() + oldLength, text, sizeof(TChar) * count);
        setLength(newLength);
    }

    /// Makes this string the first run followed by the second; a null run or
    /// a negative count stands for no characters.
    void concatStr(const TChar* first, int firstCount, const TChar* second, int secondCount)
    {
        if (first == nullptr || firstCount < 0) {
            firstCount = 0;
        }
        if (second == nullptr || secondCount < 0) {
            secondCount = 0;
        }
        const int newLength = checkedLength(static_cast<long long>(firstCount) + secondCount);
        CStringBody<TChar>* result = allocateBody(newLength);
        if (firstCount > 0) {
            std::memcpy(result->Chars(), first, sizeof(TChar) * firstCount);
        }
        if (secondCount > 0) {
            std::memcpy(result->Chars() + firstCount, second, sizeof(TChar) * secondCount);
        }
        replaceBody(result, newLength);
    }

    /// Appends `other`, which may be this very string.
    TDerived& operator+=(const CStringBase& other)
    {
        const CStringBase keep(other);  // `other` may be this very string
        concatStr(keep.Ptr(), keep.Length());
        return static_cast<TDerived&>(*this);
    }
    /// Appends `text` up to its first zero.
    TDerived& operator+=(const TChar* text)
    {
        concatStr(text, TextLength(text));
        return static_cast<TDerived&>(*this);
    }
    /// Appends one character.
    TDerived& operator+=(TChar character)
    {
        concatStr(&character, 1);
        return static_cast<TDerived&>(*this);
    }
    /// A new string: `left` followed by `right`.
    friend TDerived operator+(const TDerived& left, const TDerived& right)
    {
        TDerived result;
        result.concatStr(left.Ptr(), left.Length(), right.Ptr(), right.Length());
        return result;
    }

    /// Room for `capacity` characters in a body of the string's own, without changing the text.
    void SetBufferLength(int capacity)
    {
        if (capacity > Capacity() || isShared()) {
            makeUnique(capacity > body->Length ? capacity : body->Length);
        }
    }

    /// Characters of room in the string's own body; 0 for the shared empty body.
    int Capacity() const noexcept { return body->IsStatic() ? 0 : body->Capacity; }

    /// A writable buffer of `length` characters (plus a terminating zero) in
    /// a body of the string's own; the text it held is kept as far as it
    /// reaches, and a negative length counts as 0. End with ReleaseBuffer.
    TChar* GetBufferSetLength(int length)
    {
        if (length < 0) {
            length = 0;
        }
        if (length == 0 && body->IsStatic()) {
            return body->Chars();  // the shared empty body's zero is never written
        }
        makeUnique(length);
        setLength(length);
        return body->Chars();
    }

    /// Ends the buffer's use: the text is its first `length` characters, or up
    /// to its first zero when `length` is negative. Clamped to the buffer.
    void ReleaseBuffer(int length = -1)
    {
        if (body->IsStatic()) {
            return;
        }
        const int room = body->Length;
        if (length < 0 || length > room) {
            int zero = 0;
            while (zero < room && body->Chars()[zero] != 0) {
                ++zero;
            }
            length = length < 0 ? zero : room;
        }
        setLength(length);
    }

    /// Makes the string empty, releasing its body.
    void Empty() noexcept
    {
        release(body);
        body = EmptyBody<TChar>();
    }

private:
    friend class CStringTestAccess;  // the project's tests read the share count

    static int checkedLength(long long length)
    {
        if (length < 0 || length > maxLength()) {
            ThrowMemoryException();
        }
        return static_cast<int>(length);
    }
    static constexpr int maxLength() noexcept
    {
        return static_cast<int>((INT_MAX - sizeof(CStringBody<TChar>)) / sizeof(TChar)) - 1;
    }

    static CStringBody<TChar>* allocateBody(int capacity)
    {
        checkedLength(capacity);
        void* memory = doAlloc(sizeof(CStringBody<TChar>) + sizeof(TChar) * (static_cast<std::size_t>(capacity) + 1));
        CStringBody<TChar>* created = ::new (memory) CStringBody<TChar>;
        created->RefCount.store(1, std::memory_order_relaxed);
        created->Length = 0;
        created->Capacity = capacity;
        created->Chars()[0] = 0;
        return created;
    }

    static void retain(CStringBody<TChar>* shared) noexcept
    {
        if (!shared->IsStatic()) {
            shared->RefCount.fetch_add(1, std::memory_order_relaxed);
        }
    }
    static void release(CStringBody<TChar>* shared) noexcept
    {
        if (!shared->IsStatic() && shared->RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            shared->~CStringBody<TChar>();
            doFree(shared);
        }
    }

    bool isShared() const noexcept
    {
        return body->IsStatic() || body->RefCount.load(std::memory_order_acquire) != 1;
    }

    // Gives this handle a body of its own with room for `capacity` characters.
    void makeUnique(int capacity)
    {
        if (!isShared() && capacity <= body->Capacity) {
            return;
        }
        const int kept = body->Length < capacity ? body->Length : capacity;
        CStringBody<TChar>* own = allocateBody(capacity);
        std::memcpy(own->Chars(), body->Chars(), sizeof(TChar) * kept);
        replaceBody(own, kept);
    }

    // Room to append up to `length`, growing geometrically so repeated appends stay linear.
    void reserveForAppend(int length)
    {
        if (!isShared() && length <= body->Capacity) {
            return;
        }
        long long grown = static_cast<long long>(Capacity()) + Capacity() / 2;
        if (grown < length) {
            grown = length;
        }
        if (grown > maxLength()) {
            grown = maxLength();
        }
        makeUnique(static_cast<int>(grown));
    }

    void replaceBody(CStringBody<TChar>* replacement, int length) noexcept
    {
        release(body);
        body = replacement;
        setLength(length);
    }

    void setLength(int length) noexcept
    {
        body->Length = length;
        body->Chars()[length] = 0;
    }

    CStringBody<TChar>* body;
};

} // namespace Detail
} // namespace Kestrum
