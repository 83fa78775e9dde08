// The message handler of the command's dialogs (`pause`, the demo's
// messages).
#pragma once

#include "Kestrum/MessageHandler.h"
#include "Kestrum/UnicodeString.h"

namespace Torvane {
namespace Command {

// Writes what the toolkit's CConsoleMessageHandlerWithPause writes: `text`
// (wrapped at words to the terminal's width, WrapWords) and CR LF, the prompt,
// then after one key (not echoed) CR LF CR LF; and returns the default answer
// for `flags`. A text whose lines fit the width and hold no carriage return
// is written byte for byte as the toolkit's handler writes it. The window and the
// caption are not used. When the terminal changes while it waits (a resize,
// a stop and continue: TerminalChanges.h), the message and the prompt are
// written again at the top of a cleared screen: after a continue the
// alternate screen comes back blank.
//
// With a time limit (`pause --timeout`) the wait also ends when no key came
// in time since the message was shown; TimedOut() then says so. The bytes
// written are the same either way.
class CRedrawnMessageHandler : public Kestrum::CMessageHandler {
public:
    // `timeoutMilliseconds`: how long each message waits for its key; negative:
    // no limit. `prompt`: the line under the message; empty: the toolkit's.
    explicit CRedrawnMessageHandler(int timeoutMilliseconds = -1, const Kestrum::CUnicodeString& prompt = {})
        : timeout(timeoutMilliseconds), prompt(prompt)
    {
    }

    int ShowMessage(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags) override;

    // The last message's wait ended with no key.
    bool TimedOut() const { return timedOut; }

private:
    int timeout;
    Kestrum::CUnicodeString prompt;
    bool timedOut = false;
};

} // namespace Command
} // namespace Torvane
