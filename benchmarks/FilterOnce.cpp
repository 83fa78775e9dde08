// filter-once FILE EXPRESSION: opens FILE as `torvane view` does and lets
// through its lines that match EXPRESSION as "&EXPRESSION" does (a regular
// expression with smart case), to the end; prints how many. Its whole run is
// what benchmarks/filter-lines.sh times against `grep -E -c`.

#include <cstdio>
#include <string>

#include "FilteredLines.h"
#include "Kestrum/String.h"
#include "SearchPattern.h"
#include "sources/FileLineSource.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: filter-once FILE EXPRESSION\n");
        return 2;
    }
    Torvane::Command::CFileLineSource source;
    if (source.OpenLazily(argv[1]) != 0) {
        std::perror(argv[1]);
        return 3;
    }
    const Kestrum::CUnicodeString typed =
        Kestrum::CString(argv[2], static_cast<int>(std::string(argv[2]).size())).CreateUnicodeString(Kestrum::CP_UTF8);
    Torvane::ConsoleTools::CSearchPattern pattern;
    if (!pattern.Set(typed, Torvane::ConsoleTools::TPatternKind::Regular, true)) {
        std::fprintf(stderr, "filter-once: no such regular expression\n");
        return 2;
    }
    Torvane::ConsoleTools::CFilteredLines filtered(source, pattern);
    while (filtered.LearnMore() == Torvane::ConsoleTools::LS_Learned) {
    }
    std::printf("%lld\n", static_cast<long long>(filtered.LineCount()));
    return 0;
}
