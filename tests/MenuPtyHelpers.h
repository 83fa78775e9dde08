// Running ShowMenu in a child on a pseudo-terminal and reading its answer.
#pragma once

#include <functional>
#include <string>

#include "MenuTestHelpers.h"
#include "PtySession.h"

namespace MenuTest {

// Exit statuses of a menu scenario besides the chosen entry's index.
constexpr int NothingChosen = 200;
constexpr int UnknownKey = 201;

// The scenario: shows the menu and exits with the index of the entry whose key
// came back (keys are unique in these menus), or NothingChosen.
inline std::function<int()> MenuScenario(const CUnicodeString& caption, const CArray<CMenuItem>& entries,
    const CUnicodeString& defaultKey)
{
    return [caption, menu = entries, defaultKey]() {
        CArray<CMenuItem> entries = menu;
        const CUnicodeString result = Torvane::ConsoleTools::ShowMenu(caption, entries, defaultKey);
        if (result.IsEmpty()) {
            return NothingChosen;
        }
        for (int i = 0; i < entries.Size(); ++i) {
            if (entries[i].Key == result) {
                return i;
            }
        }
        return UnknownKey;
    };
}

// Every frame ends with the cursor sent home, and so does the opening clear.
inline int HomeMoves(const std::string& output)
{
    int count = 0;
    for (std::size_t at = output.find(Cup(0, 0)); at != std::string::npos; at = output.find(Cup(0, 0), at + 1)) {
        ++count;
    }
    return count;
}

// Waits until the child has drawn `frames` frames after its opening clear.
inline bool WaitForFrames(TorvaneTest::CPtySession& session, int frames)
{
    return session.WaitFor([&](const TorvaneTest::CScreen&) { return HomeMoves(session.Output()) >= frames + 1; });
}

} // namespace MenuTest
