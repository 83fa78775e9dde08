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

// Writes characters [row.Start, row.End) of `text` at the cursor without the
// line feeds and carriage returns, then spaces up to `width` columns.
void WriteRowPadded(const Kestrum::CUnicodeString& text, const CMenuRow& row, int width);

// Writes `text` (one row, no line feed) at the cursor cut to `width` columns
// ("..." at a cut), and with `pad` spaces up to them.
void WriteFitted(const Kestrum::CUnicodeString& text, int width, bool pad = true);

} // namespace ConsoleTools
} // namespace Torvane
