/// \file
/// A growable array whose storage comes from the framework's allocator.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "Kestrum/Memory.h"

namespace Kestrum {

/// A growable array of `T`, in storage from doAlloc.
///
/// Elements are moved when the array grows, so `T` must be nothrow move
/// constructible. An operation that runs out of memory raises
/// CMemoryException. Not synchronised: one thread at a time.
template <class T>
class CArray {
public:
    /// An empty array; allocates nothing.
    CArray() noexcept = default;
    /// A copy of every element of `other`. If a copy throws, nothing leaks.
    // Delegates so that the destructor releases what was copied if a copy throws.
    CArray(const CArray& other) : CArray() { appendCopies(other); }
    /// Takes the elements of `other`, which is left empty.
    CArray(CArray&& other) noexcept { swap(other); }
    /// Releases the elements, the last first, and the storage.
    ~CArray()
    {
        DeleteAll();
        doFree(items);
    }

    /// Becomes a copy of `other`; if a copy throws, the array is left as it was.
    CArray& operator=(const CArray& other)
    {
        if (this != &other) {
            CArray copy(other);
            swap(copy);
        }
        return *this;
    }
    /// Exchanges the elements with `other`.
    CArray& operator=(CArray&& other) noexcept
    {
        swap(other);
        return *this;
    }

    /// The number of elements.
    int Size() const noexcept { return size; }
    /// True when there is no element.
    bool IsEmpty() const noexcept { return size == 0; }
    /// The number of elements there is room for without growing.
    int BufferSize() const noexcept { return capacity; }

    /// The element at `index`, 0 <= index < Size(); no range check.
    T& operator[](int index) noexcept { return items[index]; }
    /// The element at `index`, 0 <= index < Size(); no range check.
    const T& operator[](int index) const noexcept { return items[index]; }
    /// The first element, or null when nothing was ever allocated; valid until the array grows.
    T* Ptr() noexcept { return items; }
    /// The first element, or null when nothing was ever allocated; valid until the array grows.
    const T* Ptr() const noexcept { return items; }

    /// Appends a copy of `item`, which may be an element of this array. If
    /// memory runs out the array is left as it was.
    void Add(const T& item)
    {
        if (size < capacity) {
            ::new (static_cast<void*>(items + size)) T(item);
            ++size;
            return;
        }
        // The item may live in this array: copy it into the new storage before the old goes.
        Storage grown(grownCapacity(size + 1));
        ::new (static_cast<void*>(grown.Items + size)) T(item);
        adopt(grown);
        ++size;
    }
    /// Appends `item`, moved. If memory runs out the array is left as it was.
    void Add(T&& item)
    {
        if (size == capacity) {
            T kept(std::move(item));
            reserve(grownCapacity(size + 1));
            ::new (static_cast<void*>(items + size)) T(std::move(kept));
        } else {
            ::new (static_cast<void*>(items + size)) T(std::move(item));
        }
        ++size;
    }

    /// Grows with default-constructed elements or shrinks, releasing from the
    /// last; a negative size counts as 0.
    void SetSize(int newSize)
    {
        if (newSize < 0) {
            newSize = 0;
        }
        if (newSize <= size) {
            destroyBackTo(newSize);
            return;
        }
        if (newSize > capacity) {
            reserve(grownCapacity(newSize));
        }
        while (size < newSize) {
            ::new (static_cast<void*>(items + size)) T();
            ++size;
        }
    }

    /// Releases `count` elements from `index` on, the last first, and closes
    /// the gap. The range is clamped to the array; an index outside it, or a
    /// count of 0 or less, changes nothing.
    void DeleteAt(int index, int count = 1)
    {
        if (index < 0 || index >= size || count <= 0) {
            return;
        }
        if (count > size - index) {
            count = size - index;
        }
        for (int i = index + count - 1; i >= index; --i) {
            items[i].~T();
        }
        for (int i = index + count; i < size; ++i) {
            ::new (static_cast<void*>(items + i - count)) T(std::move(items[i]));
            items[i].~T();
        }
        size -= count;
    }

    /// Releases every element, the last first; the storage stays.
    void DeleteAll() noexcept { destroyBackTo(0); }

    /// Room for at least `newCapacity` elements, without the growth rule; never shrinks.
    void SetBufferSize(int newCapacity)
    {
        if (newCapacity > capacity) {
            reserve(newCapacity);
        }
    }

    /// Exchanges the elements and the storage with `other`.
    void swap(CArray& other) noexcept
    {
        std::swap(items, other.items);
        std::swap(size, other.size);
        std::swap(capacity, other.capacity);
    }

private:
    static_assert(std::is_nothrow_move_constructible<T>::value, "elements are moved when the array grows");

    // Memory for elements that frees itself unless adopted.
    struct Storage {
        explicit Storage(int count)
            : Items(static_cast<T*>(doAlloc(checkedBytes(count)))), Capacity(count) {}
        ~Storage() { doFree(Items); }
        Storage(const Storage&) = delete;
        Storage& operator=(const Storage&) = delete;
        T* Items;
        int Capacity;
    };

    static std::size_t checkedBytes(int count)
    {
        if (count < 0 || static_cast<std::size_t>(count) > static_cast<std::size_t>(-1) / 2 / sizeof(T)) {
            ThrowMemoryException();
        }
        return sizeof(T) * static_cast<std::size_t>(count);
    }

    // Out of room, the capacity grows by the larger of the shortfall and max(8, capacity / 2).
    int grownCapacity(int needed) const
    {
        const long long shortfall = static_cast<long long>(needed) - capacity;
        long long step = capacity / 2 > 8 ? capacity / 2 : 8;
        if (shortfall > step) {
            step = shortfall;
        }
        const long long grown = capacity + step;
        if (grown > 0x7fffffffLL) {
            if (needed < 0) {
                ThrowMemoryException();
            }
            return needed;
        }
        return static_cast<int>(grown);
    }

    void reserve(int newCapacity)
    {
        Storage grown(newCapacity);
        adopt(grown);
    }

    // Moves the elements into `grown`, which then becomes the array's storage.
    void adopt(Storage& grown) noexcept
    {
        for (int i = 0; i < size; ++i) {
            ::new (static_cast<void*>(grown.Items + i)) T(std::move(items[i]));
            items[i].~T();
        }
        doFree(items);
        items = grown.Items;
        capacity = grown.Capacity;
        grown.Items = nullptr;
    }

    void destroyBackTo(int newSize) noexcept
    {
        while (size > newSize) {
            --size;
            items[size].~T();
        }
    }

    void appendCopies(const CArray& other)
    {
        if (other.size == 0) {
            return;
        }
        reserve(other.size);
        for (int i = 0; i < other.size; ++i) {
            ::new (static_cast<void*>(items + i)) T(other.items[i]);
            ++size;
        }
    }

    T* items = nullptr;
    int size = 0;
    int capacity = 0;
};

} // namespace Kestrum
