// The key input of a full-screen call (the menu, the viewer) and what it
// means for the next frame: a key, the end of input, or a terminal that
// changed under the frame, which must then be drawn again on a cleared screen.
#pragma once

#include "Torvane/ConsoleTools.h"

namespace Torvane {
namespace ConsoleTools {

namespace FrameKey {

// What NextKey gives instead of a byte when the terminal changed (or a signal
// interrupted the wait) before a key came. Neither a byte nor EOF.
constexpr int TerminalChanged = -2;

} // namespace FrameKey

// One full-screen call's key reads and the clearing of its frames. Lives as
// long as the call; the call draws its first frame on the screen it cleared
// when it opened.
class CFullScreenInput {
public:
    // Whether the frame about to be drawn for a console of `size` must start
    // on a cleared screen: the terminal changed since the last frame, or the
    // size differs from the last frame's (then rows and columns that this
    // frame does not write would keep what the last one drew). Never for the
    // first frame. Notes `size` as the last frame's.
    bool FrameNeedsClearing(const CPoint& size);

    // Waits for a key with canonical input and echo off, as GetChar reads,
    // and returns its first byte (0 to 255), EOF at the end of input or on a
    // read error, or FrameKey::TerminalChanged. The modes are applied for
    // each call and put back before it returns, so between two reads the
    // terminal is as the program found it, and the next read applies them
    // anew after a stop and continue.
    int NextKey();

    // WaitForKey for a caller that holds the key-read modes itself and reads
    // the key on its own (between the steps of a source that learns its lines,
    // with whole keys). A terminal change is noted for FrameNeedsClearing.
    TKeyWait Poll(int timeoutMilliseconds, int otherDescriptor);

    // Notes a terminal change that a key read reported.
    void NoteTerminalChanged() { terminalChanged = true; }

private:
    CPoint lastFrameSize;
    bool framesDrawn = false;
    bool terminalChanged = false;
};

} // namespace ConsoleTools
} // namespace Torvane
