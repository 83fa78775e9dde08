// The console's message handler: writes a message and a prompt, then waits
// for one key.
#pragma once

#include "Kestrum/MessageHandler.h"

namespace Torvane {

// Make it current for a dialog's main loop:
//   CConsoleMessageHandlerWithPause handler;
//   Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
class CConsoleMessageHandlerWithPause : public Kestrum::CMessageHandler {
public:
    ~CConsoleMessageHandlerWithPause() override;

    // Writes `text` and CR LF, the prompt, waits for one key (not echoed),
    // writes CR LF CR LF and returns the default answer for `flags`. The
    // window and the caption are not used.
    int ShowMessage(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags) override;
};

} // namespace Torvane
