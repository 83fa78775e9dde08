// The command's fault handler, seen from the terminal: a program that faults
// (SEGV, BUS, ILL, FPE, ABRT) inside a full-screen session with mouse
// reporting on leaves the terminal as it found it (mouse reporting off, the
// alternate screen left, the cursor shown, the modes back) and dies of the
// same signal, after the action it found at start has had its turn.

#include <gtest/gtest.h>

#include <signal.h>

#include <ostream>
#include <string>

#include "TorvaneCommandFixture.h"
#include "Torvane/ControlSequences.h"

namespace TorvaneTest {
namespace {

namespace Sequence = Torvane::ConsoleTools::ControlSequence;

struct CFaultCase {
    const char* Name;
    const char* Fault;  // the fault host's signal word
    int Signal;
    bool Chained;  // a handler found at start, as a sanitizer's
};

void PrintTo(const CFaultCase& example, std::ostream* os)
{
    *os << example.Name;
}

class TorvaneFault : public TorvaneCommand, public ::testing::WithParamInterface<CFaultCase> {};

TEST_P(TorvaneFault, PutsTheTerminalBackAndDiesOfTheSignal)
{
    const CFaultCase& example = GetParam();
    CPtySession session;
    session.StartProgram({TORVANE_FAULT_HOST_PATH, example.Fault, example.Chained ? "chained" : "default"},
        {"TERM=xterm"});
    const int status = session.WaitForExit();
    EXPECT_EQ(status, 128 + example.Signal) << Printable(session.Output());
    const std::string& output = session.Output();
    const std::string entered = std::string(Sequence::SetAlternateScreenMode) + Sequence::MouseReportingOn;
    ASSERT_EQ(output.compare(0, entered.size(), entered), 0) << Printable(output);
    // After "ready", nothing but the restoring bytes, in the one write, and then what the earlier handler wrote.
    const std::string restoring = std::string(Sequence::Cancel) + Sequence::SelectDefaultColors + Sequence::ShowCursor
        + Sequence::BracketedPasteOff + Sequence::MouseReportingOff + Sequence::ResetAlternateScreenMode;
    const std::size_t ready = output.find("ready");
    ASSERT_NE(ready, std::string::npos) << Printable(output);
    EXPECT_EQ(output.substr(ready + 5), restoring + (example.Chained ? "[earlier handler]" : ""))
        << Printable(output);
    EXPECT_FALSE(session.Screen().OnAlternateScreen());
    EXPECT_TRUE(session.Screen().CursorVisible());
    EXPECT_TRUE(SameModes(session.Modes(), session.ModesAtStart())) << "the terminal's modes were not put back";
}

INSTANTIATE_TEST_SUITE_P(Faults, TorvaneFault,
    ::testing::Values(CFaultCase{"SegvDefault", "segv", SIGSEGV, false},
        CFaultCase{"SegvChained", "segv", SIGSEGV, true},
        CFaultCase{"AbortDefault", "abrt", SIGABRT, false},
        CFaultCase{"AbortChained", "abrt", SIGABRT, true},
        CFaultCase{"BusDefault", "bus", SIGBUS, false},
        CFaultCase{"IllDefault", "ill", SIGILL, false},
        CFaultCase{"FpeChained", "fpe", SIGFPE, true}),
    CaseName<CFaultCase>);

} // namespace
} // namespace TorvaneTest
