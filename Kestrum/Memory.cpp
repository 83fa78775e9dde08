/*
 * Wraps malloc and free with byte counting and injected failures. doAlloc first asks whether a
 * failure is due, then allocates a header plus the requested bytes, counts them and returns the
 * address behind the header; doFree steps back to that header to undo the count. The counters are
 * relaxed atomics shared by all threads: each is exact by itself, but together they are no
 * consistent snapshot.
 */
#include "Kestrum/Memory.h"
#include "AllocatorTestHooks.h"

#include <atomic>
#include <cstdlib>

#include "Kestrum/Exceptions.h"

namespace Kestrum {
namespace {

// Each block starts with a header that records its size, so that doFree can
// keep the counts without being told the size.
struct alignas(alignof(std::max_align_t)) CBlockHeader {
    std::size_t Size;
};

std::atomic<std::size_t> currentBytes{0};
std::atomic<std::size_t> peakBytes{0};
std::atomic<std::size_t> allocationCount{0};
std::atomic<std::size_t> allocationsUntilFailure{0};
std::atomic<bool> injectedFailureFired{false};

bool injectedFailureDue() noexcept
{
    std::size_t remaining = allocationsUntilFailure.load(std::memory_order_relaxed);
    while (remaining != 0) {
        // Counts down once per doAlloc call: after FailAllocationAfter(3) two calls return false,
        // the third takes 1 to 0 and returns true, and 0 then stays. A failed exchange reloads
        // `remaining`, so two threads cannot both take the last step.
        if (allocationsUntilFailure.compare_exchange_weak(remaining, remaining - 1, std::memory_order_relaxed)) {
            return remaining == 1;
        }
    }
    return false;
}

void countAllocation(std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    const std::size_t now = currentBytes.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads `peak`, so the loop ends once another thread has stored a value at
    // least as high.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

} // namespace

void* doAlloc(std::size_t size)
{
    if (injectedFailureDue()) {
        injectedFailureFired.store(true, std::memory_order_relaxed);
        ThrowMemoryException();
    }
    // Without this check the sum below could wrap, and malloc would return a block too small for
    // the size.
    if (size > static_cast<std::size_t>(-1) - sizeof(CBlockHeader)) {
        ThrowMemoryException();
    }
    void* block = std::malloc(sizeof(CBlockHeader) + size);
    if (block == nullptr) {
        ThrowMemoryException();
    }
    static_cast<CBlockHeader*>(block)->Size = size;
    countAllocation(size);
    return static_cast<CBlockHeader*>(block) + 1;
}

void doFree(void* memory) noexcept
{
    if (memory == nullptr) {
        return;
    }
    CBlockHeader* header = static_cast<CBlockHeader*>(memory) - 1;
    currentBytes.fetch_sub(header->Size, std::memory_order_relaxed);
    std::free(header);
}

void ThrowMemoryException()
{
    throw CMemoryException();
}

CAllocationStatistics GetAllocationStatistics() noexcept
{
    return {currentBytes.load(std::memory_order_relaxed), peakBytes.load(std::memory_order_relaxed),
        allocationCount.load(std::memory_order_relaxed)};
}

void ResetAllocationPeak() noexcept
{
    peakBytes.store(currentBytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void FailAllocationAfter(std::size_t ordinal) noexcept
{
    injectedFailureFired.store(false, std::memory_order_relaxed);
    allocationsUntilFailure.store(ordinal, std::memory_order_relaxed);
}

bool InjectedAllocationFailureFired() noexcept
{
    return injectedFailureFired.load(std::memory_order_relaxed);
}

} // namespace Kestrum
