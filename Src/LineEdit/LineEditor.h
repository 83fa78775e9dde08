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
    ED_Editing = 0,  // the edit goes on
    ED_Accepted,     // Enter
    ED_Cancelled,    // Escape
    ED_Ended,        // Ctrl-D on an empty line, as a shell's read takes it for the end of input
};

// What a field `width` columns wide shows of the line.
struct CLineView {
    Kestrum::CUnicodeString Shown;  // the characters (or stars) in view, at most `width` columns
    int ShownColumns = 0;           // the columns they take; the rest of the field is blank
    int CursorColumn = 0;           // the cursor's column in the field, below `width`
};

// The keys are readline's (emacs mode), as far as one line goes: see
// ShowLineInput's contract for the table.
class CLineEditor {
public:
    // Starts from `initial` with the cursor at its end: its controls dropped,
    // cut to `maxCharacters` (negative: no limit). `history` (oldest first),
    // when given, is walked with Up/Down and searched with Ctrl-R; it must
    // outlive the editor and is never changed by it.
    CLineEditor(const Kestrum::CUnicodeString& initial, int maxCharacters, TLineEcho echo,
        const Kestrum::CArray<Kestrum::CUnicodeString>* history = nullptr);

    TLineEditStep Apply(const CKey& key);

    Kestrum::CUnicodeString Text() const;
    int Length() const { return text.Size(); }
    int Cursor() const { return cursor; }      // characters before the cursor
    int FirstShown() const { return scroll; }  // the first character in view after the last View
    bool InPaste() const { return inPaste; }
    // True when the last key asked for something the line cannot do (Tab:
    // there is nothing to complete); the dialog rings the bell if allowed.
    bool KeyRefused() const { return refused; }

    // Ctrl-R's search (only with a history): while it runs the line shows the
    // newest history entry holding the query, the cursor where the query
    // begins in it.
    bool Searching() const { return searching; }
    Kestrum::CUnicodeString SearchQuery() const;
    bool SearchFailed() const { return searchFailed; }  // no entry holds the query
    // Which history entry the line shows: history->Size() for the line of
    // this edit.
    int HistoryPosition() const { return historyPosition; }

    // Fits the sideways scroll to a field of `width` columns so that the
    // cursor shows (and, with the end of the line in view, as much as fits
    // before it), and gives what the field shows.
    CLineView View(int width);

    // A click on the field's column `column` (counted from its left end)
    // as the last View showed it: the cursor before the character drawn
    // there (either cell of a double-width one), or after the last one shown
    // for a click past them. Nothing while the echo shows nothing, during a
    // paste or a history search.
    void PlaceCursorAtColumn(int column);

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
    void insertAll(const Kestrum::CArray<wchar_t>& characters);
    void erase(int from, int to);
    void kill(int from, int to);  // erases, keeping what went for Ctrl-Y
    void transpose();
    void replaceText(const Kestrum::CUnicodeString& line);  // as the constructor takes a line

    bool isWordStep(int index) const;  // the step at `index` begins with a letter, mark or digit
    int wordStartBefore(int index) const;   // Ctrl-W's word: spaces, then non-spaces
    int wordBoundaryBefore(int index) const;  // Alt-B's: non-word steps, then word steps
    int wordBoundaryAfter(int index) const;   // Alt-F's: non-word steps, then word steps

    TLineEditStep applyInPaste(const CKey& key);
    TLineEditStep applyControl(wchar_t letter);  // Ctrl with a letter
    bool applySearchKey(const CKey& key);  // false when the key ends the search and is an editing key
    void walkHistory(int position);
    void startSearch();
    void search(int newestEntry);
    void endSearch(bool keepMatch);

    Kestrum::CArray<wchar_t> text;
    int cursor = 0;
    int scroll = 0;
    int viewWidth = 0;  // of the field at the last View, where a click falls
    int maxCharacters;
    TLineEcho echo;
    bool inPaste = false;
    bool refused = false;
    Kestrum::CArray<wchar_t> killed;

    const Kestrum::CArray<Kestrum::CUnicodeString>* history;
    int historyPosition = 0;
    Kestrum::CUnicodeString draft;  // this edit's line while Up shows older ones

    bool searching = false;
    bool searchFailed = false;
    Kestrum::CArray<wchar_t> query;
    int searchStart = 0;  // the history position the search began at
    int matchEntry = 0;   // the entry the line shows while searching
    Kestrum::CUnicodeString textBeforeSearch;
    int cursorBeforeSearch = 0;
};

} // namespace ConsoleTools
} // namespace Torvane
