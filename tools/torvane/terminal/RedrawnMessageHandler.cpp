#include "terminal/RedrawnMessageHandler.h"

#include <chrono>

#include "terminal/DialogWait.h"
#include "Kestrum/Message.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/TextWrap.h"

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

// The message's rows for the terminal as it is now, one line feed between two.
Kestrum::CUnicodeString wrappedToTheTerminal(const Kestrum::CUnicodeString& text)
{
    const Kestrum::CArray<Kestrum::CUnicodeString> rows = ConsoleTools::WrapWords(text, ConsoleTools::GetConsoleSize().x);
    if (rows.IsEmpty()) {
        return text;  // no width known: as it stands
    }
    Kestrum::CUnicodeString wrapped;
    for (int i = 0; i < rows.Size(); ++i) {
        if (i > 0) {
            wrapped += L'\n';
        }
        wrapped += rows[i];
    }
    return wrapped;
}

void writeMessageAndPrompt(const Kestrum::CUnicodeString& message, const Kestrum::CUnicodeString& prompt)
{
    ConsoleTools::Write(wrappedToTheTerminal(message), true);
    ConsoleTools::Write(wrappedToTheTerminal(prompt.IsEmpty() ? pressAnyKey.UnicodeStr() : prompt), false);
}

} // namespace

int CRedrawnMessageHandler::ShowMessage(void* /*window*/, const wchar_t* text, const wchar_t* /*caption*/,
    unsigned flags)
{
    const Kestrum::CUnicodeString message(text);
    writeMessageAndPrompt(message, prompt);
    // Any key ends the wait, end of input too; which key it was does not
    // matter. A redraw does not give the time back.
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeout < 0 ? 0 : timeout);
    int read = TerminalChanged;
    while ((read = ReadKeyOrChange(timeout < 0 ? -1 : millisecondsUntil(end))) == TerminalChanged) {
        ConsoleTools::ClearScreen();
        writeMessageAndPrompt(message, prompt);
    }
    timedOut = read == NoKeyInTime;
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    return GetDefaultReturnValue(flags);
}

} // namespace Command
} // namespace Torvane
