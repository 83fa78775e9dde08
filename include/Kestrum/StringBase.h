// Shared-body strings: the common core of CUnicodeString and CString.
//
// A string is a handle to a body holding a reference count, the length, the
// capacity and the zero-terminated characters. Copies share the body; every
// writing operation first makes the body its own (copy-on-write), so a change
// never shows through another handle. Empty strings share one static body
// that is never counted or freed. Counts change atomically, so handles to one
// body may be copied and released on several threads at once.
#pragma once

#include <atomic>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>

#include "Kestrum/Memory.h"

namespace Kestrum {
namespace Detail {

template <class TChar>
struct CStringBody {
    std::atomic<int> RefCount;
    int Length;
    int Capacity;  // characters of room, the terminating zero not included; -1 marks the shared empty body

    TChar* Chars() noexcept { return reinterpret_cast<TChar*>(this + 1); }
    bool IsStatic() const noexcept { return Capacity < 0; }
};

// The one empty body of each character type (defined in the framework's library).
template <class TChar>
CStringBody<TChar>* EmptyBody() noexcept;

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

template <class TChar, class TDerived>
class CStringBase {
public:
    CStringBase() noexcept : body(EmptyBody<TChar>()) {}
    CStringBase(const TChar* text) : CStringBase(text, TextLength(text)) {}  // NOLINT: implicit by design
    CStringBase(const TChar* text, int length) : body(EmptyBody<TChar>())
    {
        if (text != nullptr && length > 0) {
            body = allocateBody(length);
            std::memcpy(body->Chars(), text, sizeof(TChar) * length);
            setLength(length);
        }
    }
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
    CStringBase(const CStringBase& other) noexcept : body(other.body) { retain(body); }
    CStringBase(CStringBase&& other) noexcept : body(other.body) { other.body = EmptyBody<TChar>(); }
    ~CStringBase() { release(body); }

    CStringBase& operator=(const CStringBase& other) noexcept
    {
        retain(other.body);
        release(body);
        body = other.body;
        return *this;
    }
    CStringBase& operator=(CStringBase&& other) noexcept
    {
        CStringBody<TChar>* taken = other.body;
        other.body = body;
        body = taken;
        return *this;
    }

    int Length() const noexcept { return body->Length; }
    bool IsEmpty() const noexcept { return body->Length == 0; }
    const TChar* Ptr() const noexcept { return body->Chars(); }

    // Reading outside the text gives 0.
    TChar operator[](int index) const noexcept
    {
        return index >= 0 && index < body->Length ? body->Chars()[index] : TChar(0);
    }

    // Writes one character; an index outside the text changes nothing.
    void SetAt(int index, TChar character)
    {
        if (index >= 0 && index < body->Length) {
            makeUnique(body->Length);
            body->Chars()[index] = character;
        }
    }

    bool operator==(const CStringBase& other) const noexcept
    {
        return body == other.body
            || (body->Length == other.body->Length
                && std::memcmp(body->Chars(), other.body->Chars(), sizeof(TChar) * body->Length) == 0);
    }
    bool operator!=(const CStringBase& other) const noexcept { return !(*this == other); }
    bool operator==(const TChar* text) const noexcept
    {
        const int length = TextLength(text);
        return length == body->Length
            && (length == 0 || std::memcmp(body->Chars(), text, sizeof(TChar) * length) == 0);
    }
    bool operator!=(const TChar* text) const noexcept { return !(*this == text); }

    // Index of the first `character` at or after `start`, or -1.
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

    // Index of the first occurrence of `pattern` at or after `start`, or -1;
    // an empty pattern is found nowhere.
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

    // `count` characters from `first`, clamped to the text: a negative first
    // counts from 0, a count past the end stops there, a count of 0 or less is empty.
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
    TDerived Left(int count) const { return Mid(0, count); }

    // Replaces, left to right and in place, every occurrence of `from` by `to`.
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

    // Appends `count` characters of `text`.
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

    // Makes this string the first run followed by the second.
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

    TDerived& operator+=(const CStringBase& other)
    {
        const CStringBase keep(other);  // `other` may be this very string
        concatStr(keep.Ptr(), keep.Length());
        return static_cast<TDerived&>(*this);
    }
    TDerived& operator+=(const TChar* text)
    {
        concatStr(text, TextLength(text));
        return static_cast<TDerived&>(*this);
    }
    TDerived& operator+=(TChar character)
    {
        concatStr(&character, 1);
        return static_cast<TDerived&>(*this);
    }
    friend TDerived operator+(const TDerived& left, const TDerived& right)
    {
        TDerived result;
        result.concatStr(left.Ptr(), left.Length(), right.Ptr(), right.Length());
        return result;
    }

    // Room for `capacity` characters without changing the text.
    void SetBufferLength(int capacity)
    {
        if (capacity > Capacity() || isShared()) {
            makeUnique(capacity > body->Length ? capacity : body->Length);
        }
    }

    // Characters of room in the string's own body.
    int Capacity() const noexcept { return body->IsStatic() ? 0 : body->Capacity; }

    // A writable buffer of `length` characters (plus a terminating zero); the
    // text it held is kept as far as it reaches. End with ReleaseBuffer.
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

    // Ends the buffer's use: the text is its first `length` characters, or up
    // to its first zero when `length` is negative. Clamped to the buffer.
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
