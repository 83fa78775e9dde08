// The box of numbers to set: a clock's fields (dialog's time box) or one
// value in a range (its range box).

#include <algorithm>
#include <string>

#include "BoxLayout.h"
#include "DialogSession.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

// Takes the value in 64 bits, so one step past either end of int still arrives as a true number.
// Past an end, a field that wraps lands on the opposite end and another stays at the near one:
// with 0 to 59, 60 gives 0 when wrapping and 59 when not. The excess is not carried over, so 75
// wraps to 0 too.
int held(const CNumberField& field, long long value)
{
    if (value < field.Minimum) {
        return field.Wrap ? field.Maximum : field.Minimum;
    }
    if (value > field.Maximum) {
        return field.Wrap ? field.Minimum : field.Maximum;
    }
    // The value now lies between two ints, so the cast loses nothing.
    return static_cast<int>(value);
}

// The number after a key that sets it; false when the key does not.
bool stepped(const CKey& key, CNumberField& field)
{
    // Subtracted in 64 bits, since the distance between two ints can be more than an int holds.
    const long long range = static_cast<long long>(field.Maximum) - field.Minimum;
    // A page is a tenth of the range but at least 1, so that a short range still moves: 0 to 59
    // gives 5, 0 to 5 gives 1.
    const long long page = range / 10 > 1 ? range / 10 : 1;
    const bool plus = key.Code == KC_Character && key.Character == L'+';
    const bool minus = key.Code == KC_Character && key.Character == L'-';
    // Down and "+" raise the number, Up and "-" lower it.
    if (key.Code == KC_Down || plus) {
        field.Value = held(field, static_cast<long long>(field.Value) + 1);
    } else if (key.Code == KC_Up || minus) {
        field.Value = held(field, static_cast<long long>(field.Value) - 1);
    } else if (key.Code == KC_Home) {
        field.Value = field.Minimum;
    } else if (key.Code == KC_End) {
        field.Value = field.Maximum;
    } else if (key.Code == KC_PageDown || key.Code == KC_PageUp) {
        // Pages stop at the ends even in a field that wraps, unlike the single steps above: in 0
        // to 59, Page Down at 57 reaches 62 and is cut to 59.
        const long long moved = field.Value + (key.Code == KC_PageDown ? page : -page);
        field.Value = static_cast<int>(moved < field.Minimum ? field.Minimum : (moved > field.Maximum ? field.Maximum : moved));
    } else {
        return false;
    }
    return true;
}

// The number as text, filled with zeros on the left up to the field's digits. The sign is not
// counted among them: -5 in two digits gives "-05".
std::wstring shown(const CNumberField& field)
{
    // Widened before the sign is turned, because the lowest int has no positive counterpart in
    // int.
    std::wstring digits = std::to_wstring(field.Value < 0 ? -static_cast<long long>(field.Value) : field.Value);
    while (static_cast<int>(digits.size()) < field.Digits) {
        digits.insert(0, 1, L'0');
    }
    return field.Value < 0 ? L"-" + digits : digits;
}

// ---- A value in a range, as dialog's range box takes its keys ----

// Digits shown for the range's widest end.
int digitsOf(long long value)
{
    // Starts at 1 because 0 also takes a digit. The sign is not counted: -100 goes 100, 10, 1 and
    // gives 3.
    int digits = 1;
    for (value = value < 0 ? -value : value; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

// An exponent of 0 or below gives 1.
long long powerOfTen(int exponent)
{
    long long power = 1;
    while (exponent-- > 0) {
        power *= 10;
    }
    return power;
}

// A Page Up or Page Down as dialog steps it: the bar's columns each value
// takes while there are no more values than columns, else one more than the
// values that each column takes.
long long pageStep(const CNumberField& field, int barColumns)
{
    // With a bar of 60 columns, 0 to 9 has 10 values and steps by 60 / 10 = 6, while 0 to 999 has
    // 1000 and steps by 1000 / 60 + 1 = 17.
    const long long values = static_cast<long long>(field.Maximum) - field.Minimum + 1;
    // A very narrow window can make the bar's columns zero or negative, and they are a divisor
    // below.
    const long long columns = barColumns > 0 ? barColumns : 1;
    return values <= columns ? columns / values : values / columns + 1;
}

// Unlike held, this never wraps, and it stays in 64 bits for the arithmetic of the range box.
long long heldIn(const CNumberField& field, long long value)
{
    return value < field.Minimum ? field.Minimum : (value > field.Maximum ? field.Maximum : value);
}

// The focus of a range box goes round one ring: each digit of the value,
// the most significant first, then each button.
class CRangeFocus {
public:
    // Positions below `digits` are digits and the rest are buttons. With 3 digits and 2 buttons, 0
    // to 2 are digits, 3 and 4 are buttons, and a first button of 0 starts the focus at 3.
    CRangeFocus(int digits, int buttons, int firstButton) : digits(digits), count(digits + buttons), at(digits + firstButton)
    {
    }
    bool OnDigit() const { return at < digits; }
    int Button() const { return at - digits; }  // negative on a digit
    // What Up, Down, "+" and "-" change: the focused digit, the units on a button.
    long long Unit() const { return OnDigit() ? powerOfTen(digits - 1 - at) : 1; }
    void Next() { at = (at + 1) % count; }
    // Adding count - 1 instead of subtracting 1 keeps the left side of % from going negative at
    // position 0.
    void Previous() { at = (at + count - 1) % count; }
    // Counted from the most significant digit, and a digit's place only while OnDigit() holds.
    int Digit() const { return at; }

private:
    int digits;
    int count;
    int at;
};

// The value with its digit of `unit` set to `digit`; false when that lies
// outside the range.
bool withDigit(const CNumberField& field, long long unit, int digit, long long& value)
{
    // Works on the value without its sign and puts the sign back after, so a digit means the same
    // on both sides of zero. Setting the tens of 345 to 7 takes 40 off and adds 70, giving 375,
    // and -345 gives -375.
    const long long magnitude = value < 0 ? -value : value;
    const long long changed = magnitude - (magnitude / unit % 10) * unit + digit * unit;
    const long long signedValue = value < 0 ? -changed : changed;
    // A refused digit leaves `value` untouched: in 0 to 255, a 3 typed on the hundreds of 199
    // would make 399.
    if (signedValue < field.Minimum || signedValue > field.Maximum) {
        return false;
    }
    value = signedValue;
    return true;
}

// Runs the range box on its own copy of the field. The value lives in a 64-bit local while keys
// are read and goes back into the field at the end, to be returned as text in Keys.
CBoxResult showRange(const CUnicodeString& text, CNumberField field, const CBoxOptions& options)
{
    const CArray<int> buttons = shownButtons(options);
    // Either end can be the wider one: -5 to 100 needs 3 digits, -1000 to 5 needs 4.
    const int digits = std::max(digitsOf(field.Minimum), digitsOf(field.Maximum));
    CRangeFocus focus(digits, buttons.Size(), defaultButtonIndex(buttons, options));
    long long value = heldIn(field, field.Value);
    // Set by each frame and read by the paging keys, so a page follows the window's present width.
    int barColumns = 1;
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxResult result;
    CButtonPlace buttonsDrawn;
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(text, CPoint(20, 1), options, screen.BeginFrame());
            drawBoxFrame(layout, options, focus.OnDigit() ? -1 : focus.Button(), 0);
            buttonsDrawn = buttonPlaceOf(layout);
            // dialog counts its bar six columns narrower than the window.
            barColumns = layout.Window.Columns - 6;
            const CWindowRect& body = layout.Body;
            if (body.Rows > 0) {
                // The value over its digits' room, the focused digit highlighted; then the bar.
                std::wstring shownValue = std::to_wstring(value);
                // Blanks on the left keep each digit in its own column, so that a position of the
                // focus always means the same power of ten.
                while (static_cast<int>(shownValue.size()) < digits) {
                    shownValue.insert(0, 1, L' ');
                }
                // Where the digits' columns begin, past a sign that did not fit in them. With 3
                // digits, "-100" starts at 1, while 7 is shown as two blanks and a 7 and starts at
                // 0.
                const int start = static_cast<int>(shownValue.size()) - digits;
                for (int i = 0; i < static_cast<int>(shownValue.size()); ++i) {
                    const bool marked = focus.OnDigit() && i - start == focus.Digit();
                    UseWindowColors(marked ? WP_Selection : WP_Window, options.Look);
                    DrawTextCut(body.Row, body.Column + i, CUnicodeString(shownValue[static_cast<std::size_t>(i)], 1),
                        body.Columns - i);
                }
                const int used = static_cast<int>(shownValue.size());
                const long long range = static_cast<long long>(field.Maximum) - field.Minimum;
                // A range of one value shows a full bar and avoids dividing by zero. Otherwise the
                // percentage is rounded down: 64 in 0 to 255 gives 6400 / 255 = 25.
                const int percent = range > 0 ? static_cast<int>(100 * (value - field.Minimum) / range) : 100;
                // The bar gets what the value and one blank column leave: of 20 columns with a
                // value 3 wide, it starts at 4 and takes 16.
                drawBar(body.Row, body.Column + used + 1, body.Columns - used - 1, percent, CUnicodeString(),
                    options.Look);
            }
            UseWindowColors(WP_Window, options.Look);
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        },
        [&](const CKey& key) {
            // Asked first, with the button places of the last frame, so a key that ends the box
            // here never changes the value.
            if (endsBoxAtOnce(key, options, buttons, buttonsDrawn, result.End)) {
                return true;
            }
            const bool plus = key.Code == KC_Character && key.Character == L'+';
            const bool minus = key.Code == KC_Character && key.Character == L'-';
            switch (key.Code) {
            case KC_Enter:
                // Enter on a digit accepts the value as it stands, without going to a button.
                result.End = focus.OnDigit() ? BE_Ok : endOfButtonKind(buttons[focus.Button()]);
                return true;
            case KC_Tab:
            case KC_Left:
            case KC_Right:
                if (key.Code == KC_Left || (key.Code == KC_Tab && (key.Modifiers & KM_Shift) != 0)) {
                    focus.Previous();
                } else {
                    focus.Next();
                }
                return false;
            case KC_Home:
                value = field.Minimum;
                return false;
            case KC_End:
                value = field.Maximum;
                return false;
            case KC_PageUp:
            case KC_PageDown:
                // The step can pass the end of the range, and heldIn then stops the value there.
                value = heldIn(field, value + (key.Code == KC_PageDown ? 1 : -1) * pageStep(field, barColumns));
                return false;
            default:
                break;
            }
            if (key.Code == KC_Down || key.Code == KC_Up || plus || minus) {
                // The whole value moves by the focused digit's unit, so it carries: 195 with the
                // tens focused goes to 205. Near an end it stops there: 250 in 0 to 255 goes to
                // 255.
                value = heldIn(field, value + (key.Code == KC_Down || plus ? 1 : -1) * focus.Unit());
                return false;
            }
            // "+" and "-" were handled above and so work with modifiers held; digits, Space and
            // button letters need none.
            if (key.Code != KC_Character || key.Modifiers != KM_None) {
                return false;
            }
            if (focus.OnDigit() && key.Character >= L'0' && key.Character <= L'9') {
                // The answer is not needed: a digit that would leave the range simply has no
                // effect, and the focus stays where it is.
                withDigit(field, focus.Unit(), key.Character - L'0', value);
                return false;
            }
            if (!focus.OnDigit() && key.Character == L' ' && options.SpaceActivates) {
                result.End = endOfButtonKind(buttons[focus.Button()]);
                return true;
            }
            const wchar_t typed = FoldedCase(key.Character);
            // The first shown button whose label begins with the letter wins when several do.
            for (int i = 0; i < buttons.Size() && options.ButtonHotkeys; ++i) {
                const CUnicodeString& label = options.Buttons.Labels[buttons[i]];
                if (label.Length() > 0 && FoldedCase(label[0]) == typed) {
                    result.End = endOfButtonKind(buttons[i]);
                    return true;
                }
            }
            return false;
        });
    // Every change above keeps the value within the field's int bounds, so the cast is exact.
    field.Value = static_cast<int>(value);
    // Filled however the box ended, so a caller must look at End before taking the value.
    result.Keys.Add(CUnicodeString(shown(field).c_str()));
    return result;
}

} // namespace

// Shows either a range box or a row of numbers, and returns the numbers as text in Keys, in the
// order given, whichever way the box ended.
CBoxResult ShowNumberBox(const CUnicodeString& text, const CArray<CNumberField>& given, TNumberLook look,
    const CBoxOptions& options)
{
    if (look == NL_Range) {
        // A range box uses only the first field; with none, a default result comes back and
        // nothing is drawn.
        return given.IsEmpty() ? CBoxResult() : showRange(text, given[0], options);
    }
    CArray<CNumberField> fields = given;
    for (int i = 0; i < fields.Size(); ++i) {
        // A starting value outside its range is brought in by the same rule as a step, so a
        // wrapping field goes to its opposite end.
        fields[i].Value = held(fields[i], fields[i].Value);
    }
    // The ring: the buttons first, then each number.
    CButtonsFirstFocus focus(options, fields.Size());
    const int buttonCount = focus.ButtonCount();
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxResult result;
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(text, CPoint(5 * fields.Size(), 1), options,
                screen.BeginFrame());
            drawBoxFrame(layout, options, focus.FocusedButton(), 0);
            focus.NoteButtons(layout);
            const CWindowRect& body = layout.Body;
            if (body.Rows > 0) {
                int column = body.Column;
                for (int i = 0; i < fields.Size(); ++i) {
                    if (i > 0) {
                        UseWindowColors(WP_Window, options.Look);
                        // `column` moves on by what each drawing call returns, and the room passed
                        // on is what is left of the body.
                        column += DrawTextCut(body.Row, column, L":", body.Column + body.Columns - column);
                    }
                    UseWindowColors(focus.FocusedPart() == i ? WP_Selection : WP_Field, options.Look);
                    column += DrawTextCut(body.Row, column, CUnicodeString(shown(fields[i]).c_str()),
                        body.Column + body.Columns - column);
                }
            }
            UseWindowColors(WP_Window, options.Look);
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        },
        [&](const CKey& key) {
            // The part that had the focus before this key, so the arrows and steps below act on
            // that one.
            const int number = focus.FocusedPart();
            bool ended = false;
            if (focus.TakeFirst(key, ended, result.End)) {
                return ended;
            }
            switch (key.Code) {
            case KC_Left:
                if (number >= 0) {
                    // Among the numbers, Left and Right stop at the first and the last and never
                    // lead to a button.
                    focus.FocusPart(number > 0 ? number - 1 : 0);
                } else if (focus.FocusedButton() > 0) {
                    focus.FocusButton(focus.FocusedButton() - 1);
                }
                return false;
            case KC_Right:
                if (number >= 0) {
                    focus.FocusPart(number + 1 < fields.Size() ? number + 1 : number);
                } else if (buttonCount > 0) {
                    focus.FocusButton((focus.FocusedButton() + 1) % buttonCount);
                }
                return false;
            default:
                break;
            }
            // With a button focused there is no number to step, and the key does nothing.
            if (number >= 0 && number < fields.Size()) {
                stepped(key, fields[number]);
            }
            return false;
        });
    for (int i = 0; i < fields.Size(); ++i) {
        result.Keys.Add(CUnicodeString(shown(fields[i]).c_str()));
    }
    return result;
}

} // namespace ConsoleTools
} // namespace Torvane
