#include "MessageResources.h"

#include <cwchar>

namespace Kestrum {
namespace {

// Default English texts. None takes a parameter.
const CMessageResource defaultMessages[] = {
    {L"MSG_TORVANE_SCROLLING_TEXT_FOOTER",
        L"Up/Down: line  PgUp/PgDn/Space: page  Home/End: start/end  q: close"},
    {L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE", L"Press any key to continue..."},
    {L"MSG_TORVANE_YES", L"Yes"},
    {L"MSG_TORVANE_NO", L"No"},
    // What a dialog shows while the terminal is too small to draw it.
    {L"MSG_TORVANE_TOO_SMALL", L"too small"},
    // The task dialogs (TaskDialogs.h).
    {L"MSG_TORVANE_OK", L"OK"},
    {L"MSG_TORVANE_FORM_REQUIRED", L"Fill in the fields marked with *"},
    {L"MSG_TORVANE_FORM_KEYS", L"Tab/Up/Down: field  Enter: next  Ctrl-D: done  Esc: cancel"},
    {L"MSG_TORVANE_WRITE_KEYS", L"Ctrl-D: done  Esc: cancel"},
    {L"MSG_TORVANE_SPIN_KEYS", L"Ctrl-C: interrupt"},
    {L"MSG_TORVANE_SPIN_INTERRUPTED", L"interrupted; waiting for the command to end (Ctrl-C again: kill)"},
    {L"MSG_TORVANE_SPIN_KILLED", L"killed; waiting for the command to end"},
    {L"MSG_TORVANE_TABLE_ROW", L"row"},
    {L"MSG_TORVANE_TABLE_OF", L"of"},
    {L"MSG_TORVANE_TABLE_KEYS", L"Enter: choose  Left/Right: columns  Esc: cancel"},
    {L"MSG_TORVANE_FILE_KEYS", L"Enter: open/choose  Left: up  .: dot-files  Esc: cancel"},
    {L"MSG_TORVANE_FILE_DIRECTORY_KEYS", L"Enter: open  Space: choose  Left: up  .: dot-files  Esc: cancel"},
    {L"MSG_TORVANE_FILE_GONE", L"gone"},
    {L"MSG_TORVANE_FILE_BROKEN", L"broken link"},
    {L"MSG_TORVANE_FILE_CANNOT_OPEN", L"cannot open"},
    {L"MSG_TORVANE_WRITE_DISCARD", L"Discard the changes? y or Esc: discard, any other key: go on"},
    // The viewer's position footer and notes (ShowScrolledLines' options).
    {L"MSG_TORVANE_VIEWER_LINES", L"lines"},
    {L"MSG_TORVANE_VIEWER_OF", L"of"},
    {L"MSG_TORVANE_VIEWER_BYTE", L"byte"},
    {L"MSG_TORVANE_VIEWER_MORE_COMING", L"more coming"},
    {L"MSG_TORVANE_VIEWER_NOT_FOUND", L"not found"},
    {L"MSG_TORVANE_VIEWER_SEARCHING", L"searching (a key stops)"},
    {L"MSG_TORVANE_VIEWER_SEARCH_STOPPED", L"search stopped"},
    {L"MSG_TORVANE_VIEWER_MATCH_PAST_CUT", L"the match lies past the part shown"},
    {L"MSG_TORVANE_VIEWER_BAD_PATTERN", L"no such regular expression"},
    {L"MSG_TORVANE_VIEWER_LITERAL", L"literal "},
    {L"MSG_TORVANE_VIEWER_SMART_CASE", L"searches ignore case unless the text has capitals"},
    {L"MSG_TORVANE_VIEWER_CASE_COUNTS", L"searches match case"},
    {L"MSG_TORVANE_VIEWER_NO_OPTION", L"no such option:"},
    // "-S" in the viewer: long lines cut at the edge, or wrapped onto more rows.
    {L"MSG_TORVANE_VIEWER_LINES_CUT", L"long lines cut"},
    {L"MSG_TORVANE_VIEWER_LINES_WRAPPED", L"long lines wrapped"},
    // "line 7 cut short": a line the source reads only in part.
    {L"MSG_TORVANE_VIEWER_LINE", L"line"},
    {L"MSG_TORVANE_VIEWER_CUT_SHORT", L"cut short"},
    // The viewer's help screen ("h" with less's keys), one key a line.
    {L"MSG_TORVANE_VIEWER_HELP",
        L"  Keys of the viewer (any key goes back)\n"
        L"\n"
        L"  j e Enter Down Ctrl-N Ctrl-E     a line down       N j: N lines\n"
        L"  k y Up Ctrl-P Ctrl-Y Ctrl-K      a line up\n"
        L"  f z Space PgDn Ctrl-F Ctrl-V     a page down\n"
        L"  b w PgUp Ctrl-B Alt-v            a page up\n"
        L"  d Ctrl-D, u Ctrl-U               half a page down, up\n"
        L"  g < Home, G > End                the start, the end   N g: line N\n"
        L"  N %                              N percent of the lines\n"
        L"  Left, Right                      half a screen sideways (lines cut)\n"
        L"  / ?                              search forward, backward (Up, Down: earlier texts)\n"
        L"  n N                              search again, the same way, the other way\n"
        L"  m and a letter, ' and a letter   mark the top line, go back to it\n"
        L"  =                                the file, the lines shown, the byte offset\n"
        L"  -i                               smart case in searches off, on\n"
        L"  -N                               line numbers on, off\n"
        L"  -S                               long lines cut, wrapped\n"
        L"  &                                only the lines that match (empty: all)\n"
        L"  :n :p                            the next, the previous file (of several)\n"
        L"  F                                follow the end until a key\n"
        L"  r Ctrl-L                         repaint\n"
        L"  h                                this screen\n"
        L"  q Esc                            close"},
    // What a query line shows when nothing matches (the filter, the menu's "/").
    {L"MSG_TORVANE_NO_MATCH", L"no match"},
    // The line input's history search (Ctrl-R), before the query.
    {L"MSG_TORVANE_HISTORY_SEARCH", L"search: "},
    {L"MSG_TORVANE_HISTORY_SEARCH_FAILED", L"failed search: "},
    // The path box's two lists, above each.
    {L"MSG_TORVANE_PATH_DIRECTORIES", L"Directories"},
    {L"MSG_TORVANE_PATH_FILES", L"Files"},
    // The calendar box's months, and its weekdays: seven names, Monday first,
    // separated by spaces, each shown in the two columns above its days.
    {L"MSG_TORVANE_MONTH_1", L"January"},
    {L"MSG_TORVANE_MONTH_2", L"February"},
    {L"MSG_TORVANE_MONTH_3", L"March"},
    {L"MSG_TORVANE_MONTH_4", L"April"},
    {L"MSG_TORVANE_MONTH_5", L"May"},
    {L"MSG_TORVANE_MONTH_6", L"June"},
    {L"MSG_TORVANE_MONTH_7", L"July"},
    {L"MSG_TORVANE_MONTH_8", L"August"},
    {L"MSG_TORVANE_MONTH_9", L"September"},
    {L"MSG_TORVANE_MONTH_10", L"October"},
    {L"MSG_TORVANE_MONTH_11", L"November"},
    {L"MSG_TORVANE_MONTH_12", L"December"},
    {L"MSG_TORVANE_CALENDAR_WEEKDAYS", L"Mo Tu We Th Fr Sa Su"},
};

} // namespace

const CMessageResource* DefaultMessageTexts(std::size_t& count) noexcept
{
    count = sizeof defaultMessages / sizeof defaultMessages[0];
    return defaultMessages;
}

// The key must not be null, since wcscmp reads it. The comparison is exact, case included. The
// result points to a string literal, so it stays valid for the whole program and is not to be
// freed.
const wchar_t* FindDefaultMessageText(const wchar_t* key) noexcept
{
    for (const CMessageResource& resource : defaultMessages) {
        if (std::wcscmp(resource.Key, key) == 0) {
            return resource.Text;
        }
    }
    return nullptr;
}

} // namespace Kestrum
