// Reading whole keys: the decoder's bytes come from the stdin stream, one at
// a time, so that no byte beyond a key is taken from the stream; the waits
// between them are WaitForKey's.

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Deadline.h"
#include "KeyDecoder.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Keys.h"

namespace Torvane {
namespace ConsoleTools {
namespace {

CKey noKey(TKeyCode why)
{
    CKey key;
    key.Code = why;
    return key;
}

// The next byte of the stdin stream, WaitForKey having said that one is there:
// 0 to 255, or EOF at the end of input or on a read error. A read that a
// signal interrupted is no end: it gives -2, and the caller waits again.
constexpr int Interrupted = -2;
int takeByte()
{
    const int byte = std::getchar();
    if (byte == EOF && std::ferror(stdin) != 0 && errno == EINTR) {
        std::clearerr(stdin);
        return Interrupted;
    }
    return byte;
}

} // namespace

CKey ReadKey(const CKeyReadOptions& options)
{
    // Canonical input off so bytes come as typed, echo off so they do not
    // show; addressed through standard output, as GetChar does.
    CTerminalControlSwitcher rawRead(STDOUT_FILENO, ICANON | ECHO, 0);
    CKeyDecoder decoder;
    const CDeadline firstByte = CDeadline::In(options.TimeoutMilliseconds);
    CDeadline nextByte;
    bool changeWhileDecoding = false;
    CKey key;

    // A change seen between two bytes of a key waits for the key: the next
    // call reports it.
    auto give = [&changeWhileDecoding](const CKey& finished) {
        if (changeWhileDecoding) {
            NotifyTerminalChanged();
        }
        return finished;
    };

    for (;;) {
        const bool pending = decoder.Pending();
        const TKeyWait waited = WaitForKey(pending ? nextByte.Left() : firstByte.Left());
        if (waited == KW_TerminalChanged) {
            if (!pending) {
                return noKey(KC_TerminalChanged);
            }
            changeWhileDecoding = true;
            continue;
        }
        if (waited == KW_TimedOut) {
            return pending && decoder.Finish(key) ? give(key) : noKey(KC_TimedOut);
        }
        const int byte = takeByte();
        if (byte == Interrupted) {
            continue;
        }
        if (byte == EOF) {
            // The end of input cuts off a pending key; it is given as it
            // stands, and the end is seen again by the next call.
            return pending && decoder.Finish(key) ? give(key) : noKey(KC_EndOfInput);
        }
        switch (decoder.Feed(static_cast<unsigned char>(byte), key)) {
        case KD_NeedMore:
            nextByte = CDeadline::In(options.EscapeDelayMilliseconds < 0 ? 0 : options.EscapeDelayMilliseconds);
            break;
        case KD_KeyBeforeByte:
            std::ungetc(byte, stdin);  // the start of the next key
            return give(key);
        case KD_KeyDone:
            return give(key);
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
