// The framework's allocator. Every allocation of the framework and of the
// toolkit goes through doAlloc/doFree, so that tests can count and fail them.
#pragma once

#include <cstddef>

namespace Kestrum {

// Returns memory for `size` bytes, aligned for any scalar type.
// Raises CMemoryException when the memory cannot be had; never returns null.
void* doAlloc(std::size_t size);

// Releases memory from doAlloc; null is accepted and ignored.
void doFree(void* block) noexcept;

// Raises CMemoryException.
[[noreturn]] void ThrowMemoryException();

// What the allocator holds right now, counted in requested bytes.
struct CAllocationStatistics {
    std::size_t CurrentBytes;  // held right now
    std::size_t PeakBytes;     // most held at once since the last ResetAllocationPeak
    std::size_t Allocations;   // successful doAlloc calls since program start
};

CAllocationStatistics GetAllocationStatistics() noexcept;

// Restarts the peak at the bytes held right now.
void ResetAllocationPeak() noexcept;

// Test mode: the allocation with number `ordinal` (1 = the next one) fails
// as if memory ran out; 0 switches failure injection off. Allocations after
// the injected failure succeed again.
void FailAllocationAfter(std::size_t ordinal) noexcept;

// True once an injected failure has fired since the last FailAllocationAfter.
bool InjectedAllocationFailureFired() noexcept;

} // namespace Kestrum
