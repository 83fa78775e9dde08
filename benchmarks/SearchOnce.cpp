// search-once [--regex | --literal] FILE WORD: opens FILE as `torvane view`
// does and searches it for WORD from its first line, as "/WORD" does; prints
// the line found (from 1) or "not found". Its whole run, process start
// included, is what callgrind counts against `grep -F -c WORD FILE`. With
// --regex WORD is a regular expression with smart case, as `torvane view`
// takes it, against `grep -E -c` (with -i where smart case ignores case);
// with --literal a literal text with smart case (Ctrl-R at the prompt, or a
// text without metacharacters), against `grep -F -c` (-i likewise). Without
// either, the classic search's literal text whose case counts.

#include <cstdio>
#include <string>

#include "sources/FileLineSource.h"
#include "Kestrum/String.h"
#include "SearchToTheEnd.h"

int main(int argc, char** argv)
{
    const bool regex = argc == 4 && std::string(argv[1]) == "--regex";
    const bool literal = argc == 4 && std::string(argv[1]) == "--literal";
    if (argc != 3 && !regex && !literal) {
        std::fprintf(stderr, "usage: search-once [--regex | --literal] FILE WORD\n");
        return 2;
    }
    const char* path = argv[argc - 2];
    const char* typed = argv[argc - 1];
    Torvane::Command::CFileLineSource source;
    if (source.OpenLazily(path) != 0) {
        std::perror(path);
        return 3;
    }
    const Kestrum::CUnicodeString word =
        Kestrum::CString(typed, static_cast<int>(std::string(typed).size())).CreateUnicodeString(Kestrum::CP_UTF8);
    std::int64_t found = -1;
    if (regex || literal) {
        Torvane::ConsoleTools::CSearchPattern pattern;
        const auto kind = regex ? Torvane::ConsoleTools::TPatternKind::Regular : Torvane::ConsoleTools::TPatternKind::Literal;
        if (!pattern.Set(word, kind, true)) {
            std::fprintf(stderr, "search-once: no such regular expression\n");
            return 2;
        }
        found = Torvane::Command::SearchToTheEnd(source, pattern);
    } else {
        found = Torvane::Command::SearchToTheEnd(source, word.Ptr());
    }
    if (found < 0) {
        std::puts("not found");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(found + 1));
    return 0;
}
