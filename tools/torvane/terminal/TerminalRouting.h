// Keys and screen belong to the terminal, whatever the script did with the
// standard streams.
//
// The toolkit reads keys from descriptor 0 and draws on descriptor 1. When
// standard input is a pipe or a file, the dialog must not read it: the script
// meant it for someone else (`... | while read h; do torvane pause "$h"; done`).
// When standard output is captured (`key=$(torvane menu ...)`), the user must
// still see the screen. So the controlling terminal, /dev/tty, is put on
// whichever of the two is not a terminal, and the originals are kept: the
// result may go to them (`--stdout`), and `view -` reads its text from the
// original standard input.
#pragma once

#include <string>

namespace Torvane {
namespace Command {

class CTerminalRouting {
public:
    CTerminalRouting() = default;
    CTerminalRouting(const CTerminalRouting&) = delete;
    CTerminalRouting& operator=(const CTerminalRouting&) = delete;

    // Opens /dev/tty once, and only when descriptor 0 or 1 is not a
    // terminal, and puts it there; the originals move to new descriptors.
    // Returns false, with the reason in `problem` ("no terminal to read keys
    // from: /dev/tty: ..."), when it cannot be opened; nothing is changed then.
    bool Attach(std::string& problem);

    // The same for the screen alone, for a dialog that reads no keys (the
    // gauge reads standard input itself): /dev/tty only when descriptor 1 is
    // not a terminal, and descriptor 0 stays as it is.
    bool AttachScreen(std::string& problem);

    // Where descriptor `descriptor` pointed when the program started: the
    // kept original of 0 or 1 once Attach replaced it, else the number itself.
    int Original(int descriptor) const;

    // Standard input as the program found it was a terminal.
    bool InputWasTerminal() const { return inputWasTerminal; }
    // Descriptor 0 is a terminal now: keys can be read.
    bool KeysFromTerminal() const;
    // Descriptor 1 is a terminal now: a screen can be drawn.
    bool ScreenOnTerminal() const;

private:
    bool attach(bool needsKeys, bool needsScreen, std::string& problem);

    bool inputWasTerminal = false;
    int originalInput = -1;   // -1: descriptor 0 was not replaced
    int originalOutput = -1;  // -1: descriptor 1 was not replaced
};

} // namespace Command
} // namespace Torvane
