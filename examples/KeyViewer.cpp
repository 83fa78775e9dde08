// Shows the codes of the keys you press, one byte at a time; "q" quits.

#include <cstdio>

#include "Kestrum/String.h"
#include "Torvane/ConsoleTools.h"

using namespace Torvane::ConsoleTools;

int main()
{
    SetConsoleColor(CC_Default, CC_Default);
    ClearScreen();
    Write(L"Press keys to see their codes, q quits.", true);
    for (;;) {
        const int key = GetChar();
        if (key < 0 || key == 'q') {
            break;
        }
        char line[64];
        const bool printable = key >= 0x20 && key < 0x7f;
        std::snprintf(line, sizeof line, "%3d  0x%02x  %c", key, key, printable ? key : ' ');
        Write(Kestrum::CString(line).CreateUnicodeString(Kestrum::CP_UTF8), true);
    }
    return 0;
}
