// ShowFilterList as a host calls it: lines in a store, more from a feed of
// the host's own, and the indices it gives back; read through libvterm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogPtyHelpers.h"
#include "Torvane/FilterList.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

// A feed that adds one line a step, then ends: lines that arrive while the
// dialog is shown, without a descriptor to wait on.
class CStepFeed final : public CLineFeed {
public:
    explicit CStepFeed(std::vector<std::string> lines) : lines(std::move(lines)) {}
    TLearnStep FeedMore(CLineStore& store) override
    {
        if (next == lines.size()) {
            return LS_AtEnd;
        }
        store.AddLine(lines[next].data(), lines[next].size());
        ++next;
        return LS_Learned;
    }
    int InputDescriptor() override { return -1; }

private:
    std::vector<std::string> lines;
    std::size_t next = 0;
};

std::function<std::string()> filterList(bool multi, const std::wstring& query)
{
    return [multi, query] {
        CLineStore store;
        for (const std::string line : {"alpha", "beta"}) {
            store.AddLine(line.data(), line.size());
        }
        CStepFeed feed({"gamma", "alphabet", "delta"});
        CFilterListOptions options;
        options.Multi = multi;
        options.Query = CUnicodeString(query.c_str());
        options.Feed = &feed;
        const CFilterListResult result = ShowFilterList(L"Greek", store, options);
        std::string lines;
        for (int i = 0; i < result.Lines.Size(); ++i) {
            lines += (i == 0 ? "" : ",") + std::to_string(result.Lines[i]);
        }
        return std::string(StatusName(result.Status)) + " [" + lines + "]";
    };
}

TEST(FilterListTest, FedLinesAreSearchedAndTheChosenIndexIsGiven)
{
    CDialogRun run(filterList(false, L"al"));
    ASSERT_TRUE(run.WaitForDialog());
    ASSERT_TRUE(run.Session().WaitFor([](const TorvaneTest::CScreen& s) {
        const std::string row = s.TrimmedRow(3);
        return s.TrimmedRow(1) == "    Greek" && row.compare(0, 4, "> al") == 0 &&
               row.compare(row.size() - 3, 3, "2/5") == 0 && s.TrimmedRow(4) == "  alpha" && s.TrimmedRow(5) == "  alphabet";
    })) << run.Screen().Dump();
    run.Session().Type("\x1b[B\r");
    run.ExpectResult("chosen [3]");
}

TEST(FilterListTest, MarksAreGivenInTheStoresOrderAndEscapeCancels)
{
    {
        CDialogRun run(filterList(true, L""));
        ASSERT_TRUE(run.WaitForDialog());
        ASSERT_TRUE(run.Session().WaitFor([](const TorvaneTest::CScreen& s) { return s.TrimmedRow(8) == "  delta"; }))
            << run.Screen().Dump();
        run.Session().Type("\x1b[F\t\x1b[H\t\r");  // End, mark delta; Home, mark alpha
        run.ExpectResult("chosen [0,4]");
    }
    {
        CDialogRun run(filterList(true, L"zzz"));
        ASSERT_TRUE(run.WaitForDialog());
        ASSERT_TRUE(run.Session().WaitFor([](const TorvaneTest::CScreen& s) { return s.TrimmedRow(4) == "  no match"; }))
            << run.Screen().Dump();
        run.Session().Type("\r\x1b");  // Enter chooses nothing; Escape cancels
        run.ExpectResult("cancelled []");
    }
}

} // namespace
} // namespace ConsoleTools
} // namespace Torvane
