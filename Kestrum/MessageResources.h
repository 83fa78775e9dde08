// The default texts of the message resources.
#pragma once

#include <cstddef>

namespace Kestrum {

struct CMessageResource {
    const wchar_t* Key;
    const wchar_t* Text;
};

// The default text of `key`, or null when the resources hold none.
const wchar_t* FindDefaultMessageText(const wchar_t* key) noexcept;

// Every default text, in the resources' order: `count` of them.
const CMessageResource* DefaultMessageTexts(std::size_t& count) noexcept;

} // namespace Kestrum
