// search-once FILE WORD: opens FILE as `torvane view` does and searches it for
// WORD from its first line, as "/WORD" does; prints the line found (from 1) or
// "not found". Its whole run, process start included, is what callgrind
// counts against `grep -F -c WORD FILE`.

#include <cstdio>
#include <string>

#include "sources/FileLineSource.h"
#include "Kestrum/String.h"
#include "SearchToTheEnd.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: search-once FILE WORD\n");
        return 2;
    }
    Torvane::Command::CFileLineSource source;
    if (source.OpenLazily(argv[1]) != 0) {
        std::perror(argv[1]);
        return 3;
    }
    const Kestrum::CUnicodeString word =
        Kestrum::CString(argv[2], static_cast<int>(std::string(argv[2]).size())).CreateUnicodeString(Kestrum::CP_UTF8);
    const std::int64_t found = Torvane::Command::SearchToTheEnd(source, word.Ptr());
    if (found < 0) {
        std::puts("not found");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(found + 1));
    return 0;
}
