/// \file
/// The framework's allocator. Every allocation of the framework and of the
/// toolkit goes through doAlloc/doFree, so that tests can count and fail them
/// (the hooks for that live beside the framework's sources, not in the installed headers).
/// Both are safe to call from several threads at once.
#pragma once

#include <cstddef>

namespace Kestrum {

/// Returns memory for `size` bytes, aligned for any scalar type; the caller
/// owns it and releases it with doFree.
/// Raises CMemoryException when the memory cannot be had; never returns null.
void* doAlloc(std::size_t size);

/// Releases memory from doAlloc; null is accepted and ignored.
void doFree(void* block) noexcept;

/// Raises CMemoryException.
[[noreturn]] void ThrowMemoryException();

} // namespace Kestrum
