// Uses the installed headers and libraries: prints a coloured line and the
// console size, shows a menu dialog (end of input ends it at once), then
// shows a message through the console handler (end of input answers it).

#include <cstdio>

#include "Kestrum/Kestrum.h"
#include "Torvane/ConsoleMessageHandlerWithPause.h"
#include "Torvane/ConsoleTools.h"
#include "Torvane/Dialogs.h"

int main()
{
    using namespace Torvane::ConsoleTools;
    SetConsoleColor(CC_Green, CC_Default);
    Write(L"installed toolkit works", true);
    SetConsoleColor(CC_Default, CC_Default);
    const Kestrum::CPoint size = GetConsoleSize();
    std::printf("size %dx%d\n", size.x, size.y);
    Kestrum::CArray<CMenuItem> entries;
    entries.Add(CMenuItem{L"1", L"One"});
    if (ShowMenuDialog(L"Pick", entries).Status != DS_InputEnded) {
        return 1;
    }
    Torvane::CConsoleMessageHandlerWithPause handler;
    Kestrum::CMessageHandlerSwitcher switcher(&handler, true, false);
    return Kestrum::ShowMessage(L"done", L"", Kestrum::MB_OK) == Kestrum::IDOK ? 0 : 1;
}
