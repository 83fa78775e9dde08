/// \file
/// Message texts looked up by key in the message resources.
///
/// The resources hold a default English text for every key the toolkit uses.
/// A host may replace any text at run time (to localise it, say); a key with no
/// text gives the key itself.
#pragma once

#include "Kestrum/UnicodeString.h"

namespace Kestrum {

/// A message named by its key; its text is looked up each time it is asked for.
class CMessage {
public:
    /// The message of `key`; the key is copied.
    explicit CMessage(const wchar_t* key);

    /// The key, as given.
    const CUnicodeString& Key() const noexcept { return key; }

    /// The text for the key as the resources hold it now.
    CUnicodeString UnicodeStr() const;

private:
    CUnicodeString key;
};

/// Replaces the text of `key` for every later lookup; both are copied.
void SetMessageText(const wchar_t* key, const wchar_t* text);

/// Brings back the default text of `key`.
void ResetMessageText(const wchar_t* key);

} // namespace Kestrum
