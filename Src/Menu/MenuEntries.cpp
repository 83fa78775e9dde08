// Entries read one at a time, and the array's entries as such.

#include "Torvane/MenuEntries.h"

#include "Torvane/DisplayWidth.h"

namespace Torvane {
namespace ConsoleTools {

CMenuEntries::~CMenuEntries() = default;

int CMenuEntries::WidestKeyColumns(int limit) const
{
    long long widest = 0;
    for (int i = 0; i < Count() && widest < limit; ++i) {
        if (IsActive(i)) {
            const long long width = DisplayWidth(Key(i));
            widest = width > widest ? width : widest;
        }
    }
    return static_cast<int>(widest < limit ? widest : limit);
}

bool CMenuEntries::PlainText(int, const char*&, std::size_t&) const
{
    return false;
}

bool HasActiveEntry(const CMenuEntries& entries)
{
    for (int i = 0; i < entries.Count(); ++i) {
        if (entries.IsActive(i)) {
            return true;
        }
    }
    return false;
}

} // namespace ConsoleTools
} // namespace Torvane
