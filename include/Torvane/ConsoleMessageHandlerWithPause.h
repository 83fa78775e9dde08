/// \file
/// The console's message handler: writes a message and a prompt, then waits
/// for one key.
#pragma once

#include "Kestrum/MessageHandler.h"

namespace Torvane {

/// The message handler of console dialogs. Make it current for a dialog's main loop:
/// \code
/// CConsoleMessageHandlerWithPause handler;
/// Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
/// \endcode
/// It keeps no state; the prompt is the message text
/// "MSG_TORVANE_PRESS_ANY_KEY_TO_CONTINUE", fetched anew for every message.
class CConsoleMessageHandlerWithPause : public Kestrum::CMessageHandler {
public:
    ~CConsoleMessageHandlerWithPause() override;

    /// Writes `text` and CR LF, the prompt, waits for one key (not echoed),
    /// writes CR LF CR LF and returns the default answer for `flags`
    /// (GetDefaultReturnValue). The window and the caption are not used. At
    /// end of input the wait ends at once, with the same answer.
    int ShowMessage(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags) override;
};

} // namespace Torvane
