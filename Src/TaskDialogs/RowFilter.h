// The "/" query line of the table and the file picker: the rows' texts in a
// line store, searched with the filter's matcher (FilterSearch.h) as the
// query is typed, and the matches in rank order in place of the rows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Kestrum/UnicodeString.h"
#include "LineEditor.h"
#include "Torvane/FilterSearch.h"
#include "Torvane/Keys.h"
#include "Torvane/LineStore.h"

namespace Torvane {
namespace ConsoleTools {

// What a key did on the query line.
enum TRowFilterStep : int {
    RF_Editing = 0,  // the query changed, or the cursor moved
    RF_Closed,       // Escape: every row again
    RF_Passed,       // not a key of the query line: the list takes it (moves, Enter)
};

class CRowFilter {
public:
    // Opens the query line over `count` rows, each row's text given by `textOf`
    // (UTF-8, one line). The rows are put in the store once; a later Open with
    // the same rows keeps it.
    void Open(int count, const std::function<std::string(int)>& textOf);
    // Closes the query line: the rows are shown whole again.
    void Close();
    // Closes it and drops the rows' texts: the rows changed (another directory).
    void Forget();
    bool Active() const { return active; }

    // Printable keys and the line editor's keys edit the query; Escape
    // closes it; the list's keys (Up, Down, Page Up, Page Down, Home, End,
    // Enter) pass.
    TRowFilterStep Apply(const CKey& key);

    // The matches of the query, in rank order: how many, and the row of each.
    int Count();
    int RowAt(int rank);

    // The query line as shown in `width` columns: "/" and the query.
    CLineView View(int width);
    // A click on the line's `column` as the last View showed it: the query's
    // cursor there (CLineEditor); on the "/" nothing.
    void Click(int column)
    {
        if (column >= 1) {
            query.PlaceCursorAtColumn(column - 1);
        }
    }

private:
    void search();

    std::unique_ptr<CLineStore> store;
    std::unique_ptr<CFilterSearch> finder;
    CLineEditor query{Kestrum::CUnicodeString(), -1, LE_Text};
    int rows = -1;
    bool active = false;
};

} // namespace ConsoleTools
} // namespace Torvane
