// The command line of `torvane`, parsed without side effects.
//
//   torvane [PROGRAM OPTION]... COMMAND [OPTION]... [--] [ARGUMENT]...
//
// Options are recognised up to "--"; everything after it is an argument, so
// a key or a text may begin with "-". An option's value follows it as the
// next argument or after "=" ("--caption=Files"). The program's options
// (--output-fd, --stdout, --no-alternate-screen) are accepted before the
// command and among its options.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Torvane {
namespace Command {

enum class TSubcommand { None, Menu, View, Input, Pause, Demo };

struct CArguments {
    TSubcommand Subcommand = TSubcommand::None;
    bool Help = false;     // --help: for the program, or for the subcommand when one is named
    bool Version = false;  // --version
    int OutputDescriptor = 2;    // --output-fd N; --stdout is 1. The last one given counts.
    bool NoAlternateScreen = false;  // --no-alternate-screen

    std::string Caption;    // menu, view
    std::string DefaultKey; // menu
    std::string ItemsPath;  // menu; empty: none
    std::vector<std::pair<std::string, std::string>> KeyTextPairs;  // menu
    std::string ViewPath;   // view; empty or "-": standard input
    bool Follow = false;    // view --follow
    int MaxCharacters = 4096;  // input
    std::string Text;       // input: the prompt; pause: the message
};

// An accepted command line, or the one problem found in it.
struct CParsedArguments {
    CArguments Arguments;
    bool IsValid = true;
    std::string Problem;     // one line, no trailing line feed
};

// The largest line `torvane input --max` accepts, in characters.
constexpr int LargestInputLine = 1 << 20;

CParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// "menu", "view", ... ; "" for None.
const char* SubcommandName(TSubcommand subcommand);

} // namespace Command
} // namespace Torvane
