// The query line over the rows of a table or a directory.

#include "RowFilter.h"

#include <limits>

#include "Torvane/Matcher.h"

namespace Torvane {
namespace ConsoleTools {

// Puts a query line over a set of rows and runs each changed query to its end before returning, so
// that Count and RowAt read a finished search. Open comes before search and RowAt, which use the
// finder without a check. Close keeps the store and the finder for the next Open, while Forget
// drops both.
void CRowFilter::Open(int count, const std::function<std::string(int)>& textOf)
{
    // Only the count is compared, so other rows of the same number need a Forget first.
    if (store == nullptr || rows != count) {
        // The finder was built on the old store, so it goes before the store does.
        finder.reset();
        store.reset(new CLineStore('\n'));
        for (int i = 0; i < count; ++i) {
            std::string text = textOf(i);
            for (char& byte : text) {
                byte = byte == '\n' ? ' ' : byte;  // one row, one line of the store
            }
            store->AddLine(text.data(), text.size());
        }
        store->EndInput();
        finder.reset(new CFilterSearch(*store, true));
        rows = count;
    }
    query = CLineEditor(Kestrum::CUnicodeString(), -1, LE_Text);
    active = true;
    search();
}

void CRowFilter::Close()
{
    active = false;
}

void CRowFilter::Forget()
{
    active = false;
    finder.reset();
    store.reset();
    rows = -1;
}

void CRowFilter::search()
{
    finder->SetQuery(CFilterQuery(query.Text()));
    while (!finder->Step(std::numeric_limits<std::int64_t>::max() / 2)) {
    }
}

TRowFilterStep CRowFilter::Apply(const CKey& key)
{
    switch (key.Code) {
    case KC_Up:
    case KC_Down:
    case KC_PageUp:
    case KC_PageDown:
    case KC_Home:
    case KC_End:
    case KC_Enter:
        return RF_Passed;
    case KC_Escape:
        Close();
        return RF_Closed;
    default:
        break;
    }
    const Kestrum::CUnicodeString before = query.Text();
    query.Apply(key);
    // A key that only moves the cursor leaves the matches as they are.
    if (query.Text() != before) {
        search();
    }
    return RF_Editing;
}

int CRowFilter::Count()
{
    const std::int64_t matches = finder == nullptr ? 0 : finder->MatchCount();
    return matches > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(matches);
}

int CRowFilter::RowAt(int rank)
{
    return static_cast<int>(finder->MatchLine(rank));
}

CLineView CRowFilter::View(int width)
{
    // One column is set aside for the "/": of 80 columns the query gets 79, and its cursor column
    // 5 becomes 6.
    CLineView view = query.View(width > 1 ? width - 1 : 1);
    view.Shown = Kestrum::CUnicodeString(L"/") + view.Shown;
    view.ShownColumns += 1;
    view.CursorColumn += 1;
    return view;
}

} // namespace ConsoleTools
} // namespace Torvane
