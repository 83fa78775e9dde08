// Menu entries from an items file.
//
// One entry per line: KEY, a tab, TEXT. In TEXT "\n" starts a new line of the
// entry and "\\" stands for one backslash; any other backslash is kept as it
// is. A line without a tab is a comment: an entry with an empty key, its whole
// line as the text. An empty line is a separator. Lines may end in LF or CR LF;
// a last line without a line feed counts as well. A byte-order mark at the
// start of the file is dropped: editors write one, and it would otherwise be
// part of the first key.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {

// Appends the entries of an items file's decoded text to `entries`. Texts
// are made safe for the terminal; keys are kept as written, since they are
// never shown and come back to the caller verbatim.
void AppendMenuItems(const Kestrum::CUnicodeString& fileText, Kestrum::CArray<ConsoleTools::CMenuItem>& entries);

// The same from the file's bytes, read as UTF-8. They are decoded a block of
// whole lines at a time, so that a large file's wide copy never exists at once.
void AppendMenuItemsFromUtf8(const char* bytes, int length, Kestrum::CArray<ConsoleTools::CMenuItem>& entries);

// The escapes of an entry's text resolved, then made safe.
Kestrum::CUnicodeString DecodeItemText(const wchar_t* text, int length);

} // namespace Command
} // namespace Torvane
