// One script line run on a pseudo-terminal with whiptail or dialog as it is
// installed, or with torvane through a link of the same name, keys typed as a
// person types them: the result bytes and the exit status it ends with.
#pragma once

#include <string>
#include <vector>

namespace TorvaneTest {

// What the script line left: the status of the peer's command and the bytes
// it wrote to the result file (the script says where, through $OUT).
struct CPeerRunOutcome {
    bool Ran = false;      // the script reached its end
    std::string Status;    // as the script wrote it ("0", "255")
    std::string Result;    // the bytes the script wrote to $OUT
    std::string Problem;   // why the run went wrong, for the failure message
    std::string Screen;    // the screen at the end, for the failure message
    std::string Output;    // every byte written to the terminal
};

// How a run goes: where the program's name points, and what the script is.
struct CPeerRun {
    std::string ProgramDirectory;  // put first on PATH: holds the link, or nothing for the real program
    std::string Program;           // "whiptail" or "dialog": the process waited for
    std::string Script;            // sh -c; $OUT is a file for the result, $STATUS one for the status
    std::string Ready;             // text on the screen once the box waits for a key; empty: keys need no wait
    std::vector<std::string> Keys; // named keys (Up, Down, Enter, Tab, BackTab, Esc, Space, ...) or text
    std::string WorkDirectory;     // where $OUT and $STATUS go
};

CPeerRunOutcome RunPeerScript(const CPeerRun& run);

// The keys of a case table's entry, words apart ("Down Space Enter").
std::vector<std::string> KeysOf(const std::string& words);

// The same script on a plain terminal (TERM=dumb): each of `lines` typed
// once the program waits to read a line (run.Ready and run.Keys unused),
// the next once it has read the one before and waits again.
CPeerRunOutcome RunPlainPeerScript(const CPeerRun& run, const std::vector<std::string>& lines);

} // namespace TorvaneTest
