// The console message handler: the message, a prompt, one key.

#include "Torvane/ConsoleMessageHandlerWithPause.h"

#include "Kestrum/Message.h"
#include "Torvane/ConsoleTools.h"

namespace Torvane {

static const Kestrum::CMessage MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE(L"MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE");

CConsoleMessageHandlerWithPause::~CConsoleMessageHandlerWithPause() = default;

int CConsoleMessageHandlerWithPause::ShowMessage(void* /*window*/, const wchar_t* text, const wchar_t* /*caption*/,
    unsigned flags)
{
    ConsoleTools::Write(Kestrum::CUnicodeString(text), true);
    ConsoleTools::Write(MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE.UnicodeStr(), false);
    // Any key ends the wait, end of input too; which key it was does not matter.
    ConsoleTools::GetChar();
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    ConsoleTools::Write(Kestrum::CUnicodeString(), true);
    return GetDefaultReturnValue(flags);
}

} // namespace Torvane
