#include "RedrawnMessageHandler.h"

#include "DialogWait.h"
#include "Kestrum/Message.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace Command {
namespace {

// The toolkit's prompt, looked up by the same key, so that a host's text for
// it shows here too.
const Kestrum::CMessage pressAnyKey(L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE");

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
    // Any key ends the wait, end of input too; which key it was does not matter.
    while (ReadKeyOrChange() == TerminalChanged) {
        ConsoleTools::ClearScreen();
        writeMessageAndPrompt(message);
    }
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    return GetDefaultReturnValue(flags);
}

} // namespace Command
} // namespace Torvane
