// The command line of `torvane`, parsed without side effects.
//
//   torvane [--output-fd N] COMMAND [OPTION]... [--] [ARGUMENT]...
//
// Options are recognised up to "--"; everything after it is an argument, so
// a key or a text may begin with "-". An option's value follows it as the
// next argument or after "=" ("--caption=Files"). --output-fd is accepted
// before the command and among its options.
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
    int OutputDescriptor = 2;

    std::string Caption;    // menu, view
    std::string DefaultKey; // menu
    std::string ItemsPath;  // menu; empty: none
    std::vector<std::pair<std::string, std::string>> KeyTextPairs;  // menu
    std::string ViewPath;   // view; empty or "-": standard input
    int MaxBytes = 4096;    // input
    std::string Text;       // input: the prompt; pause: the message
};

// An accepted command line, or the one problem found in it.
struct CParsedArguments {
    CArguments Arguments;
    bool IsValid = true;
    std::string Problem;     // one line, no trailing line feed
};

// The largest line `torvane input --max` accepts, in bytes.
constexpr int LargestInputLine = 1 << 20;

CParsedArguments ParseArguments(const std::vector<std::string>& arguments);

// "menu", "view", ... ; "" for None.
const char* SubcommandName(TSubcommand subcommand);

} // namespace Command
} // namespace Torvane
