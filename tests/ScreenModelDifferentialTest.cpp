// The screen model's proof. ShowMenu, ShowScrolledText and the searching
// ShowScrolledLines run on random
// menus and texts with random keys, on a console of random size that changes
// between keys. Every flush of standard output (one before each key read) goes
// to two emulators: one gets the toolkit's full frames as they are, the other
// what the screen updater makes of them. After every flush both must show the
// same: each cell's characters and colours, and the cursor.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CaptureStdout.h"
#include "FlushedOutput.h"
#include "Menu.h"
#include "Screen.h"
#include "ScreenUpdater.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/ControlSequences.h"
#include "Torvane/ScrolledLines.h"
#include "Viewer.h"

namespace {

using namespace Torvane::ConsoleTools;
using TorvaneTest::CScreen;
using TorvaneTest::Printable;

// ---- One run: the two emulators, flush by flush ------------------------------------

struct CSize {
    int Columns;
    int Rows;
};

class CDifferentialRun {
public:
    CDifferentialRun(CSize size, std::mt19937& random, double resizeChance, bool alternateScreen)
        : console(size.Columns, size.Rows), reference(size.Columns, size.Rows), drawn(size.Columns, size.Rows),
          updater(size.Columns, size.Rows), random(random), resizeChance(resizeChance), size(size)
    {
        if (alternateScreen) {
            reference.EnableAlternateScreen();
            drawn.EnableAlternateScreen();
        }
        // What the shell left on the screen, which the model never saw.
        const std::string shell = "$ some earlier output\r\n$ ";
        reference.Feed(shell);
        drawn.Feed(shell);
    }

    // Runs `body` with standard output flushed into both emulators. A
    // `bufferSize` below a frame's size cuts frames anywhere.
    void Run(std::size_t bufferSize, const std::function<void()>& body)
    {
        TorvaneTest::CFlushRecorder recorder(bufferSize, [this](const std::string& bytes) { flushed(bytes); });
        body();
    }

    // True once after each resize: a frame drawn then starts with a clear.
    bool TakeResized()
    {
        const bool taken = resized;
        resized = false;
        return taken;
    }

    const std::string& Failure() const { return failure; }
    std::size_t Flushes() const { return flushes; }
    std::size_t DrawnFromModel() const { return drawnFromModel; }
    std::size_t MovedRows() const { return movedRows; }

    // True when `sent` holds IL or DL: the renderer moved rows.
    static bool MovesRows(const std::string& sent)
    {
        for (std::size_t at = sent.find("\x1b["); at != std::string::npos; at = sent.find("\x1b[", at + 1)) {
            std::size_t end = at + 2;
            while (end < sent.size() && sent[end] >= '0' && sent[end] <= '9') {
                ++end;
            }
            if (end < sent.size() && (sent[end] == ControlSequence::InsertLineFinal || sent[end] == ControlSequence::DeleteLineFinal)) {
                return true;
            }
        }
        return false;
    }

private:
    void flushed(const std::string& bytes)
    {
        if (!failure.empty()) {
            return;  // the first difference is the one to look at
        }
        if (terminalChanged) {
            updater.TerminalChanged(size.Columns, size.Rows);  // as the stream notices a resize
            terminalChanged = false;
        }
        std::string out;
        updater.Update(bytes.data(), bytes.size(), out);
        ++flushes;
        drawnFromModel += out == bytes ? 0 : 1;
        movedRows += out != bytes && MovesRows(out) ? 1 : 0;
        reference.Feed(bytes);
        drawn.Feed(out);
        const std::string difference = TorvaneTest::ScreenDifference(reference, drawn);
        if (!difference.empty()) {
            failure = "after flush " + std::to_string(flushes) + " at " + std::to_string(size.Columns) + "x"
                + std::to_string(size.Rows) + ":\n" + difference + "written: " + Printable(bytes)
                + "\nsent: " + Printable(out) + "\nwritten before: " + Printable(lastWritten)
                + "\nsent before: " + Printable(lastSent) + "\nexpected screen:\n" + reference.Dump() + "drawn screen:\n"
                + drawn.Dump();
            return;
        }
        lastWritten = bytes;
        lastSent = out;
        // Not in the middle of a sequence, which the clearing below would cut.
        if (!updater.Model().InsideItem() && std::uniform_real_distribution<double>(0, 1)(random) < resizeChance) {
            resize();
        }
    }

    void resize()
    {
        size = CSize{std::uniform_int_distribution<int>(5, 90)(random), std::uniform_int_distribution<int>(4, 30)(random)};
        console.Resize(size.Columns, size.Rows);
        reference.Resize(size.Columns, size.Rows);
        drawn.Resize(size.Columns, size.Rows);
        // What a terminal keeps of its old content on a resize, and where it
        // leaves the cursor, is its own affair, and no full frame tells it;
        // the toolkit's frame after a resize clears the screen and places the
        // cursor for that reason. libvterm's choice depends on cells that
        // show the same (a row it drops when erased, it scrolls away when
        // written with spaces, moving the cursor, even above the top row), so
        // the two emulators would part ways over nothing the model could
        // know. Both go on from the same cleared screen with the cursor at the
        // same place, one that neither the model nor the rest of the frame is
        // told of, so the frames that follow decide alone.
        reference.Feed(ControlSequence::EraseDisplay);
        drawn.Feed(ControlSequence::EraseDisplay);
        const std::string place = cursorPosition(std::uniform_int_distribution<int>(1, size.Rows)(random),
            std::uniform_int_distribution<int>(1, size.Columns)(random));
        reference.Feed(place);
        drawn.Feed(place);
        terminalChanged = true;
        resized = true;
    }

    static std::string cursorPosition(int row, int column)
    {
        return ControlSequence::ControlSequenceIntroducer + std::to_string(row) + ";" + std::to_string(column)
            + ControlSequence::CursorPositionFinal;
    }

    TorvaneTest::CSizedConsole console;
    CScreen reference;
    CScreen drawn;
    CScreenUpdater updater;
    std::mt19937& random;
    double resizeChance;
    CSize size{0, 0};
    bool terminalChanged = false;
    bool resized = false;
    std::size_t flushes = 0;
    std::size_t drawnFromModel = 0;
    std::size_t movedRows = 0;
    std::string failure;
    std::string lastWritten;
    std::string lastSent;
};

// ---- Random menus, texts and keys ---------------------------------------------------

// Pieces of text: letters and spaces most of the time, then characters of
// two columns and of none (on which the toolkit, glibc and libvterm agree),
// line feeds and carriage returns; now and then a tab or an escape sequence
// the model does not know, or one it knows cut off by a wrap or a cut line.
std::wstring randomText(std::mt19937& random, int length, bool withUnknowns)
{
    static const wchar_t* const common[] = {L"a", L"b", L"x", L"Item", L" ", L"7", L"."};
    static const wchar_t* const rare[] = {L"\u9577", L"\uAC00", L"\U0001F600", L"e\u0301", L"\n", L"\r", L"\u00e9"};
    static const wchar_t* const unknown[] = {L"\t", L"\x1b[1m", L"\x1b[5C", L"\x1b[7m"};
    std::wstring text;
    std::uniform_int_distribution<int> kind(0, 99);
    for (int i = 0; i < length; ++i) {
        const int roll = kind(random);
        if (withUnknowns && roll < 2) {
            text += unknown[std::uniform_int_distribution<int>(0, 3)(random)];
        } else if (roll < 20) {
            text += rare[std::uniform_int_distribution<int>(0, 6)(random)];
        } else {
            text += common[std::uniform_int_distribution<int>(0, 6)(random)];
        }
    }
    return text;
}

std::string randomKeys(std::mt19937& random, const std::vector<std::string>& keys, const std::string& last,
    int mostKeys = 24)
{
    std::string typed;
    const int count = std::uniform_int_distribution<int>(0, mostKeys)(random);
    for (int i = 0; i < count; ++i) {
        typed += keys[static_cast<std::size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(keys.size()) - 1)(random))];
    }
    // Sometimes the last key, sometimes the end of input.
    return std::uniform_int_distribution<int>(0, 1)(random) == 0 ? typed + last : typed;
}

const std::vector<std::string> MenuKeys = {"\x1b[A", "\x1b[B", "\x1b[5~", "\x1b[6~", "\x1b[1~", "\x1b[4~", "z", "B"};
// Keys that move a line at a time, mostly on, so that a window scrolls.
const std::vector<std::string> LineKeys = {"\x1b[B", "\x1b[B", "\x1b[B", "\x1b[A", "\x1b[B", "\x1b[B", "\x1b[6~"};
const std::vector<std::string> ViewerKeys = {"\x1b[A", "\x1b[B", "\x1b[5~", "\x1b[6~", " ", "\x1b[1~", "\x1b[4~", "z"};
// The viewer with search, sideways scrolling and its position footer: what a
// search finds is shown in negative image, and the footer row asks for the text.
const std::vector<std::string> SearchingViewerKeys = {"\x1b[B", "\x1b[6~", "\x1b[1~", "\x1b[4~", "\x1b[C",
    "\x1b[D", "/Item\r", "/a\r", "?x\r", "/\u9577\r", "/7.\r", "n", "N", "/zz\r", "/ab\x1b[Dx\r"};

CArray<CMenuItem> randomMenu(std::mt19937& random, bool withUnknowns, int mostEntries = 40)
{
    CArray<CMenuItem> entries;
    const int count = std::uniform_int_distribution<int>(1, mostEntries)(random);
    for (int i = 0; i < count; ++i) {
        const bool active = i == 0 || std::uniform_int_distribution<int>(0, 4)(random) != 0;
        const std::wstring key = active ? L"k" + std::to_wstring(i) : L"";
        const int length = std::uniform_int_distribution<int>(0, 3)(random) == 0
            ? std::uniform_int_distribution<int>(0, 160)(random)
            : std::uniform_int_distribution<int>(0, 20)(random);
        entries.Add(CMenuItem{CUnicodeString(key.c_str()), CUnicodeString(randomText(random, length, withUnknowns).c_str())});
    }
    return entries;
}

enum class TDialog {
    Menu,                     // ShowMenu
    Viewer,                   // ShowScrolledText
    MenuClearingAfterResize,  // the menu's frames, with a clear before the first one after a resize
    SearchingViewer,          // ShowScrolledLines with search, sideways scrolling and the position footer
    ScrollingMenu,            // ShowMenu on many entries, moved a line at a time (rows move on the terminal)
    ScrollingViewer,          // ShowScrolledText moved a line at a time
};

struct CScenario {
    int Seed;
    TDialog Dialog;
    double ResizeChance;   // after each flush
    bool Unknowns;         // texts hold sequences the model does not know
    bool AlternateScreen;  // the host switches to the alternate screen around the dialog, as torvane will
};

// Up and Down steps of a menu, each followed by its frame and the flush that
// comes before a key read. After a resize the frame starts with a clear, as
// a toolkit that redraws for a new size at once does.
void drawMenuFrames(CDifferentialRun& run, std::mt19937& random, const CUnicodeString& caption,
    CArray<CMenuItem>& entries)
{
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
    CMenuRows rows(entries);
    int selection = calculateFirstActiveIndex(entries, CUnicodeString(L"k3"));
    const int steps = std::uniform_int_distribution<int>(0, 30)(random);
    for (int step = 0; step <= steps; ++step) {
        if (run.TakeResized()) {
            SetConsoleColor(CC_Default, CC_Default);
            ClearScreen();
        }
        printMenuText(caption, entries, selection, 0, rows);
        std::fflush(stdout);
        selection = std::uniform_int_distribution<int>(0, 2)(random) == 0 ? findPreviousActiveIndex(entries, selection)
                                                                         : findNextActiveIndex(entries, selection);
    }
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
}

struct CScenarioResult {
    std::string Failure;  // empty when the screens agreed after every flush
    double FromModel;     // the share of the flushes that were drawn from the model
    std::size_t MovedRows;  // the flushes whose bytes moved rows
};

CScenarioResult runScenario(const CScenario& scenario)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(scenario.Seed));
    const CSize size{std::uniform_int_distribution<int>(5, 90)(random), std::uniform_int_distribution<int>(4, 30)(random)};
    // Mostly one flush per frame; sometimes a buffer too small for a frame.
    const std::size_t bufferSize = std::uniform_int_distribution<int>(0, 3)(random) == 0
        ? static_cast<std::size_t>(std::uniform_int_distribution<int>(16, 700)(random))
        : 256 * 1024;
    const int captionLength = std::uniform_int_distribution<int>(0, 3)(random) == 0
        ? std::uniform_int_distribution<int>(0, 400)(random)
        : std::uniform_int_distribution<int>(0, 30)(random);
    const CUnicodeString caption(randomText(random, captionLength, scenario.Unknowns).c_str());
    CDifferentialRun run(size, random, scenario.ResizeChance, scenario.AlternateScreen);
    if (scenario.Dialog == TDialog::MenuClearingAfterResize) {
        CArray<CMenuItem> entries = randomMenu(random, scenario.Unknowns);
        run.Run(bufferSize, [&] { drawMenuFrames(run, random, caption, entries); });
    } else if (scenario.Dialog == TDialog::SearchingViewer) {
        const CUnicodeString text(randomText(random, std::uniform_int_distribution<int>(0, 3000)(random), scenario.Unknowns).c_str());
        CArray<CUnicodeString> lines;
        splitString(text, L'\n', lines);
        const std::string keys = randomKeys(random, SearchingViewerKeys, "q");
        run.Run(bufferSize, [&] {
            TorvaneTest::WithStdin(keys, [&] {
                CArrayLineSource source(lines);
                CScrolledLinesOptions options;
                options.Search = true;
                options.Sideways = true;
                options.PositionFooter = true;
                ShowScrolledLines(caption, source, options);
            });
        });
    } else if (scenario.Dialog == TDialog::ScrollingMenu) {
        CArray<CMenuItem> entries = randomMenu(random, scenario.Unknowns, 300);
        const std::string keys = randomKeys(random, LineKeys, "\n", 120);
        run.Run(bufferSize, [&] {
            TorvaneTest::WithStdin(keys, [&] { ShowMenu(caption, entries, CUnicodeString(L"k0")); });
        });
    } else if (scenario.Dialog == TDialog::ScrollingViewer) {
        const CUnicodeString text(randomText(random, std::uniform_int_distribution<int>(0, 6000)(random), scenario.Unknowns).c_str());
        const std::string keys = randomKeys(random, LineKeys, "q", 120);
        run.Run(bufferSize, [&] { TorvaneTest::WithStdin(keys, [&] { ShowScrolledText(caption, text); }); });
    } else if (scenario.Dialog == TDialog::Viewer) {
        const CUnicodeString text(randomText(random, std::uniform_int_distribution<int>(0, 3000)(random), scenario.Unknowns).c_str());
        const std::string keys = randomKeys(random, ViewerKeys, "q");
        run.Run(bufferSize, [&] {
            TorvaneTest::WithStdin(keys, [&] {
                if (scenario.AlternateScreen) {
                    std::fputs(ControlSequence::SetAlternateScreenMode, stdout);
                }
                ShowScrolledText(caption, text);
                if (scenario.AlternateScreen) {
                    std::fputs(ControlSequence::ResetAlternateScreenMode, stdout);
                }
            });
        });
    } else {
        CArray<CMenuItem> entries = randomMenu(random, scenario.Unknowns);
        const std::string keys = randomKeys(random, MenuKeys, "\n");
        run.Run(bufferSize, [&] {
            TorvaneTest::WithStdin(keys, [&] {
                if (scenario.AlternateScreen) {
                    std::fputs(ControlSequence::SetAlternateScreenMode, stdout);
                }
                ShowMenu(caption, entries, CUnicodeString(L"k3"));
                if (scenario.AlternateScreen) {
                    std::fputs(ControlSequence::ResetAlternateScreenMode, stdout);
                }
            });
        });
    }
    const double fromModel = run.Flushes() == 0 ? 0.0 : static_cast<double>(run.DrawnFromModel()) / run.Flushes();
    return CScenarioResult{run.Failure(), fromModel, run.MovedRows()};
}

// ---- The cases ------------------------------------------------------------------

struct CBlock {
    const char* Name;
    TDialog Dialog;
    double ResizeChance;
    bool Unknowns;
    bool AlternateScreen;
    int FirstSeed;
    // Most flushes are drawn from the model: it knows the screen. Not so
    // with sequences it does not know.
    bool MostlyFromModel;
    // Some flushes move rows on the terminal, so the proof covers moves.
    bool MovesRows = false;
};

void PrintTo(const CBlock& block, std::ostream* out)
{
    *out << block.Name;
}

class ScreenModelDifferentialTest : public testing::TestWithParam<CBlock> {};

constexpr int ScenariosPerBlock = 40;

// The seeds are fixed, so that a run is repeatable; TORVANE_DIFFERENTIAL_SEEDS
// (a number) moves every block to other seeds, to run more scenarios by hand.
int seedOffset()
{
    const char* offset = std::getenv("TORVANE_DIFFERENTIAL_SEEDS");
    return offset == nullptr ? 0 : std::atoi(offset);
}

TEST_P(ScreenModelDifferentialTest, TheModelsOutputShowsWhatTheFullFramesShow)
{
    const CBlock& block = GetParam();
    double fromModel = 0;
    std::size_t movedRows = 0;
    const int firstSeed = block.FirstSeed + seedOffset();
    for (int seed = firstSeed; seed < firstSeed + ScenariosPerBlock; ++seed) {
        const CScenario scenario{seed, block.Dialog, block.ResizeChance, block.Unknowns, block.AlternateScreen};
        const CScenarioResult result = runScenario(scenario);
        ASSERT_EQ(result.Failure, "") << "seed " << seed;
        fromModel += result.FromModel / ScenariosPerBlock;
        movedRows += result.MovedRows;
    }
    if (block.MovesRows) {
        EXPECT_GT(movedRows, 10u) << "flushes that moved rows";
    }
    if (block.MostlyFromModel) {
        // The proof is about the model's own output, not about bytes passed on
        // as they came. Each scenario weighs the same: a long one that keeps a
        // cell terminals show in different ways (a half of a double-width
        // character overwritten in every frame) passes its frames on as they
        // are, rightly, and must not outweigh the others.
        EXPECT_GT(fromModel, 0.5) << "on average " << fromModel << " of a scenario's flushes drawn from the model";
    }
}

constexpr TDialog Menu = TDialog::Menu;
constexpr TDialog Viewer = TDialog::Viewer;
constexpr TDialog ClearingMenu = TDialog::MenuClearingAfterResize;
constexpr TDialog SearchingViewer = TDialog::SearchingViewer;
constexpr TDialog ScrollingMenu = TDialog::ScrollingMenu;
constexpr TDialog ScrollingViewer = TDialog::ScrollingViewer;

INSTANTIATE_TEST_SUITE_P(Cases, ScreenModelDifferentialTest,
    testing::Values(CBlock{"menus_1", Menu, 0, false, false, 1000, true},
        CBlock{"menus_2", Menu, 0, false, false, 2000, true},
        CBlock{"menus_resized", Menu, 0.15, false, false, 3000, true},
        CBlock{"menus_with_unknown_sequences", Menu, 0.05, true, false, 4000, false},
        CBlock{"menus_on_the_alternate_screen", Menu, 0, false, true, 5000, true},
        CBlock{"menu_frames_cleared_after_a_resize", ClearingMenu, 0.15, false, false, 6000, true},
        CBlock{"viewer_1", Viewer, 0, false, false, 7000, true},
        CBlock{"viewer_2", Viewer, 0, false, false, 8000, true},
        CBlock{"viewer_resized", Viewer, 0.15, false, false, 9000, true},
        CBlock{"viewer_with_unknown_sequences", Viewer, 0.05, true, false, 10000, false},
        CBlock{"viewer_on_the_alternate_screen", Viewer, 0, false, true, 11000, true},
        CBlock{"viewer_searching", SearchingViewer, 0, false, false, 12000, true},
        CBlock{"viewer_searching_resized", SearchingViewer, 0.15, false, false, 13000, true},
        CBlock{"menus_scrolling", ScrollingMenu, 0, false, false, 14000, true, true},
        CBlock{"menus_scrolling_resized", ScrollingMenu, 0.05, false, false, 15000, true, true},
        CBlock{"viewer_scrolling", ScrollingViewer, 0, false, false, 16000, true, true},
        CBlock{"viewer_scrolling_resized", ScrollingViewer, 0.05, false, false, 17000, true, true}),
    [](const testing::TestParamInfo<CBlock>& info) { return std::string(info.param.Name); });

} // namespace
