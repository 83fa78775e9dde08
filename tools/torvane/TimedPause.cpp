#include "TimedPause.h"

#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "Kestrum/Message.h"
#include "Kestrum/UnicodeString.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {
namespace {

using Clock = std::chrono::steady_clock;

// The toolkit's handler fetches its prompt by this key too.
const Kestrum::CMessage pressAnyKey(L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE");

// Takes one key (a byte, as GetChar does) if one comes within the time; false
// when none came.
bool takeKeyWithin(int timeoutMilliseconds)
{
    // The modes of GetChar for the whole wait: a key typed during it must
    // neither echo nor wait for Enter.
    ConsoleTools::CTerminalControlSwitcher keyRead(STDOUT_FILENO, ICANON | ECHO, 0);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        switch (ConsoleTools::WaitForKey(left > 0 ? static_cast<int>(left) : 0)) {
        case ConsoleTools::KW_TimedOut:
            return false;
        case ConsoleTools::KW_TerminalChanged:
            keyRead.SetFlags();  // a stop and continue may have put the modes back
            break;
        default:
            // A key, or the end of input, which GetChar then sees at once.
            ConsoleTools::GetChar();
            return true;
        }
    }
}

} // namespace

int CTimedPauseHandler::ShowMessage(void* /*window*/, const wchar_t* text, const wchar_t* /*caption*/, unsigned flags)
{
    ConsoleTools::Write(Kestrum::CUnicodeString(text), true);
    ConsoleTools::Write(pressAnyKey.UnicodeStr(), false);
    timedOut = !takeKeyWithin(timeout);
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    return GetDefaultReturnValue(flags);
}

} // namespace Command
} // namespace Torvane
