/// \file
/// A progress gauge: a text and a bar that fills from 0 to 100 percent,
/// drawn where a menu draws its caption and its first entry row.
///
/// The bar spans the menu's entry columns (from column 2 to the column before
/// the last), its filled part highlighted as the menu highlights its
/// selection, with the percentage ("42%") in its middle. The text's lines
/// (each line feed starts one) go from row 1, column 4, each cut with "..."
/// to the columns left before the last, counted in display columns; lines
/// that would push the bar off the screen are not shown. Controls in the
/// text show as U+FFFD, a tab as a space; a character keeps at most two
/// zero-width characters after it.
#pragma once

#include <cstddef>
#include <memory>

#include "Kestrum/Point.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/DialogStatus.h"
#include "Torvane/TerminalCharset.h"

namespace Torvane {
namespace ConsoleTools {

// ---- The gauge's input --------------------------------------------------------

/// What one input line of a gauge says.
struct CGaugeLine {
    bool HasPercent = false;  ///< the line gave a percentage
    int Percent = 0;  ///< 0 to 100, when HasPercent
    bool HasText = false;  ///< the line gave a new text
    Kestrum::CUnicodeString Text;  ///< the new text, when HasText
};

/// Reads one line of a gauge's input: `count` bytes, without the line feed
/// (a carriage return at its end is dropped too).
///
/// - A number, with blanks (spaces, tabs) around it, an optional sign, an
///   optional fraction (".5") and an optional "%" after it, sets the
///   percentage: its whole part, held to 0 to 100 ("-3" is 0, "250" is 100).
/// - A line of blanks only, or an empty one, changes nothing.
/// - Any other line is the gauge's new text, as it stands, decoded as UTF-8
///   (an ill-formed part becomes U+FFFD), so that a script can say what it
///   is doing between two percentages.
CGaugeLine ParseGaugeLine(const char* bytes, std::size_t count);

/// The longest input line a gauge keeps: the rest of a longer line is
/// dropped, cut between two UTF-8 characters.
constexpr std::size_t GaugeLineLimit = 4096;

// ---- The gauge on the screen --------------------------------------------------

/// A gauge on the whole screen for the object's lifetime. Construction clears
/// the screen in the default colours, destruction clears it again; nothing is
/// drawn before the first Draw. Echo is off meanwhile, so that keys typed
/// while it shows do not spoil the bar (they stay in the input for later).
/// The screen belongs to the gauge between two Draws. Not for a signal handler.
class CProgressGauge {
public:
    /// A gauge showing `text` and `percent` (held to 0 to 100) once drawn.
    explicit CProgressGauge(const Kestrum::CUnicodeString& text, int percent = 0);
    ~CProgressGauge();
    CProgressGauge(const CProgressGauge&) = delete;
    CProgressGauge& operator=(const CProgressGauge&) = delete;

    /// Held to 0 to 100; shows at the next Draw.
    void SetPercent(int percent);
    /// The percentage the next Draw shows.
    int Percent() const { return percent; }
    /// The text above the bar; shows at the next Draw.
    void SetText(const Kestrum::CUnicodeString& text);

    /// Brings the screen up to date, writing only the cells that differ from
    /// what the last Draw left (a cursor move, a colour change where the
    /// highlight starts or ends, the characters): a step of one percent costs
    /// a few bytes. The cursor is left where the last cell written left it. When the console size differs from the last Draw's, or
    /// after TerminalChanged, the screen is cleared and drawn whole for the
    /// size it has now. Leaves the default colours in effect. A console under
    /// 4 rows or 10 columns shows nothing.
    void Draw();

    /// The terminal changed (a resize, a continue after a stop): the next
    /// Draw draws everything again.
    void TerminalChanged();

private:
    class CCells;  // the cells wanted and the renderer that brings the screen to them

    CTerminalControlSwitcher echoOff;
    Kestrum::CUnicodeString text;
    int percent;
    bool drawnWhole = false;  // the renderer knows what the screen shows
    Kestrum::CPoint drawnSize;
    std::unique_ptr<CCells> cells;
};

/// Shows a gauge with `text` and reads its input lines (ParseGaugeLine) from
/// standard input as they come, drawing after each batch of lines that
/// arrived together and at once after a terminal change (NotifyTerminalChanged
/// or a signal), until the input ends: DS_Chosen. Standard input is meant to
/// be a pipe; the keyboard is not read. A last line without a line feed
/// counts. The screen is left cleared in the default colours and the modes as
/// they were, on every way out. Not for a signal handler.
TDialogStatus ShowProgressGauge(const Kestrum::CUnicodeString& text, int percent = 0);

/// The same for input in `inputCharset`'s set (TerminalCharset.h), such as
/// a locale's that is not UTF-8: the lines' texts are decoded from it, each
/// byte that makes no character of it shown as U+FFFD. Null: UTF-8.
TDialogStatus ShowProgressGauge(const Kestrum::CUnicodeString& text, int percent, CCharsetConverter* inputCharset);

} // namespace ConsoleTools
} // namespace Torvane
