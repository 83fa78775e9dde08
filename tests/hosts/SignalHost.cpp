// A library host as the contract of NotifyTerminalChanged describes one: it
// catches SIGCHLD, SIGALRM and SIGWINCH without SA_RESTART, its SIGWINCH
// handler calls NotifyTerminalChanged, and it shows a menu or a text. For the
// tmux resize test, which needs a program to run in a pane.
//   torvane-signal-host menu   shows four entries of 60 letters; the chosen key goes to stderr
//   torvane-signal-host view   shows a text of five lines until "q"

#include <cstdio>
#include <cstring>
#include <string>

#include "HostSignals.h"
#include "Torvane/ConsoleTools.h"

using namespace Torvane::ConsoleTools;

namespace {

const wchar_t* const Caption = L"Resize host";

int showMenu()
{
    CArray<CMenuItem> entries;
    for (int i = 0; i < 4; ++i) {
        entries.Add(CMenuItem{CUnicodeString(std::to_wstring(i).c_str()),
            CUnicodeString(std::wstring(60, static_cast<wchar_t>(L'a' + i)).c_str())});
    }
    const CUnicodeString chosen = ShowMenu(Caption, entries, L"");
    std::fprintf(stderr, "%s", std::string(chosen.Ptr(), chosen.Ptr() + chosen.Length()).c_str());
    return chosen.IsEmpty() ? 1 : 0;
}

int showText()
{
    std::wstring text;
    for (int i = 0; i < 5; ++i) {
        text += L"line " + std::to_wstring(i) + L"\n";
    }
    ShowScrolledText(Caption, CUnicodeString(text.c_str()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    TorvaneTest::InstallInterruptingHandlers();
    if (argc == 2 && std::strcmp(argv[1], "menu") == 0) {
        return showMenu();
    }
    if (argc == 2 && std::strcmp(argv[1], "view") == 0) {
        return showText();
    }
    std::fprintf(stderr, "usage: %s menu|view\n", argv[0]);
    return 2;
}
