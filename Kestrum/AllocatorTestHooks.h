// The allocator's hooks for the project's own tests, benchmarks and fuzzers:
// byte counts and injected allocation failures. Not installed, so hosts never
// see them.
#pragma once

#include <cstddef>

namespace Kestrum {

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
