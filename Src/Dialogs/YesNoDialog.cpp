// The yes/no question.

#include "DialogSession.h"
#include "Kestrum/Message.h"
#include "Menu.h"
#include "Torvane/Dialogs.h"
#include "Torvane/DisplayWidth.h"
#include "Torvane/Theme.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// The answers' texts, fetched for every frame so that a host's replacement shows at once.
const Kestrum::CMessage MSG_TORVANE_YES(L"MSG_TORVANE_YES");
const Kestrum::CMessage MSG_TORVANE_NO(L"MSG_TORVANE_NO");

constexpr const wchar_t* AnswerPadding = L" ";  // on each side of an answer's text, inside its bar
constexpr const wchar_t* AnswerGap = L"   ";    // between the two answers

void drawAnswer(const CUnicodeString& text, bool focused)
{
    if (focused) {
        UseRoleColors(TR_FocusedButton, CC_Black, CC_White);  // as the menu highlights its selection
    } else if (ThemeTakesRole(TR_Button)) {
        UseRoleColors(TR_Button, CC_Default, CC_Default);
    }
    Write(CUnicodeString(AnswerPadding) + text + AnswerPadding, false);
    SetConsoleColor(CC_Default, CC_Default);
}

// The answers' texts: the options' labels, else the messages.
struct CAnswerTexts {
    CUnicodeString Yes;
    CUnicodeString No;
};

CAnswerTexts answerTexts(const CYesNoOptions& options)
{
    return {options.YesLabel.IsEmpty() ? MSG_TORVANE_YES.UnicodeStr() : options.YesLabel,
        options.NoLabel.IsEmpty() ? MSG_TORVANE_NO.UnicodeStr() : options.NoLabel};
}

// The letters that answer at once: the first letters of the answers as shown
// (folded to lower case: y and n in English, j and n in German), or y and n
// when those are the same letter.
struct CHotkeys {
    wchar_t Yes = L'y';
    wchar_t No = L'n';
};

CHotkeys hotkeys(const CYesNoOptions& options)
{
    CHotkeys keys;
    const CAnswerTexts texts = answerTexts(options);
    if (texts.Yes.IsEmpty() || texts.No.IsEmpty() || FoldedCase(texts.Yes[0]) == FoldedCase(texts.No[0])) {
        return keys;
    }
    keys.Yes = FoldedCase(texts.Yes[0]);
    keys.No = FoldedCase(texts.No[0]);
    return keys;
}

// The columns an answer's bar takes.
long long answerColumns(const CUnicodeString& text)
{
    return DisplayWidth(CUnicodeString(AnswerPadding) + text + AnswerPadding);
}

// Which answer the frame drew on the cell, the answers on `answersRow`
// (-1: none drawn): 1 for Yes, 0 for No, -1 for neither.
int answerAt(const CAnswerTexts& texts, int answersRow, const CMouseEvent& mouse)
{
    if (answersRow < 0 || mouse.Row != answersRow) {
        return -1;
    }
    const long long yesEnd = MenuLayout::CaptionColumn + answerColumns(texts.Yes);
    const long long noStart = yesEnd + DisplayWidth(AnswerGap);
    if (mouse.Column >= MenuLayout::CaptionColumn && mouse.Column < yesEnd) {
        return 1;
    }
    return mouse.Column >= noStart && mouse.Column < noStart + answerColumns(texts.No) ? 0 : -1;
}

// The question where a menu has its caption, a blank row, then the answers
// on `answersRow` (-1 when the frame is too small for them).
void drawYesNoFrame(CDialogScreen& screen, const CUnicodeString& question, const CAnswerTexts& texts, bool yesFocused,
    int& answersRow)
{
    answersRow = -1;
    const CPoint size = screen.BeginFrame();
    if (TooSmallForDialog(size)) {  // shrunk since the key loop looked
        MoveConsoleCursor(0, 0);
        return;
    }
    answersRow = DrawCaption(question, size);
    MoveConsoleCursor(answersRow, MenuLayout::CaptionColumn);
    drawAnswer(texts.Yes, yesFocused);
    Write(AnswerGap, false);
    drawAnswer(texts.No, !yesFocused);
    MoveConsoleCursor(0, 0);
}

TDialogStatus answer(bool yes)
{
    return yes ? DS_Chosen : DS_No;
}

} // namespace

TDialogStatus AskYesNo(const CUnicodeString& question, const CYesNoOptions& options)
{
    const CThemeScope theme(options.Theme);
    bool yesFocused = options.Default != YN_DefaultNo;
    CDialogScreen screen(TDialogCursor::Hidden);
    CDialogKeys keys(options.TimeoutMilliseconds, options.EscapeDelayMilliseconds);
    TDialogStatus status = DS_Failed;
    auto end = [&status](TDialogStatus with) {
        status = with;
        return true;
    };
    const CHotkeys letters = hotkeys(options);
    int answersRow = -1;
    runKeyLoop(screen, keys, [&] { drawYesNoFrame(screen, question, answerTexts(options), yesFocused, answersRow); },
        [&](const CKey& key) {
        switch (key.Code) {
        case KC_MouseReport: {
            // A click on an answer gives it, as a pressed button.
            const int clicked = IsLeftPress(key) ? answerAt(answerTexts(options), answersRow, key.Mouse) : -1;
            return clicked >= 0 ? end(answer(clicked == 1)) : false;
        }
        case KC_Character:
            if (key.Modifiers == KM_None && key.Character == L' ') {
                return end(answer(yesFocused));  // Space presses the focused answer, as a button's
            }
            if (key.Modifiers == KM_None && FoldedCase(key.Character) == letters.Yes) {
                return end(DS_Chosen);
            }
            if (key.Modifiers == KM_None && FoldedCase(key.Character) == letters.No) {
                return end(DS_No);
            }
            return false;
        case KC_Left:  // Yes is drawn on the left
            yesFocused = true;
            return false;
        case KC_Right:
            yesFocused = false;
            return false;
        case KC_Tab:  // Shift-Tab too: with two answers, back and on are the same
            yesFocused = !yesFocused;
            return false;
        case KC_Enter:
            return end(answer(yesFocused));
        case KC_Escape:
            return end(DS_Cancelled);
        case KC_EndOfInput:
            return end(DS_InputEnded);
        case KC_TimedOut:
            return end(options.Default == YN_NoDefault ? DS_TimedOut : answer(options.Default == YN_DefaultYes));
        default:
            return false;
        }
    });
    return status;
}

} // namespace ConsoleTools
} // namespace Torvane
