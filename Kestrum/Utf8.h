// UTF-8 encoding and decoding of wide text, used by the code-page conversions.
//
// Decoding follows the maximal-subpart rule (CStepDecoder): each maximal ill-formed
// subsequence becomes exactly one U+FFFD. Encoding writes U+FFFD in place of
// surrogates and of values above U+10FFFF.
#pragma once

#include <cstddef>

#include "Kestrum/Utf8Step.h"

namespace Kestrum {
namespace Utf8 {

// Bytes that Encode writes for `count` characters.
std::size_t EncodedLength(const wchar_t* text, std::size_t count) noexcept;

// Writes the UTF-8 of `count` characters to `out`; returns the end of what was written.
char* Encode(const wchar_t* text, std::size_t count, char* out) noexcept;

// Characters that Decode writes for `count` bytes.
std::size_t DecodedLength(const char* bytes, std::size_t count) noexcept;

// Writes the characters of `count` bytes to `out`; returns the end of what was written.
wchar_t* Decode(const char* bytes, std::size_t count, wchar_t* out) noexcept;

} // namespace Utf8
} // namespace Kestrum
