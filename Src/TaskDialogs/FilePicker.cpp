// The file picker: a directory's entries in columns (name, size, date),
// opened, left and chosen with the menu's keys.

#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "ColumnLayout.h"
#include "DialogSession.h"
#include "DirectoryListing.h"
#include "Kestrum/Message.h"
#include "Menu.h"
#include "RowFilter.h"
#include "TextRows.h"
#include "Torvane/InertText.h"
#include "Torvane/TaskDialogs.h"
#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

const Kestrum::CMessage MSG_TORVANE_FILE_KEYS(L"MSG_TORVANE_FILE_KEYS");
const Kestrum::CMessage MSG_TORVANE_FILE_DIRECTORY_KEYS(L"MSG_TORVANE_FILE_DIRECTORY_KEYS");
const Kestrum::CMessage MSG_TORVANE_FILE_GONE(L"MSG_TORVANE_FILE_GONE");
const Kestrum::CMessage MSG_TORVANE_FILE_BROKEN(L"MSG_TORVANE_FILE_BROKEN");
const Kestrum::CMessage MSG_TORVANE_FILE_CANNOT_OPEN(L"MSG_TORVANE_FILE_CANNOT_OPEN");

constexpr int SizeColumns = 11;  // "broken link"
constexpr int DateColumns = 16;  // "2026-12-31 23:59"
constexpr int ColumnGap = 2;
constexpr int SmallestRows = 5;
constexpr int SmallestColumns = 12;

// Bytes as shown: UTF-8 decoded, or first from `charset` (what is no
// character as U+FFFD), controls in caret notation.
Kestrum::CUnicodeString shownName(const std::string& bytes, CCharsetConverter* charset)
{
    std::string utf8;
    if (charset != nullptr) {
        CCharsetStreamDecoder decoder(*charset);
        decoder.Feed(bytes.data(), bytes.size(), utf8);
        decoder.Finish(utf8);
    }
    const std::string& named = charset != nullptr ? utf8 : bytes;
    const Kestrum::CUnicodeString decoded =
        Kestrum::CString(named.data(), static_cast<int>(named.size())).CreateUnicodeString(Kestrum::CP_UTF8);
    return InCaretNotation(decoded);
}

Kestrum::CUnicodeString sizeText(off_t size)
{
    const char* units = "BKMGTPE";
    double value = static_cast<double>(size);
    int unit = 0;
    // Stops at 6, the index of the last unit. 1536 becomes 1.5 after one step and shows as "1.5K";
    // 10240 becomes 10 and shows as "10K", without a decimal. Below 1024 the plain number of bytes
    // is shown with no letter.
    while (value >= 1024 && unit < 6) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    if (unit == 0) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(size));
    } else {
        std::snprintf(text, sizeof text, value < 10 ? "%.1f%c" : "%.0f%c", value, units[unit]);
    }
    return Kestrum::CString(text).CreateUnicodeString(Kestrum::CP_UTF8);
}

Kestrum::CUnicodeString dateText(time_t when)
{
    struct tm local {};
    char text[32] = "";
    // A time that cannot be converted leaves text empty, and the date cell blank.
    if (localtime_r(&when, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    }
    return Kestrum::CString(text).CreateUnicodeString(Kestrum::CP_UTF8);
}

std::string workingDirectory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string("/");
}

// Holds the directory on show, the selection and the scroll position. selected and first count
// rows, not entries: in directory mode row 0 is "./", and while the filter is active the rows
// after it are its matches. entryOf turns a row into an index of the listing. Key handling may
// leave selected out of range until fitWindow brings it back, which Draw also does before it
// draws.
class CFilePicker {
public:
    CFilePicker(const Kestrum::CUnicodeString& caption, const CFilePickerOptions& options)
        : caption(caption), options(options), showHidden(options.ShowHidden)
    {
    }

    bool Open(const std::string& path, const std::string& select, int& error)
    {
        // Read into a listing of its own, so that on failure the old directory, its selection and
        // its filter stay as they were.
        CDirectoryListing next;
        if (!next.Read(path, options.ChooseDirectories, error)) {
            return false;
        }
        listing = std::move(next);
        listing.ShowHidden(showHidden);
        filter.Forget();  // another directory: the query line closes
        const int found = select.empty() ? -1 : listing.IndexOf(select);
        // select names the entry to land on. One that is absent, or hidden while hidden entries
        // are off, gives row 0. The window starts at the top, and fitWindow scrolls to the
        // selection at the next frame.
        selected = found >= 0 ? found + firstEntryRow() : 0;
        first = 0;
        problem = Kestrum::CUnicodeString();
        return true;
    }

    void Draw(CDialogScreen& screen)
    {
        const CPoint size = screen.BeginFrame();
        // A screen this small gets no rows, and the positions the mouse code uses keep their
        // values from the last full frame.
        if (size.y < SmallestRows || size.x < SmallestColumns) {
            MoveConsoleCursor(0, 0);
            return;
        }
        const int top = DrawCaption(caption.IsEmpty() ? shownName(listing.Path(), options.NameCharset) : caption, size);
        const int width = size.x - MenuLayout::ColumnsBesidesLine;
        footerRow = size.y - 1;
        // One row stays free between the list and the footer. With 24 rows and top at 2, footerRow
        // is 23 and height 20, so the list fills rows 2 to 21.
        height = footerRow - 1 - top > 1 ? footerRow - 1 - top : 1;
        rowsTop = top;
        // Needed at each frame: the screen may have shrunk, or Open may have put the selection
        // below the window.
        fitWindow();
        Kestrum::CArray<int> widths;
        // The other columns and two gaps take 11 + 16 + 4 = 31. A width of 80 leaves 49 for names,
        // and 40 leaves 9, the least accepted; below that the name asks for the whole line.
        const int nameColumns = width - SizeColumns - DateColumns - 2 * ColumnGap;
        widths.Add(nameColumns > 8 ? nameColumns : width);
        widths.Add(SizeColumns);
        widths.Add(DateColumns);
        const Kestrum::CArray<CColumnSlot> slots = LayOutColumns(widths, 0, ColumnGap, width);
        // The second test matters when height was raised to 1 on a low screen: the list must not
        // run into the footer.
        for (int i = 0; i < height && top + i < footerRow; ++i) {
            MoveConsoleCursor(top + i, MenuLayout::EntryColumn);
            const int row = first + i;
            if (row >= rowCount()) {
                // Rows past the last entry are written as spaces, to cover what an earlier, longer
                // list left there.
                Write(Kestrum::CUnicodeString(L' ', width), false);
                continue;
            }
            const bool highlighted = row == selected;
            SetConsoleColor(highlighted ? CC_Black : CC_Default, highlighted ? CC_White : CC_Default);
            drawRow(row, slots, width);
            SetConsoleColor(CC_Default, CC_Default);
        }
        MoveConsoleCursor(footerRow, MenuLayout::EntryColumn);
        // The query line takes the footer's place, so a problem message stays out of sight until
        // the filter closes.
        if (filter.Active()) {
            WriteFitted(filter.View(width).Shown, width);
            MoveConsoleCursor(0, 0);
            return;
        }
        WriteFitted(problem.IsEmpty()
                ? (options.ChooseDirectories ? MSG_TORVANE_FILE_DIRECTORY_KEYS : MSG_TORVANE_FILE_KEYS).UnicodeStr()
                : problem,
            width);
        MoveConsoleCursor(0, 0);
    }

    // False when the key ends the dialog, with `result` filled.
    bool Act(const CKey& key, CFilePickerResult& result)
    {
        if (key.Code == KC_MouseReport) {
            return actOnMouse(key, result);
        }
        if (filter.Active()) {
            const int row = selected < rowCount() ? selected : 0;
            // Worked out before Apply, because entryOf goes through the filter and the key may
            // close it. -1 stands for "./" or for no match under the selection.
            const int entry = row >= firstEntryRow() && rowCount() > firstEntryRow() ? entryOf(row) : -1;
            switch (filter.Apply(key)) {
            case RF_Editing:
                selected = firstEntryRow();  // the best match first
                fitWindow();
                return true;
            case RF_Closed:
                selected = entry >= 0 ? entry + firstEntryRow() : 0;  // every entry again, the selection kept
                fitWindow();
                return true;
            // A key the filter does not use goes on to the switch below, where moves and Enter
            // work on the matches.
            case RF_Passed:
                break;
            }
        } else if (key.Code == KC_Character && key.Character == L'/' && key.Modifiers == KM_None) {
            // The filter's rows are indexes into the entries listed now, so whatever changes those
            // must also drop the filter, as Open and toggleHidden do.
            filter.Open(listing.Count(), [this](int index) { return listing.Name(index); });
            selected = firstEntryRow();
            first = 0;
            return true;
        }
        switch (key.Code) {
        case KC_Up:  // round the ends, as in the menu
            selected = selected > 0 ? selected - 1 : rowCount() - 1;
            break;
        case KC_Down:
            selected = selected + 1 < rowCount() ? selected + 1 : 0;
            break;
        case KC_PageUp:
            // Page keys may overshoot either end; fitWindow after the switch pulls the selection
            // back to the first or last row.
            selected -= height;
            break;
        case KC_PageDown:
            selected += height;
            break;
        case KC_Home:
            selected = 0;
            break;
        case KC_End:
            selected = rowCount() - 1;
            break;
        case KC_Left:
        case KC_Backspace:
            goUp();
            break;
        case KC_Enter:
            // Returns without fitWindow, as a newly opened directory is fitted when Draw runs.
            return enter(result);
        case KC_Escape:
            result.Status = DS_Cancelled;
            return false;
        case KC_Character:
            if (key.Modifiers == KM_None && key.Character == L'.') {
                toggleHidden();
            } else if (key.Modifiers == KM_None && key.Character == L' ' && options.ChooseDirectories) {
                return chooseDirectory(result);
            }
            break;
        default:
            break;
        }
        fitWindow();
        return true;
    }

private:
    // A wheel turn moves the selection three rows, stopping at the ends; a
    // left click selects the row under it, and a second one on it soon
    // after acts as Enter (opens a directory, chooses a file).
    bool actOnMouse(const CKey& key, CFilePickerResult& result)
    {
        if (filter.Active() && IsLeftPress(key) && key.Mouse.Row == footerRow) {
            filter.Click(key.Mouse.Column - MenuLayout::EntryColumn);  // on the query line
            return true;
        }
        // Comes before the row checks, so the wheel works wherever the pointer is, also while the
        // filter is active.
        if (IsWheelTurn(key)) {
            selected += key.Mouse.Action == MA_WheelUp ? -MouseWheelStep : MouseWheelStep;
            fitWindow();
            return true;
        }
        // Uses the positions of the last frame, which is what the user clicked on: with first 10
        // and rowsTop 2, a press on screen row 5 means row 13.
        const int row = first + (key.Mouse.Row - rowsTop);
        if (!IsLeftPress(key) || key.Mouse.Row < rowsTop || key.Mouse.Row >= rowsTop + height || row >= rowCount()) {
            return true;
        }
        // The row is inside the window already, so no scrolling is needed.
        selected = row;
        if (!clicks.Press(row)) {
            return true;
        }
        clicks.Forget();  // a directory opened: its rows are others
        return enter(result);
    }

    // In directory mode the first row is "./", the directory shown.
    int firstEntryRow() const { return options.ChooseDirectories ? 1 : 0; }
    int entryCount() { return filter.Active() ? filter.Count() : listing.Count(); }
    int rowCount() { return entryCount() + firstEntryRow(); }
    // The listing's index of row `row` (a row at or past firstEntryRow()).
    int entryOf(int row) { return filter.Active() ? filter.RowAt(row - firstEntryRow()) : row - firstEntryRow(); }

    void fitWindow()
    {
        // The order matters for an empty list: rowCount() - 1 is -1, which the next line raises to
        // 0. selected is then 0 with no row behind it, so code that fetches the selected entry
        // checks entryCount() first.
        selected = selected >= rowCount() ? rowCount() - 1 : selected;
        selected = selected < 0 ? 0 : selected;
        if (selected < first) {
            first = selected;
        } else if (selected >= first + height) {
            // Scrolls just far enough to make the selection the last visible row: with height 10
            // and selected 12, first becomes 3 and rows 3 to 12 show.
            first = selected - height + 1;
        }
    }

    void drawRow(int row, const Kestrum::CArray<CColumnSlot>& slots, int width)
    {
        Kestrum::CUnicodeString cells[3];
        if (row < firstEntryRow()) {
            cells[0] = L"./";
        } else {
            // Entry looks up size and date on first use, so drawing costs lookups for the visible
            // rows and not for the whole directory.
            CDirectoryEntry& entry = listing.Entry(entryOf(row));
            // A link to a directory gets both marks, as in "name@/". The marks exist on screen
            // only; paths are built from entry.Name.
            cells[0] = shownName(entry.Name, options.NameCharset) + (entry.Link ? L"@" : L"") + (entry.Directory ? L"/" : L"");
            if (entry.Gone) {
                cells[1] = MSG_TORVANE_FILE_GONE.UnicodeStr();
            } else if (entry.Broken) {
                cells[1] = MSG_TORVANE_FILE_BROKEN.UnicodeStr();
            } else {
                cells[1] = entry.Directory ? Kestrum::CUnicodeString() : sizeText(entry.Size);
                cells[2] = dateText(entry.Modified);
            }
        }
        // Counts the columns filled so far. Gaps and the rest of the line are written as spaces,
        // so the highlight spans the full width and no old text remains.
        int written = 0;
        for (int i = 0; i < slots.Size(); ++i) {
            if (slots[i].Start > written) {
                Write(Kestrum::CUnicodeString(L' ', slots[i].Start - written), false);
            }
            if (slots[i].Column == 1) {
                // "1.5K" in 11 columns gets 7 spaces before it. A text longer than the column gets
                // none and is left to WriteFitted.
                const int pad = slots[i].Width - static_cast<int>(cells[1].Length());
                WriteFitted(Kestrum::CUnicodeString(L' ', pad > 0 ? pad : 0) + cells[1], slots[i].Width);  // sizes to the right
            } else {
                WriteFitted(cells[slots[i].Column], slots[i].Width);
            }
            written = slots[i].Start + slots[i].Width;
        }
        if (written < width) {
            Write(Kestrum::CUnicodeString(L' ', width - written), false);
        }
    }

    void cannotOpen(const std::string& path, int error)
    {
        // Takes the place of the key help in the footer until an Open succeeds, which clears it.
        problem = MSG_TORVANE_FILE_CANNOT_OPEN.UnicodeStr() + L" " + shownName(path, options.NameCharset) + L": "
            + Kestrum::CString(std::strerror(error)).CreateUnicodeString(Kestrum::CP_UTF8);
    }

    void goUp()
    {
        std::string name;
        const std::string parent = ParentPath(listing.Path(), name);
        int error = 0;
        // At "/" the parent is the path itself and nothing happens. Otherwise name is passed on,
        // so that the directory just left is the one selected.
        if (parent != listing.Path() && !Open(parent, name, error)) {
            cannotOpen(parent, error);
        }
    }

    void toggleHidden()
    {
        // Copied while the filter still maps rows to entries; Forget and ShowHidden below both
        // change what a row number means.
        const std::string name =
            selected >= firstEntryRow() && entryCount() > 0 ? listing.Entry(entryOf(selected)).Name : "";
        filter.Forget();
        showHidden = !showHidden;
        listing.ShowHidden(showHidden);
        const int found = name.empty() ? -1 : listing.IndexOf(name);
        // If the entry is now hidden, directory mode falls back to "./"; otherwise the row number
        // stays, and Act's fitWindow limits it to the new list.
        selected = found >= 0 ? found + firstEntryRow() : firstEntryRow() > 0 ? 0 : selected;
    }

    bool choose(CFilePickerResult& result, const std::string& path)
    {
        result.Status = DS_Chosen;
        result.Path = Kestrum::CString(path.data(), static_cast<int>(path.size()));
        // False travels back through Act and ends the key loop.
        return false;
    }

    bool chooseDirectory(CFilePickerResult& result)
    {
        if (selected < firstEntryRow()) {
            return choose(result, listing.Path());
        }
        if (entryCount() == 0) {
            return true;
        }
        // Any entry will do: in directory mode Open had the listing read directories and links to
        // them, nothing else.
        return choose(result, JoinPath(listing.Path(), listing.Entry(entryOf(selected)).Name));
    }

    bool enter(CFilePickerResult& result)
    {
        if (selected < firstEntryRow()) {
            return choose(result, listing.Path());
        }
        // In file mode an empty directory has selected at 0 with no entry there, and Entry would
        // index past the end.
        if (entryCount() == 0) {
            return true;
        }
        CDirectoryEntry& entry = listing.Entry(entryOf(selected));
        // Built before Open is called: a successful Open replaces the listing, and entry must not
        // be used after that.
        const std::string path = JoinPath(listing.Path(), entry.Name);
        if (entry.Gone) {
            int error = 0;
            if (!Open(listing.Path(), "", error)) {
                cannotOpen(listing.Path(), error);
            }
            return true;  // read again: the directory changed
        }
        // A broken link is no directory either, so Enter chooses it and returns the link's own
        // path.
        if (!entry.Directory) {
            return choose(result, path);
        }
        int error = 0;
        if (!Open(path, "", error)) {
            cannotOpen(path, error);
        }
        return true;
    }

    // Both are references, so the caller's caption and options must outlive the picker;
    // ShowFilePicker's parameters do.
    const Kestrum::CUnicodeString& caption;
    const CFilePickerOptions& options;
    CDirectoryListing listing;
    Kestrum::CUnicodeString problem;
    CRowFilter filter;
    bool showHidden;
    int selected = 0;
    int first = 0;
    int height = 1;
    // -1 matches no screen row, so before the first full frame no click counts as one on the query
    // line.
    int footerRow = -1;  // the query line's row at the last frame
    int rowsTop = 0;  // the screen row of the window's first row at the last frame
    CDoubleClick clicks;
};

} // namespace

CFilePickerResult ShowFilePicker(const Kestrum::CUnicodeString& caption, const CFilePickerOptions& options)
{
    CFilePickerResult result;
    std::string start = options.StartDirectory.IsEmpty()
        ? workingDirectory()
        : std::string(options.StartDirectory.Ptr(), static_cast<std::size_t>(options.StartDirectory.Length()));
    // "/home//" becomes "/home", while "/" stays. ParentPath needs this: with a trailing slash,
    // going up would lead back to the same directory.
    while (start.size() > 1 && start.back() == '/') {
        start.pop_back();
    }
    CFilePicker picker(caption, options);
    // Opened before the dialog's screen is created, so a start directory that cannot be read
    // returns DS_Failed and its errno without any drawing.
    if (!picker.Open(start, "", result.Error)) {
        result.Status = DS_Failed;
        return result;
    }
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    runKeyLoop(screen, keys, [&] { picker.Draw(screen); }, [&](const CKey& key) {
        // The loop's callback returns true to stop, the reverse of Act. EndsAnyDialog goes first
        // and may set the status itself; Act does not see a key that it has ended the dialog on.
        return EndsAnyDialog(key, result.Status) || !picker.Act(key, result);
    });
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
