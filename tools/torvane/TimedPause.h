// `torvane pause --timeout`: the message, the prompt, and a wait for one key
// that ends when the time has passed.
//
// The toolkit's handler (CConsoleMessageHandlerWithPause) writes the message
// and the prompt and then waits in GetChar, with no limit, all in one call: no
// wait can be put between the two from outside, and a wait before the call
// would run while the message is not yet shown. So this handler writes what
// that one writes, in the same order, and waits with WaitForKey in the modes
// GetChar reads in; only a key that is there is then taken with GetChar.
#pragma once

#include "Kestrum/MessageHandler.h"

namespace Torvane {
namespace Command {

class CTimedPauseHandler : public Kestrum::CMessageHandler {
public:
    // `timeoutMilliseconds` >= 0: how long each message waits for its key.
    explicit CTimedPauseHandler(int timeoutMilliseconds) : timeout(timeoutMilliseconds) {}

    // As CConsoleMessageHandlerWithPause::ShowMessage: the text and CR LF, the
    // prompt, one key (not echoed), CR LF CR LF, the default answer. When no
    // key comes in time, the wait ends all the same and TimedOut() is true.
    // At the end of input the wait ends at once, as there.
    int ShowMessage(void* window, const wchar_t* text, const wchar_t* caption, unsigned flags) override;

    // The last message's wait ended with no key.
    bool TimedOut() const { return timedOut; }

private:
    int timeout;
    bool timedOut = false;
};

} // namespace Command
} // namespace Torvane
