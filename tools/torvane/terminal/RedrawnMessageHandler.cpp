#include "terminal/RedrawnMessageHandler.h"

#include <chrono>

#include "terminal/DialogWait.h"
#include "Kestrum/Message.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {
namespace {

// The toolkit's prompt, looked up by the same key, so that a host's text for
// it shows here too.
const Kestrum::CMessage pressAnyKey(L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE");

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void writeMessageAndPrompt(const Kestrum::CUnicodeString& message)
{
    ConsoleTools::Write(message, true);
    ConsoleTools::Write(pressAnyKey.UnicodeStr(), false);
}

} // namespace

int CRedrawnMessageHandler::ShowMessage(void* /*window*/, const wchar_t* text, const wchar_t* /*caption*/,
    unsigned flags)
{
    const Kestrum::CUnicodeString message(text);
    writeMessageAndPrompt(message);
    // Any key ends the wait, end of input too; which key it was does not
    // matter. A redraw does not give the time back.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout < 0 ? 0 : timeout);
    int read = TerminalChanged;
    while ((read = ReadKeyOrChange(timeout < 0 ? -1 : millisecondsUntil(end))) == TerminalChanged) {
        ConsoleTools::ClearScreen();
        writeMessageAndPrompt(message);
    }
    timedOut = read == NoKeyInTime;
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    return GetDefaultReturnValue(flags);
}

} // namespace Command
} // namespace Torvane
