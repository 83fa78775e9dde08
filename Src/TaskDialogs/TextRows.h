// A text broken into the rows a dialog shows, as the menu breaks an entry's
// text (MenuRows.h), and one row drawn padded to its width.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "MenuRows.h"

namespace Torvane {
namespace ConsoleTools {

// The rows of `text` at `width` columns, broken as the menu breaks an entry.
Kestrum::CArray<CMenuRow> BreakIntoRows(const Kestrum::CUnicodeString& text, int width);

// The rows of `text` at `width` columns, broken between words: each line
// feed ends a row; a row that would be wider ends after its last space (the
// spaces there are not shown), or, with no space in it, before the first
// character that does not fit. A width below 1 counts as 1.
Kestrum::CArray<CMenuRow> BreakAtWords(const Kestrum::CUnicodeString& text, int width);

// Writes characters [row.Start, row.End) of `text` at the cursor without the
// line feeds and carriage returns, then spaces up to `width` columns.
void WriteRowPadded(const Kestrum::CUnicodeString& text, const CMenuRow& row, int width);

// Writes `text` (one row, no line feed) at the cursor cut to `width` columns
// ("..." at a cut), and with `pad` spaces up to them.
void WriteFitted(const Kestrum::CUnicodeString& text, int width, bool pad = true);

} // namespace ConsoleTools
} // namespace Torvane
