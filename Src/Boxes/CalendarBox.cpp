// The box of a date (dialog's calendar).

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "BoxLayout.h"
#include "DialogSession.h"
#include "Torvane/Boxes.h"
#include "Kestrum/Message.h"
#include "Kestrum/String.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// Lets the user pick a date by changing its month, year or day, and returns it as text. The focus
// goes round the buttons first and then the three parts, and the focused part decides what the
// arrow keys change. Each change goes through helpers that carry over month and year ends and
// finish by holding the date to a real one, which the drawing relies on. The month grid is worked
// out anew from the date at each draw.
constexpr int DaysInWeek = 7;
constexpr int GridColumns = DaysInWeek * 3;  // "Mo Tu ..." and the days under them

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int month, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must be 1 to 12, as it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// 0 for Monday to 6 for Sunday (Zeller's congruence, shifted).
int weekdayOf(const CCalendarDate& date)
{
    int month = date.Month;
    int year = date.Year;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    // Counts from Saturday as 0. For 1 January 2024 (month 13 of 2023) the sum is 1 + 36 + 2023 +
    // 505 - 20 + 5 = 2550, which leaves 2, and the shift below turns that into 0, Monday.
    const int saturdayFirst = (date.Day + 13 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400) % 7;
    return (saturdayFirst + 5) % 7;
}

CCalendarDate held(CCalendarDate date)
{
    date.Year = date.Year < 1 ? 1 : (date.Year > 9999 ? 9999 : date.Year);
    date.Month = date.Month < 1 ? 1 : (date.Month > 12 ? 12 : date.Month);
    // The day comes last because its limit depends on the month and year, which must be in range
    // before daysIn is called.
    const int last = daysIn(date.Month, date.Year);
    date.Day = date.Day < 1 ? 1 : (date.Day > last ? last : date.Day);
    return date;
}

CCalendarDate movedByDays(CCalendarDate date, int days)
{
    date.Day += days;
    while (date.Day < 1) {
        // Steps back first, then adds the length of the month arrived at: 3 March 2024 less 7 days
        // is day -4, and February's 29 make it the 25th.
        if (--date.Month < 1) {
            date.Month = 12;
            --date.Year;
        }
        date.Day += daysIn(date.Month, date.Year);
    }
    while (date.Day > daysIn(date.Month, date.Year)) {
        // Going forward, the length of the month being left is taken off before the month changes:
        // 30 January plus 7 is day 37, so 6 February.
        date.Day -= daysIn(date.Month, date.Year);
        if (++date.Month > 12) {
            date.Month = 1;
            ++date.Year;
        }
    }
    return held(date);
}

CCalendarDate movedByMonths(CCalendarDate date, int months)
{
    // Months counted from 0 make the year carry plain division: December 2023 plus 1 gives 24288,
    // which is year 2024 and remainder 0, January.
    int index = date.Year * 12 + date.Month - 1 + months;
    date.Year = index / 12;
    date.Month = index % 12 + 1;
    // Shortens the day to fit the new month: 31 January 2023 plus a month is 28 February, and
    // going back then gives 28 January.
    return held(date);
}

CUnicodeString formatted(const CCalendarDate& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.Day, date.Month, date.Year);
    return CUnicodeString(Kestrum::CString(text).CreateUnicodeString(Kestrum::CP_UTF8));
}

// The weekdays' names (separated by spaces) each above its column of days,
// whatever their lengths in the language: two columns each at most.
void drawWeekdays(const CWindowRect& body, const CUnicodeString& names)
{
    const wchar_t* at = names.Ptr();
    // Stops at the first column that starts beyond a narrow body.
    for (int day = 0; day < DaysInWeek && body.Columns > day * 3; ++day) {
        while (*at == L' ') {
            ++at;
        }
        const wchar_t* end = at;
        while (*end != L'\0' && *end != L' ') {
            ++end;
        }
        DrawTextCut(body.Row + 1, body.Column + day * 3, CUnicodeString(at, static_cast<int>(end - at)),
            std::min(2, body.Columns - day * 3));
        at = end;
    }
}

void drawMonth(const CBoxLayout& layout, const CCalendarDate& date, int part, const CWindowLook& look)
{
    static const wchar_t* const months[] = {L"MSG_TORVANE_MONTH_1", L"MSG_TORVANE_MONTH_2", L"MSG_TORVANE_MONTH_3",
        L"MSG_TORVANE_MONTH_4", L"MSG_TORVANE_MONTH_5", L"MSG_TORVANE_MONTH_6", L"MSG_TORVANE_MONTH_7",
        L"MSG_TORVANE_MONTH_8", L"MSG_TORVANE_MONTH_9", L"MSG_TORVANE_MONTH_10", L"MSG_TORVANE_MONTH_11",
        L"MSG_TORVANE_MONTH_12"};
    const CWindowRect& body = layout.Body;
    if (body.Rows < 1) {
        return;
    }
    UseWindowColors(part == 0 ? WP_Selection : WP_Window, look);
    // The month's name varies in length, so the year is placed by the columns it used.
    const int used = DrawTextCut(body.Row, body.Column, Kestrum::CMessage(months[date.Month - 1]).UnicodeStr(), body.Columns);
    UseWindowColors(part == 1 ? WP_Selection : WP_Window, look);
    char year[8];
    std::snprintf(year, sizeof year, "%04d", date.Year);
    DrawTextCut(body.Row, body.Column + used + 1, Kestrum::CString(year).CreateUnicodeString(Kestrum::CP_UTF8),
        body.Columns - used - 1);
    UseWindowColors(WP_Window, look);
    if (body.Rows < 2) {
        return;
    }
    drawWeekdays(body, Kestrum::CMessage(L"MSG_TORVANE_CALENDAR_WEEKDAYS").UnicodeStr());
    CCalendarDate first = date;
    first.Day = 1;
    const int offset = weekdayOf(first);
    for (int day = 1; day <= daysIn(date.Month, date.Year); ++day) {
        // Cells count from the Monday of the first week: in a month starting on Wednesday (offset
        // 2), day 6 is cell 7, the first of the second week.
        const int cell = offset + day - 1;
        const int row = 2 + cell / DaysInWeek;
        if (row >= body.Rows) {
            break;
        }
        wchar_t shown[4];
        std::swprintf(shown, 4, L"%2d", day);
        // The chosen day stays marked while another part or a button has the focus, only in a
        // different color.
        UseWindowColors(day == date.Day && part == 2 ? WP_Selection : (day == date.Day ? WP_Field : WP_Window), look);
        DrawTextCut(body.Row + row, body.Column + (cell % DaysInWeek) * 3, shown, body.Columns - (cell % DaysInWeek) * 3);
    }
    UseWindowColors(WP_Window, look);
}

} // namespace

CBoxResult ShowCalendarBox(const CUnicodeString& text, const CCalendarDate& start, const CBoxOptions& options)
{
    // Held before anything else, so that a start date out of range cannot reach the table of month
    // lengths.
    CCalendarDate date = held(start);
    constexpr int Parts = 3;  // the month, the year, the days
    CButtonsFirstFocus focus(options, Parts);
    const int buttonCount = focus.ButtonCount();
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxResult result;
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            // Eight rows: the month and year, the weekdays, and up to six weeks, as when a month
            // of 31 days starts on a Sunday.
            const CBoxLayout layout = layOutBox(text, CPoint(GridColumns, 8), options, screen.BeginFrame());
            drawBoxFrame(layout, options, focus.FocusedButton(), 0);
            // This form of drawBoxFrame gets only an index, so the buttons' place is noted here;
            // TakeFirst needs it to match clicks.
            focus.NoteButtons(layout);
            drawMonth(layout, date, focus.FocusedPart(), options.Look);
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        },
        [&](const CKey& key) {
            const int part = focus.FocusedPart();
            bool ended = false;
            if (focus.TakeFirst(key, ended, result.End)) {
                return ended;
            }
            const bool up = key.Code == KC_Up;
            const bool down = key.Code == KC_Down;
            if (part == 0 && (up || down)) {
                date = movedByMonths(date, down ? 1 : -1);
            } else if (part == 1 && (up || down)) {
                // A year is moved as 12 months, so 29 February 2024 becomes 28 February 2025.
                date = movedByMonths(date, down ? 12 : -12);
            } else if (part == 2 && (up || down || key.Code == KC_Left || key.Code == KC_Right)) {
                const int days = up ? -DaysInWeek : (down ? DaysInWeek : (key.Code == KC_Left ? -1 : 1));
                date = movedByDays(date, days);
            } else if (part < 0 && (key.Code == KC_Left || key.Code == KC_Right) && buttonCount > 0) {
                // Wraps among the buttons without entering the parts; adding the count less 1
                // steps left without going negative: with 3 buttons, Left from 0 gives 2.
                focus.FocusButton((focus.FocusedButton() + (key.Code == KC_Left ? buttonCount - 1 : 1)) % buttonCount);
            }
            return false;
        });
    // Set however the box ended, so the caller tells a cancelled box by its End.
    result.Text = formatted(date);
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
