// The state of a text of several lines being edited, soft-wrapped at a width
// in columns: keys in; the rows, the cursor and the window over them out.
// No I/O; the write dialog draws what it gives.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "MenuRows.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {

// What a key did to the text.
enum TTextEditStep : int {
    TE_Editing = 0,  // the edit goes on
    TE_Submitted,    // Ctrl-D
    TE_Escape,       // Escape: the dialog decides whether to ask first
};

// Rows are broken as the menu breaks an entry's text (CMenuRowBreaker): at
// the width, and at each line feed typed; only typed line feeds are kept in
// the text. Keys: characters go in at the cursor, Enter puts in a line feed,
// Tab spaces up to the next multiple of 4 columns of the line; Left/Right
// move over a character (with the zero-width ones after it), Up/Down to the
// same column of the row above or below, Page Up/Page Down by the rows
// shown, Home/End (and Ctrl-A/Ctrl-E) to the start and end of the line as
// typed, Ctrl-Home/Ctrl-End to the start and end of the text; Backspace and
// Delete remove the character before and under the cursor. In a bracketed
// paste every character goes in as it is, a tab as a space, a line end (CR
// or LF) as a line feed; other controls are dropped. Nothing goes in beyond `maxCharacters`
// (line feeds count; negative: no limit).
class CTextEditor {
public:
    // `initial` has its controls dropped and each carriage return not
    // before a line feed made one; with `asGiven` it is kept as it is, every
    // control one character of one column (an edit box gives its file back
    // as it came).
    CTextEditor(const Kestrum::CUnicodeString& initial, int maxCharacters, bool asGiven = false);

    // The rows shown: `width` columns and `height` rows (each at least 1).
    void SetSize(int width, int height);

    TTextEditStep Apply(const CKey& key);

    Kestrum::CUnicodeString Text() const;
    bool Changed() const { return Text() != initialText; }  // differs from the text it started with
    int Cursor() const { return cursor; }

    // The rows of the text at the width, and where the cursor is on them.
    const Kestrum::CArray<CMenuRow>& Rows();
    int CursorRow();
    int CursorColumn();
    // The first row of the window, moved as little as it takes to show the cursor.
    int FirstShownRow();

    // A click on the window's row `windowRow` (counted from the first shown
    // at the last FirstShownRow) at `column`: the cursor before the character
    // drawn there, at the end of that row past its text, at the end of the
    // text below it. Nothing during a paste.
    void PlaceCursorAt(int windowRow, int column);

    // The cursor before character `index` of the text (held to it), at the
    // start of the step that holds it. Nothing during a paste.
    void SetCursor(int index);

private:
    void layOut();
    void insert(wchar_t character);
    void erase(int from, int to);
    int columnsBetween(int from, int to) const;
    int indexAtColumn(int row, int column);
    void moveRows(int step);
    int stepStart(int index) const;
    int stepEnd(int index) const;
    int lineStart(int index) const;
    int lineEnd(int index) const;
    bool takePasted(const CKey& key);

    Kestrum::CArray<wchar_t> text;
    Kestrum::CUnicodeString laidOutText;
    Kestrum::CArray<CMenuRow> rows;
    bool laidOut = false;
    int cursor = 0;
    int goalColumn = -1;  // the column Up and Down keep to; -1: the cursor's own
    int width = 1;
    int height = 1;
    int firstRow = 0;
    int maxCharacters;
    Kestrum::CUnicodeString initialText;
    bool inPaste = false;
};

} // namespace ConsoleTools
} // namespace Torvane
