// The state of a line being edited: keys in, text, cursor and sideways scroll
// out. No I/O; ShowLineInput draws what View gives.
#pragma once

#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/Keys.h"
#include "Torvane/LineInput.h"

namespace Torvane {
namespace ConsoleTools {

// What a key did to the edit.
enum TLineEditStep : int {
    LS_Editing = 0,  // the edit goes on
    LS_Accepted,     // Enter
    LS_Cancelled,    // Escape
    LS_Ended,        // Ctrl-D on an empty line, as a shell's read takes it for the end of input
};

// What a field `width` columns wide shows of the line.
struct CLineView {
    Kestrum::CUnicodeString Shown;  // the characters (or stars) in view, at most `width` columns
    int ShownColumns = 0;           // the columns they take; the rest of the field is blank
    int CursorColumn = 0;           // the cursor's column in the field, below `width`
};

class CLineEditor {
public:
    // Starts from `initial` with the cursor at its end: its controls dropped,
    // cut to `maxCharacters` (negative: no limit).
    CLineEditor(const Kestrum::CUnicodeString& initial, int maxCharacters, TLineEcho echo);

    TLineEditStep Apply(const CKey& key);

    Kestrum::CUnicodeString Text() const;
    int Length() const { return text.Size(); }
    int Cursor() const { return cursor; }      // characters before the cursor
    int FirstShown() const { return scroll; }  // the first character in view after the last View
    bool InPaste() const { return inPaste; }

    // Fits the sideways scroll to a field of `width` columns so that the
    // cursor shows (and, with the end of the line in view, as much as fits
    // before it), and gives what the field shows.
    CLineView View(int width);

private:
    // The columns character `index` takes as echoed.
    int columnsOf(int index) const;
    // An editing step: a character with the zero-width characters after it
    // (one character when the echo is not the text).
    int clusterStart(int index) const;  // the start of the step that ends at `index`
    int clusterEnd(int index) const;    // the end of the step that starts at `index`
    int columnsBetween(int from, int to, int limit) const;  // stops counting once past `limit`
    // The earliest step start from which the steps up to `end` take at most `room` columns.
    int startFitting(int end, int room) const;

    void insert(wchar_t character);
    void erase(int from, int to);
    int wordStartBefore(int index) const;

    Kestrum::CArray<wchar_t> text;
    int cursor = 0;
    int scroll = 0;
    int maxCharacters;
    TLineEcho echo;
    bool inPaste = false;
};

} // namespace ConsoleTools
} // namespace Torvane
