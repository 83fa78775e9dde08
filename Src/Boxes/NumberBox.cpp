// The box of numbers to set: a clock's fields (dialog's time box) or one
// value in a range (its range box).

#include <string>

#include "BoxLayout.h"
#include "DialogSession.h"
#include "Torvane/Boxes.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

namespace {

int held(const CNumberField& field, long long value)
{
    if (value < field.Minimum) {
        return field.Wrap ? field.Maximum : field.Minimum;
    }
    if (value > field.Maximum) {
        return field.Wrap ? field.Minimum : field.Maximum;
    }
    return static_cast<int>(value);
}

// The number after a key that sets it; false when the key does not.
bool stepped(const CKey& key, CNumberField& field)
{
    const long long range = static_cast<long long>(field.Maximum) - field.Minimum;
    const long long page = range / 10 > 1 ? range / 10 : 1;
    const bool plus = key.Code == KC_Character && key.Character == L'+';
    const bool minus = key.Code == KC_Character && key.Character == L'-';
    if (key.Code == KC_Down || plus) {
        field.Value = held(field, static_cast<long long>(field.Value) + 1);
    } else if (key.Code == KC_Up || minus) {
        field.Value = held(field, static_cast<long long>(field.Value) - 1);
    } else if (key.Code == KC_Home) {
        field.Value = field.Minimum;
    } else if (key.Code == KC_End) {
        field.Value = field.Maximum;
    } else if (key.Code == KC_PageDown || key.Code == KC_PageUp) {
        const long long moved = field.Value + (key.Code == KC_PageDown ? page : -page);
        field.Value = static_cast<int>(moved < field.Minimum ? field.Minimum : (moved > field.Maximum ? field.Maximum : moved));
    } else {
        return false;
    }
    return true;
}

std::wstring shown(const CNumberField& field)
{
    std::wstring digits = std::to_wstring(field.Value < 0 ? -static_cast<long long>(field.Value) : field.Value);
    while (static_cast<int>(digits.size()) < field.Digits) {
        digits.insert(0, 1, L'0');
    }
    return field.Value < 0 ? L"-" + digits : digits;
}

} // namespace

CBoxResult ShowNumberBox(const CUnicodeString& text, const CArray<CNumberField>& given, TNumberLook look,
    const CBoxOptions& options)
{
    CArray<CNumberField> fields = given;
    for (int i = 0; i < fields.Size(); ++i) {
        fields[i].Value = held(fields[i], fields[i].Value);
    }
    const CArray<int> buttons = shownButtons(options);
    const int buttonCount = buttons.Size();
    const bool clock = look == NL_Clock;
    // The ring: the buttons first, then, on a clock, each number.
    CFocusRing ring(buttonCount + (clock ? fields.Size() : 0));
    for (int i = 0; i < buttonCount; ++i) {
        if (buttons[i] == options.Buttons.Default) {
            ring.Focus(i);
        }
    }
    auto numberFocused = [&]() { return clock && ring.Current() >= buttonCount ? ring.Current() - buttonCount : -1; };
    auto endOf = [&](int button) { return endOfButtonKind(buttons[button]); };
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    CBoxResult result;
    CButtonPlace buttonsDrawn;
    runBoxKeyLoop(
        screen, keys, options, result.End,
        [&] {
            const CBoxLayout layout = layOutBox(text, CPoint(clock ? 5 * fields.Size() : 20, 1), options,
                screen.BeginFrame());
            const int focusedButton = ring.Current() < buttonCount ? ring.Current() : -1;
            drawBoxFrame(layout, options, focusedButton, 0);
            buttonsDrawn = buttonPlaceOf(layout);
            const CWindowRect& body = layout.Body;
            if (body.Rows > 0 && clock) {
                int column = body.Column;
                for (int i = 0; i < fields.Size(); ++i) {
                    if (i > 0) {
                        UseWindowColors(WP_Window, options.Look);
                        column += DrawTextCut(body.Row, column, L":", body.Column + body.Columns - column);
                    }
                    UseWindowColors(numberFocused() == i ? WP_Selection : WP_Field, options.Look);
                    column += DrawTextCut(body.Row, column, CUnicodeString(shown(fields[i]).c_str()),
                        body.Column + body.Columns - column);
                }
            } else if (body.Rows > 0 && !fields.IsEmpty()) {
                // The number, then a bar over the rest of the row that shows where it lies.
                const CNumberField& field = fields[0];
                UseWindowColors(WP_Selection, options.Look);
                const int used = DrawTextCut(body.Row, body.Column, CUnicodeString(shown(field).c_str()), body.Columns);
                const long long range = static_cast<long long>(field.Maximum) - field.Minimum;
                const int percent = range > 0 ? static_cast<int>(100 * (field.Value - field.Minimum) / range) : 100;
                drawBar(body.Row, body.Column + used + 1, body.Columns - used - 1, percent, CUnicodeString(),
                    options.Look);
            }
            UseWindowColors(WP_Window, options.Look);
            SetConsoleColor(CC_Default, CC_Default);
            MoveConsoleCursor(0, 0);
        },
        [&](const CKey& key) {
            const int number = clock ? numberFocused() : 0;
            const int pressed = clickedButton(key, options, buttonsDrawn);
            if (pressed >= 0) {
                result.End = endOf(pressed);
                return true;
            }
            switch (key.Code) {
            case KC_Escape:
            case KC_EndOfInput:
            case KC_TimedOut:
                result.End = endOfKey(key.Code);
                return true;
            case KC_Enter:
                result.End = ring.Current() < buttonCount ? endOf(ring.Current()) : BE_Ok;
                return true;
            case KC_Tab:
                if ((key.Modifiers & KM_Shift) != 0) {
                    ring.Previous();
                } else {
                    ring.Next();
                }
                return false;
            case KC_Left:
                if (number >= 0 && clock) {
                    ring.Focus(buttonCount + (number > 0 ? number - 1 : 0));
                } else if (clock && ring.Current() > 0) {
                    ring.Focus(ring.Current() - 1);
                }
                return false;  // on a range the cursor stays on its number
            case KC_Right:
                if (number >= 0 && clock) {
                    ring.Focus(number + 1 < fields.Size() ? buttonCount + number + 1 : buttonCount + number);
                } else if (buttonCount > 0) {
                    ring.Focus((ring.Current() + 1) % buttonCount);
                }
                return false;
            default:
                break;
            }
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
