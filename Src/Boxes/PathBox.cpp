// The box of a path to choose (dialog's file and directory selection): a
// field under the lists of its directory's entries, walked with the keys.

#include <algorithm>
#include <string>
#include <vector>

#include "BoxLayout.h"
#include "DialogSession.h"
#include "FieldKeys.h"
#include "DirectoryListing.h"
#include "LineEditor.h"
#include "Kestrum/Message.h"
#include "Kestrum/String.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/InertText.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

constexpr int LabelRows = 1;  // "Directories" and "Files" above the lists
constexpr int FrameRows = 2;  // a list's or the field's frame, top and bottom
constexpr int FieldRows = 3;  // the field in its frame
constexpr int LeastListRows = 1;

// One list of names, its selection and the first name in view.
struct CNameList {
    std::vector<CUnicodeString> Names;  // in byte order of their UTF-8
    // Stays 0 in an empty list too, so IsEmpty has to be asked before it is used as an index.
    int Selection = 0;
    int Top = 0;

    int Count() const { return static_cast<int>(Names.size()); }
    bool IsEmpty() const { return Names.empty(); }
};

// The caller's Decode is used when there is one, and UTF-8 otherwise. It has to agree with Encode:
// a name decoded here can go into the field and is then encoded again to read that directory.
CUnicodeString decodedName(const std::string& bytes, const CPathNames& names)
{
    if (names.Decode) {
        return names.Decode(bytes);
    }
    return Kestrum::CString(bytes.data(), static_cast<int>(bytes.size())).CreateUnicodeString(Kestrum::CP_UTF8);
}

std::string encodedPath(const CUnicodeString& text, const CPathNames& names)
{
    if (names.Encode) {
        return names.Encode(text);
    }
    const Kestrum::CString bytes(text, Kestrum::CP_UTF8);
    return std::string(bytes.Ptr(), static_cast<std::size_t>(bytes.Length()));
}

// Where the field's name starts: after its last "/".
int nameStart(const CUnicodeString& path)
{
    // "usr/lib/gc" gives 8, so the directory is "usr/lib/" and the name "gc". A path that ends in
    // "/" gives its whole length, and so an empty name.
    for (int i = path.Length(); i > 0; --i) {
        if (path[i - 1] == L'/') {
            return i;
        }
    }
    return 0;
}

// The entry that the typed `name` comes nearest to, as dialog finds it:
// character by character among the names that agree so far; where none
// has the next character, the first of those whose character there is the
// greatest below it, or the first of them all when every one is above it.
int nearestEntry(const std::vector<CUnicodeString>& names, const CUnicodeString& name)
{
    // Indexes of the names that match so far, kept in list order, so that front() is the first of
    // them.
    std::vector<int> agreeing;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        agreeing.push_back(i);
    }
    if (agreeing.empty()) {
        // An empty list also gives 0, which is then no valid index.
        return 0;
    }
    for (int at = 0; at < name.Length(); ++at) {
        const wchar_t wanted = name[at];
        auto characterOf = [&](int index) {
            const CUnicodeString& candidate = names[static_cast<std::size_t>(index)];
            // A name that has ended counts as having the lowest character, so it lies below any
            // character typed there.
            return at < candidate.Length() ? candidate[at] : L'\0';
        };
        std::vector<int> same;
        int below = -1;
        for (const int index : agreeing) {
            const wchar_t character = characterOf(index);
            if (character == wanted) {
                same.push_back(index);
            } else if (character < wanted && (below < 0 || character > characterOf(below))) {
                below = index;
            }
        }
        if (same.empty()) {
            // With "bin", "lib" and "local", typing "lm" leaves the last two after the "l".
            // Neither has an "m" next, "i" lies below it and "o" above, so the result is "lib",
            // index 1.
            return below >= 0 ? below : agreeing.front();
        }
        agreeing.swap(same);
    }
    // The whole typed name matched, so this is the first entry that begins with it; with nothing
    // typed it is the first of the list.
    return agreeing.front();
}

// The longest start that every name beginning with `typed` shares, and
// whether only one (a directory) begins with it.
CUnicodeString completed(const CNameList& directories, const CNameList& files, const CUnicodeString& typed,
    bool& oneDirectory)
{
    CUnicodeString shared;
    int found = 0;
    bool directory = false;
    for (const CNameList* list : {&directories, &files}) {
        for (const CUnicodeString& name : list->Names) {
            // Compared exactly, so upper and lower case differ.
            if (name.Length() < typed.Length() || name.Left(typed.Length()) != typed) {
                continue;
            }
            if (found++ == 0) {
                shared = name;
            } else {
                int agreed = 0;
                while (agreed < shared.Length() && agreed < name.Length() && shared[agreed] == name[agreed]) {
                    ++agreed;
                }
                // Each further match can only shorten the shared start: "lib64" and then "libexec"
                // leave "lib".
                shared = shared.Left(agreed);
            }
            // Tells the list of the latest match only, which is enough because it counts just when
            // there is a single match.
            directory = list == &directories;
        }
    }
    oneDirectory = found == 1 && directory;
    // Without a match the typed text comes back unchanged, so completing does no harm to it.
    return found > 0 ? shared : typed;
}

// The parts the focus goes round, in dialog's order: the field, each
// button, the directories, the files.
class CPathBox {
public:
    // Keeps references to `options` and `names`, which must therefore outlive the box.
    CPathBox(const CUnicodeString& path, TPathChoice choice, int listRows, const CBoxOptions& options,
        const CPathNames& names)
        : choice(choice), wantedRows(listRows > 0 ? listRows : LeastListRows), options(options), names(names),
          buttons(shownButtons(options)), editor(path, -1, LE_Text)
    {
        // The lists have to be filled before the nearest entry can be looked for in them.
        read();
        directories.Selection = nearestEntry(directories.Names, name());  // the files stay at their first
        if (options.FocusButtonFirst) {
            for (int i = 0; i < buttons.Size(); ++i) {
                // Button i is part i + 1 of the ring, since 0 is the field. When the default
                // button is not shown, the focus stays on the field.
                focus = buttons[i] == options.Buttons.Default ? 1 + i : focus;
            }
        }
    }

    // Besides drawing, this notes the height of the lists and the places of the buttons, which Act
    // then uses for paging and clicks.
    void Draw(const CPoint& screenSize)
    {
        const int lists = choice == PC_File ? 2 : 1;
        const CBoxLayout layout = layOutBox(CUnicodeString(), CPoint(lists * 16, LabelRows + FrameRows + wantedRows + FieldRows),
            options, screenSize);
        drawBoxFrame(layout, options, focus >= 1 && focus <= buttons.Size() ? focus - 1 : -1, 0);
        buttonsDrawn = buttonPlaceOf(layout);
        const CWindowRect& body = layout.Body;
        // The lists get the rows that the label, their frame and the field leave: a body of 12
        // rows gives 12 - 1 - 2 - 3 = 6.
        shownRows = body.Rows - LabelRows - FrameRows - FieldRows;
        // Too small a body for the lists and the field gets the box's frame alone. The height is
        // kept at 1 or more, because the paging keys still use it.
        if (shownRows < 1 || body.Columns < 2 * lists + 2) {
            shownRows = shownRows < 1 ? 1 : shownRows;
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
            return;
        }
        const int listColumns = body.Columns / lists;
        // The place for a focused button; a focused list or the field moves it below.
        CPoint cursor(layout.Inside.Column, layout.ButtonRow >= 0 ? layout.ButtonRow : 0);
        drawList(directories, Kestrum::CMessage(L"MSG_TORVANE_PATH_DIRECTORIES").UnicodeStr(),
            CWindowRect{body.Row + LabelRows, body.Column, shownRows + FrameRows, listColumns},
            focus == directoriesPart(), cursor);
        if (choice == PC_File) {
            // The second list takes the columns left by the division, so an odd width is filled:
            // 41 gives 20 and 21.
            drawList(files, Kestrum::CMessage(L"MSG_TORVANE_PATH_FILES").UnicodeStr(),
                CWindowRect{body.Row + LabelRows, body.Column + listColumns, shownRows + FrameRows,
                    body.Columns - listColumns},
                focus == filesPart(), cursor);
        }
        const CWindowRect field{body.Row + LabelRows + FrameRows + shownRows, body.Column, FieldRows, body.Columns};
        DrawWindow(field, CUnicodeString(), options.Look);
        const CLineView view = editor.View(field.Columns - 2);
        UseWindowColors(WP_Field, options.Look);
        MoveConsoleCursor(field.Row + 1, field.Column + 1);
        // The whole width is blanked first, so the field shows its color past the end of a short
        // text.
        Write(CUnicodeString(L' ', field.Columns - 2), false);
        DrawTextCut(field.Row + 1, field.Column + 1, view.Shown, field.Columns - 2);
        if (focus == 0) {
            cursor = CPoint(field.Column + 1 + view.CursorColumn, field.Row + 1);
        }
        UseWindowColors(WP_Window, options.Look);
        SetConsoleColor(CC_Default, CC_Default);
        MoveConsoleCursor(cursor.y, cursor.x);
    }

    // False while the box goes on; true once it ends, with `end`.
    bool Act(const CKey& key, TBoxEnd& end)
    {
        // A click is looked at before the focus matters, against the buttons as last drawn.
        const int pressed = clickedButton(key, options, buttonsDrawn);
        if (pressed >= 0) {
            end = endOfButtonKind(buttons[pressed]);
            return true;
        }
        switch (key.Code) {
        // These end the box whichever part has the focus.
        case KC_Escape:
        case KC_EndOfInput:
        case KC_TimedOut:
            end = endOfKey(key.Code);
            return true;
        case KC_Enter:
            // Enter in the field or in a list accepts the field's text as it is; the selected name
            // of a list is not copied into it.
            end = focus >= 1 && focus <= buttons.Size() ? endOfButtonKind(buttons[focus - 1]) : BE_Ok;
            return true;
        case KC_Tab:
            step((key.Modifiers & KM_Shift) != 0 ? -1 : 1);
            return false;
        default:
            break;
        }
        // What is left goes to the focused part: 0 is the field, then come the buttons, and
        // anything higher is a list.
        if (focus == 0) {
            return actInField(key);
        }
        if (focus <= buttons.Size()) {
            return actOnButton(key, end);
        }
        actInList(key, focus == directoriesPart() ? directories : files);
        return false;
    }

    CUnicodeString Text() const { return editor.Text(); }

private:
    // With two buttons and a choice of files there are 5 parts: the field is 0, the buttons 1 and
    // 2, the directories 3 and the files 4.
    int partCount() const { return 1 + buttons.Size() + (choice == PC_File ? 2 : 1); }
    int directoriesPart() const { return 1 + buttons.Size(); }
    // -1 is never the focus, so comparisons with it fail when there is no list of files.
    int filesPart() const { return choice == PC_File ? 2 + buttons.Size() : -1; }
    // The next part that can take the focus that way: an empty list cannot.
    void step(int by)
    {
        // Ends in every case, because the field at 0 always takes the focus. Adding partCount()
        // keeps a step back from 0 from going negative.
        do {
            focus = (focus + by + partCount()) % partCount();
        } while ((focus == directoriesPart() && directories.IsEmpty()) || (focus == filesPart() && files.IsEmpty()));
    }

    // What follows the last "/", which is what the lists are searched for: "li" for "/usr/li",
    // nothing for "/usr/".
    CUnicodeString name() const
    {
        const CUnicodeString path = editor.Text();
        const int start = nameStart(path);
        return path.Mid(start, path.Length() - start);
    }

    // The entries of the field's directory: its text up to the last "/",
    // "." when it has none.
    void read()
    {
        const CUnicodeString path = editor.Text();
        const CUnicodeString directory = path.Left(nameStart(path));
        // Typing within the name does not read the directory again. hasRead is needed for the
        // first call, where an empty directory would equal the still empty readDirectory.
        if (hasRead && directory == readDirectory) {
            return;
        }
        hasRead = true;
        readDirectory = directory;
        std::vector<std::string> directoryNames;
        std::vector<std::string> fileNames;
        CDirectoryListing listing;
        int error = 0;
        // When the directory cannot be read, as while its name is half typed, both lists are left
        // empty and the box goes on.
        if (listing.Read(directory.IsEmpty() ? std::string(".") : encodedPath(directory, names), choice == PC_Directory, error)) {
            directoryNames = {".", ".."};
            listing.ShowHidden(true);
            for (int i = 0; i < listing.Count(); ++i) {
                (listing.Entry(i).Directory ? directoryNames : fileNames).push_back(listing.Name(i));
            }
        }
        // Sorted before decoding, which gives the byte order that the lists promise.
        std::sort(directoryNames.begin(), directoryNames.end());
        std::sort(fileNames.begin(), fileNames.end());
        fill(directories, directoryNames);
        fill(files, fileNames);
    }

    void fill(CNameList& list, const std::vector<std::string>& read) const
    {
        list.Names.clear();
        for (const std::string& name : read) {
            list.Names.push_back(decodedName(name, names));
        }
        // The old places belonged to other names and may lie past the end of the new list.
        list.Selection = 0;
        list.Top = 0;
    }

    // After the field changed: its directory read again where it is another,
    // and each list at the entry nearest the name.
    void followField()
    {
        // Read first, so that the search below runs over the names of the present directory.
        read();
        const CUnicodeString typed = name();
        directories.Selection = nearestEntry(directories.Names, typed);
        files.Selection = nearestEntry(files.Names, typed);
    }

    // An empty text begins every entry, so the caller checks for a name first.
    bool anyEntryBegins(const CUnicodeString& typed) const
    {
        for (const CNameList* list : {&directories, &files}) {
            for (const CUnicodeString& entry : list->Names) {
                if (entry.Length() >= typed.Length() && entry.Left(typed.Length()) == typed) {
                    return true;
                }
            }
        }
        return false;
    }

    // Keeps the directory and changes only what follows the last "/". A replacement that ends in
    // "/" makes a new directory, which followField then reads: "/usr/li" with "lib/" becomes
    // "/usr/lib/" and lists that.
    void replaceName(const CUnicodeString& replacement)
    {
        const CUnicodeString path = editor.Text();
        editor = CLineEditor(path.Left(nameStart(path)) + replacement, -1, LE_Text);
        followField();
    }

    // Gives false on each path: no key that reaches the field ends the box.
    bool actInField(const CKey& key)
    {
        if (key.Code == KC_Up || key.Code == KC_Down) {
            step(key.Code == KC_Up ? -1 : 1);
            return false;
        }
        // A plain Space completes the name and is never typed into the field; with no name yet it
        // does nothing.
        if (key.Code == KC_Character && key.Character == L' ' && key.Modifiers == KM_None) {
            const CUnicodeString typed = name();
            if (!typed.IsEmpty()) {
                bool oneDirectory = false;
                const CUnicodeString whole = completed(directories, files, typed, oneDirectory);
                // A single matching directory also gets its "/", so its own entries are listed at
                // once. Several matches, or one file, get only the start they share.
                replaceName(oneDirectory ? whole + L"/" : whole);
            }
            return false;
        }
        if (key.Code == KC_Control && key.Character == L'D' && editor.Length() == 0) {
            return false;  // not the end of input here: there are buttons for that
        }
        const CUnicodeString before = editor.Text();
        editor.Apply(fieldKey(key, options, editor));
        // Keys that only move the cursor leave the text alone, and then the selections made in the
        // lists are kept.
        if (editor.Text() != before) {
            followField();
        }
        return false;
    }

    // True only for a letter that begins a button's label; the other keys handled here move the
    // focus or complete the name.
    bool actOnButton(const CKey& key, TBoxEnd& end)
    {
        switch (key.Code) {
        case KC_Up:
            step(-1);
            return false;
        case KC_Down:
            step(1);
            return false;
        case KC_Right:
            step(1);  // past the last button, on to the directories
            return false;
        case KC_Character: {
            if (key.Character == L' ' && key.Modifiers == KM_None) {
                // As in dialog: with a name in the field that an entry begins with, Space completes it there.
                if (!name().IsEmpty() && anyEntryBegins(name())) {
                    focus = 0;
                    // The focus is moved first, then the same Space is handed on and does its
                    // completing there.
                    actInField(key);
                }
                // Without a name to complete, Space does nothing on a button; it does not press
                // it.
                return false;
            }
            const wchar_t typed = FoldedCase(key.Character);
            for (int i = 0; i < buttons.Size() && options.ButtonHotkeys && key.Modifiers == KM_None; ++i) {
                const CUnicodeString& label = options.Buttons.Labels[buttons[i]];
                if (label.Length() > 0 && FoldedCase(label[0]) == typed) {
                    end = endOfButtonKind(buttons[i]);
                    return true;
                }
            }
            return false;
        }
        default:
            return false;
        }
    }

    void actInList(const CKey& key, CNameList& list)
    {
        // A page is the height that the last frame gave the lists.
        const int page = shownRows > 0 ? shownRows : 1;
        // This is -1 for an empty list, which is why the moves down below fall back to 0.
        const int last = list.Count() - 1;
        switch (key.Code) {
        case KC_Up:
            list.Selection = list.Selection > 0 ? list.Selection - 1 : 0;
            return;
        case KC_Down:
            list.Selection = list.Selection < last ? list.Selection + 1 : (last > 0 ? last : 0);
            return;
        case KC_PageUp:
            list.Selection = list.Selection - page > 0 ? list.Selection - page : 0;
            return;
        case KC_PageDown:
            // With 25 names and a page of 10, going down from 18 would reach 28 and stops at 24.
            list.Selection = list.Selection + page < last ? list.Selection + page : (last > 0 ? last : 0);
            return;
        case KC_Right:
            // From the directories to the files; from the files back to the field.
            focus = &list == &directories && choice == PC_File && !files.IsEmpty() ? filesPart() : 0;
            return;
        default:
            break;
        }
        // Space puts the selected name into the field in place of the typed one, without a "/"
        // even for a directory, and gives the field the focus.
        if (key.Code == KC_Character && key.Character == L' ') {
            if (!list.IsEmpty()) {
                replaceName(list.Names[static_cast<std::size_t>(list.Selection)]);
            }
            focus = 0;
            return;
        }
        // Any other key belongs to the field, where a typed character goes in.
        focus = 0;
        // A character is typed into the field at once; any other key only brings the focus there.
        if (key.Code == KC_Character) {
            actInField(key);
        }
    }

    // Also scrolls the list, by changing its Top. `cursor` is set only by the list that has the
    // focus, so the two lists can share it.
    void drawList(CNameList& list, const CUnicodeString& label, const CWindowRect& frame, bool focused, CPoint& cursor)
    {
        const CWindowLook& look = options.Look;
        UseWindowColors(WP_Window, look);
        DrawTextCut(frame.Row - LabelRows, frame.Column, label, frame.Columns);
        DrawWindow(frame, CUnicodeString(), look);
        const int rows = frame.Rows - FrameRows;
        const int columns = frame.Columns - 2;
        // Done at drawing time because only here is the height known; the keys change the
        // selection and leave Top alone.
        list.Top = topFor(list.Top, list.Selection, rows, list.Count());
        for (int row = 0; row < rows && list.Top + row < list.Count(); ++row) {
            const int index = list.Top + row;
            UseWindowColors(index == list.Selection ? WP_Selection : WP_Window, look);
            // A file name can hold control characters, which are drawn in caret notation instead
            // of reaching the terminal as they are.
            DrawTextCut(frame.Row + 1 + row, frame.Column + 1,
                InCaretNotation(list.Names[static_cast<std::size_t>(index)]), columns);
            if (index == list.Selection && focused) {
                cursor = CPoint(frame.Column + 1, frame.Row + 1 + row);
            }
        }
        // The marks go on the right side of the frame, so they cover no name.
        const int markColumn = frame.Column + frame.Columns - 1;
        if (list.Top > 0) {
            DrawScrollMark(frame.Row + 1, markColumn, SM_MoreAbove, look);
        }
        // With 5 rows from Top 3, a list of 8 names is shown to its end and gets no mark; a list
        // of 9 gets one.
        if (list.Top + rows < list.Count()) {
            DrawScrollMark(frame.Row + rows, markColumn, SM_MoreBelow, look);
        }
        UseWindowColors(WP_Window, look);
    }

    const TPathChoice choice;
    const int wantedRows;
    const CBoxOptions& options;
    const CPathNames& names;
    const CArray<int> buttons;
    CLineEditor editor;
    CNameList directories;
    CNameList files;
    CUnicodeString readDirectory;
    bool hasRead = false;
    // A place in the ring: 0 for the field, then the buttons, then the lists.
    int focus = 0;
    int shownRows = 1;
    CButtonPlace buttonsDrawn;  // where the last frame drew the buttons, for a click
};

} // namespace

CBoxResult ShowPathBox(const CUnicodeString& path, TPathChoice choice, int listRows, const CBoxOptions& options,
    const CPathNames& names)
{
    // Declared before the screen and so ended after it: the theme holds for as long as the screen
    // does.
    const CThemeScope theme(options.Theme);
    CDialogScreen screen(TDialogCursor::InsertionPoint);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CPathBox box(path, choice, listRows, options, names);
    CBoxResult result;
    runBoxKeyLoop(
        screen, keys, options, result.End, [&] { box.Draw(screen.BeginFrame()); },
        [&](const CKey& key) { return box.Act(key, result.End); });
    // Set however the box ended, so after a cancel or a timeout it still holds what was typed; End
    // tells whether to use it.
    result.Text = box.Text();
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
