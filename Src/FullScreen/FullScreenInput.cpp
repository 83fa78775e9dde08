// The key input of a full-screen call and the clearing of its frames.

#include "FullScreenInput.h"

#include <termios.h>
#include <unistd.h>

namespace Torvane {
namespace ConsoleTools {

bool CFullScreenInput::FrameNeedsClearing(const CPoint& size)
{
    const bool needed = framesDrawn && (terminalChanged || size != lastFrameSize);
    framesDrawn = true;
    terminalChanged = false;
    lastFrameSize = size;
    return needed;
}

int CFullScreenInput::NextKey()
{
    // The wait needs the modes GetChar reads in: in line mode a key would not
    // be ready before Enter. Addressed through standard output, as GetChar does.
    CTerminalControlSwitcher keyRead(STDOUT_FILENO, ICANON | ECHO, 0);
    // With no time limit and no other descriptor, the wait ends with a key or a change.
    if (WaitForKey(-1) == KW_TerminalChanged) {
        terminalChanged = true;
        return FrameKey::TerminalChanged;
    }
    return GetChar();
}

TKeyWait CFullScreenInput::Poll(int timeoutMilliseconds, int otherDescriptor)
{
    const TKeyWait waited = WaitForKey(timeoutMilliseconds, otherDescriptor);
    if (waited == KW_TerminalChanged) {
        terminalChanged = true;
    }
    return waited;
}

} // namespace ConsoleTools
} // namespace Torvane
