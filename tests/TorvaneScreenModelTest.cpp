// torvane through its screen model against torvane with every frame sent
// whole (TORVANE_NO_SCREEN_MODEL=1): the same dialog, on two pseudo-terminals
// of the same size, gets the same keys and resizes. After every step both
// screens are the same, cell by cell, colours included, and so is the
// cursor; the keys that move the bar or the text cost the model's run a
// fraction of the bytes, which they would not if a key forced a full frame.

#include <chrono>
#include <string>
#include <vector>

#include "Screen.h"
#include "TorvaneCommandFixture.h"

namespace TorvaneTest {
namespace {

const std::string KeyUp = "\x1b[A";
const std::string KeyPageUp = "\x1b[5~";
const std::string KeyHome = "\x1b[1~";
const std::string KeyLeft = "\x1b[D";

struct CStep {
    std::string Keys;  // typed at once; empty for a resize
    int Columns = 0;   // a resize to this size when not 0
    int Rows = 0;
    // At most this share of the full frame's bytes goes through the model;
    // 0 when the step is not held to one (a jump, a new dialog, a resize).
    double Share = 0;
    bool Ends = false;  // the dialog ends with it
};

// A move of the menu's bar: a few rows change.
CStep bar(const std::string& keys)
{
    return CStep{keys, 0, 0, 0.25, false};
}

// The viewer moved by a line: every row shows the next one, and the cells
// that two lines have alike stay.
CStep line(const std::string& keys)
{
    return CStep{keys, 0, 0, 0.5, false};
}

// The viewer's next page: most cells change, the fill of the rows does not.
CStep page(const std::string& keys)
{
    return CStep{keys, 0, 0, 0.75, false};
}

// The same with long lines wrapped on a narrow screen: rows full of text
// leave fewer cells as they were.
CStep wrappedPage(const std::string& keys)
{
    return CStep{keys, 0, 0, 0.95, false};
}

CStep other(const std::string& keys)
{
    return CStep{keys, 0, 0, 0, false};
}

CStep resize(int columns, int rows)
{
    return CStep{"", columns, rows, 0, false};
}

CStep last(const std::string& keys)
{
    return CStep{keys, 0, 0, 0, true};
}

enum class TFile { None, MenuItems, Text };

struct CCase {
    const char* Name;
    std::vector<std::string> Arguments;  // "@" is the file's path
    TFile File;
    int Columns;
    int Rows;
    std::vector<CStep> Steps;
};

void PrintTo(const CCase& c, std::ostream* out)
{
    *out << c.Name;
}

// Entries with double-width and zero-width characters, one that wraps, a
// comment and a separator between them.
std::string menuItems()
{
    std::string items = "Fruit and more\n";
    for (int i = 1; i <= 60; ++i) {
        std::string text = "Item " + std::to_string(i) + " of the menu";
        if (i % 7 == 0) {
            text += " \xe9\x95\xb7\xea\xb0\x80 Cafe\xcc\x81";
        }
        if (i == 12) {
            text += " and a text long enough to wrap onto the next row of the menu, twice on a narrow one";
        }
        items += "k" + std::to_string(i) + "\t" + text + "\n";
        if (i % 20 == 0) {
            items += "\n";
        }
    }
    return items;
}

// Lines of many lengths, some wider than the screen, with wide characters,
// combining marks and tabs.
std::string viewedText()
{
    std::string text;
    for (int i = 1; i <= 200; ++i) {
        std::string line = "Line " + std::to_string(i) + ":";
        for (int word = 0; word < i % 17; ++word) {
            line += word % 5 == 4 ? " \xe9\x95\xb7\xe9\x95\xb7" : word % 6 == 5 ? "\tcafe\xcc\x81" : " word";
        }
        text += line + "\n";
    }
    return text;
}

// Page Down moves the bar by a page: the window may show other entries then.
const std::vector<CStep> menuSteps = {bar(KeyDown), bar(KeyDown), bar(KeyDown), page(KeyPageDown),
    page(KeyPageDown), other(KeyEnd), bar(KeyUp), bar(KeyUp), page(KeyPageUp), other(KeyHome), resize(60, 20),
    bar(KeyDown), page(KeyPageDown), resize(100, 30), bar(KeyDown), last(KeyEnter)};

// A search shows what it finds in negative image.
const std::vector<CStep> viewerSteps = {line(KeyDown), line(KeyDown), page(KeyPageDown), page(KeyPageDown),
    page(" "), line(KeyUp), page(KeyPageUp), other(KeyEnd), other(KeyHome), resize(50, 15), page(KeyPageDown),
    line(KeyDown), resize(90, 28), line(KeyDown),
    other("/word\r"), other("n"), other("?Line 1\r"), last("q")};

// As less shows them: lines wrapped, the rows moved a row at a time.
const std::vector<CStep> wrappedViewerSteps = {line(KeyDown), line(KeyDown), page(KeyPageDown), page(KeyPageDown),
    page(" "), line(KeyUp), page(KeyPageUp), other(KeyEnd), other(KeyHome), resize(50, 15),
    wrappedPage(KeyPageDown), line(KeyDown), resize(90, 28), line(KeyDown), other("/word\r"), other("n"),
    other("?Line 1\r"), last("q")};

// The demo, from the entry View on: the viewer and back, a line typed (the
// terminal echoes it) and its message, a line edited, a question, a
// checklist, the message handler's pause, then Quit. (The gauge fills by
// itself, at its own pace, so it is left out.)
const std::vector<CStep> demoSteps = {other(KeyEnter), page(KeyPageDown), line(KeyDown), other("q"),
    bar(KeyDown), other(KeyEnter), other("typed here\r"), other("x"),
    bar(KeyDown), other(KeyEnter), other("abc"), other(KeyLeft + KeyLeft), other("\r"), other("x"),
    bar(KeyDown), other(KeyEnter), other("y"), other("x"),
    bar(KeyDown), other(KeyEnter), other(" "), other(KeyDown), other(" "), other("\r"), other("x"),
    bar(KeyDown + KeyDown), other(KeyEnter), other("x"),
    last(KeyEnd + KeyEnter)};

const CCase cases[] = {
    {"Menu", {"menu", "--no-keys", "--caption", "Pick one \xe9\x95\xb7", "--items", "@"}, TFile::MenuItems, 80, 24, menuSteps},
    {"MenuOnTheNormalScreen", {"menu", "--no-keys", "--no-alternate-screen", "--items", "@"}, TFile::MenuItems, 40, 12,
        menuSteps},
    {"View", {"view", "--chop", "@"}, TFile::Text, 80, 24, viewerSteps},
    {"ViewWrapped", {"view", "@"}, TFile::Text, 80, 24, wrappedViewerSteps},
    {"ViewOnTheNormalScreen", {"view", "--no-alternate-screen", "--caption", "Notes", "@"}, TFile::Text, 70, 20,
        wrappedViewerSteps},
    {"Pause", {"pause", "Backup done. \xea\xb0\x80"}, TFile::None, 80, 24, {last("x")}},
    {"Demo", {"demo"}, TFile::None, 80, 24, demoSteps},
};

class TorvaneScreenModel : public TorvaneCommand, public ::testing::WithParamInterface<CCase> {};

// One of the two runs.
class CRun {
public:
    CRun(int columns, int rows) : session(CPtyOptions{columns, rows, false, false}) {}

    void Start(const std::vector<std::string>& argv, bool model)
    {
        session.StartProgram(argv, {std::string("TORVANE_NO_SCREEN_MODEL=") + (model ? "" : "1")});
    }

    // Until the dialog waits for its next key, with everything it drew read.
    bool WaitForKeyWait()
    {
        const bool waits = session.WaitForBlockedRead();
        session.ReadWritten();
        return waits;
    }

    // Types `keys` and waits until they are read and the dialog waits again.
    bool Type(const std::string& keys)
    {
        const unsigned long long before = session.ChildBytesRead();
        session.Type(keys);
        // A carriage return comes to the program as a line feed: one byte all the same.
        return session.WaitForChildBytesRead(before + keys.size()) && WaitForKeyWait();
    }

    // Resizes the terminal and waits until the dialog has drawn again: it
    // takes the change's byte from the toolkit's pipe, then waits.
    bool Resize(int columns, int rows)
    {
        const unsigned long long before = session.ChildBytesRead();
        session.Resize(columns, rows);
        return session.WaitForChildBytesRead(before + 1) && WaitForKeyWait();
    }

    CPtySession session;
};

TEST_P(TorvaneScreenModel, ShowsAfterEveryStepWhatTheFullFramesShow)
{
    const CCase& c = GetParam();
    std::vector<std::string> argv = {TorvaneProgram()};
    for (const std::string& argument : c.Arguments) {
        const std::string contents = c.File == TFile::MenuItems ? menuItems() : viewedText();
        argv.push_back(argument == "@" ? writeFile("file", contents) : argument);
    }
    CRun whole(c.Columns, c.Rows);
    CRun modelled(c.Columns, c.Rows);
    whole.Start(argv, false);
    modelled.Start(argv, true);
    ASSERT_TRUE(whole.WaitForKeyWait());
    ASSERT_TRUE(modelled.WaitForKeyWait());
    ASSERT_EQ(ScreenDifference(whole.session.Screen(), modelled.session.Screen()), "")
        << "the first frame\n" << modelled.session.Screen().Dump();
    std::size_t wholeBytes = 0;
    std::size_t modelledBytes = 0;
    bool anyHeld = false;
    for (std::size_t i = 0; i < c.Steps.size(); ++i) {
        const CStep& step = c.Steps[i];
        const std::size_t wholeBefore = whole.session.Output().size();
        const std::size_t modelledBefore = modelled.session.Output().size();
        const std::string what = "step " + std::to_string(i) + " ("
            + (step.Keys.empty() ? "resize" : Printable(step.Keys)) + ")";
        if (step.Ends) {
            whole.session.Type(step.Keys);
            modelled.session.Type(step.Keys);
            EXPECT_EQ(whole.session.WaitForExit(), 0) << what;
            EXPECT_EQ(modelled.session.WaitForExit(), 0) << what;
        } else if (step.Keys.empty()) {
            ASSERT_TRUE(whole.Resize(step.Columns, step.Rows)) << what;
            ASSERT_TRUE(modelled.Resize(step.Columns, step.Rows)) << what;
        } else {
            ASSERT_TRUE(whole.Type(step.Keys)) << what;
            ASSERT_TRUE(modelled.Type(step.Keys)) << what;
        }
        // Under load a run can be seen waiting again just before the rest of
        // its frame is read: the screens are compared once neither changes
        // the outcome, or after a bound that no sound run comes near.
        modelled.session.WaitFor([&](const CScreen& screen) {
            whole.session.ReadWritten();
            return ScreenDifference(whole.session.Screen(), screen).empty();
        }, std::chrono::seconds(5));
        ASSERT_EQ(ScreenDifference(whole.session.Screen(), modelled.session.Screen()), "")
            << "after " << what << "\nwith the full frames:\n" << whole.session.Screen().Dump()
            << "through the model:\n" << modelled.session.Screen().Dump()
            << "sent: " << Printable(modelled.session.Output().substr(modelledBefore));
        const std::size_t wholeStep = whole.session.Output().size() - wholeBefore;
        const std::size_t modelledStep = modelled.session.Output().size() - modelledBefore;
        anyHeld = anyHeld || step.Share > 0;
        if (step.Share > 0) {
            EXPECT_LT(static_cast<double>(modelledStep), step.Share * static_cast<double>(wholeStep))
                << what << ": " << modelledStep << " bytes through the model, " << wholeStep << " as full frames";
        }
        wholeBytes += wholeStep;
        modelledBytes += modelledStep;
    }
    if (!anyHeld) {
        return;  // a single frame: the model has nothing to spare
    }
    EXPECT_LT(modelledBytes * 2, wholeBytes) << modelledBytes << " bytes through the model, " << wholeBytes
                                             << " as full frames";
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TorvaneScreenModel, ::testing::ValuesIn(cases), CaseName<CCase>);

} // namespace
} // namespace TorvaneTest
