// Renders one picture of a torvane dialog for the README: runs the command on
// a pty, types the keys one at a time, and writes the screen as SVG once the
// command waits for the next key.
//
//   RenderPicture TORVANE COLUMNSxROWS OUTPUT.svg [--pipe] [--key BYTES]... -- ARGUMENT...
//
// With --pipe, standard input is a pipe and the keys are written into it, as
// a script feeds `torvane gauge`; the screen stays on the pty.
// tests/pictures/pictures.sh holds the list of pictures and calls it once per picture.

#include <termios.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ChildState.h"
#include "PtySession.h"
#include "SvgPicture.h"

namespace {

using TorvaneTest::CPtyOptions;
using TorvaneTest::CPtySession;

struct CRequest {
    std::string Torvane;
    int Columns = 0;
    int Rows = 0;
    std::string Output;
    bool Pipe = false;
    std::vector<std::string> Keys;
    std::vector<std::string> Arguments;
};

bool parseRequest(int argc, char** argv, CRequest& request)
{
    if (argc < 5) {
        return false;
    }
    request.Torvane = argv[1];
    char separator = 0;
    if (std::sscanf(argv[2], "%dx%d%c", &request.Columns, &request.Rows, &separator) != 2 || request.Columns < 1
        || request.Rows < 1) {
        return false;
    }
    request.Output = argv[3];
    int next = 4;
    if (next < argc && std::string(argv[next]) == "--pipe") {
        request.Pipe = true;
        ++next;
    }
    while (next + 1 < argc && std::string(argv[next]) == "--key") {
        request.Keys.push_back(argv[next + 1]);
        next += 2;
    }
    if (next >= argc || std::string(argv[next]) != "--") {
        return false;
    }
    request.Arguments.assign(argv + next + 1, argv + argc);
    return true;
}

// Reads what the command wrote before it began to wait: one more pass over
// the terminal, which hands out all that was written before it is polled.
void readTheRest(CPtySession& session)
{
    bool passed = false;
    session.WaitFor([&passed](const TorvaneTest::CScreen&) {
        const bool done = passed;
        passed = true;
        return done;
    });
}

// Waits until the command waits for a key, with its whole frame written.
// The modes are looked at between short waits for output, so the wait also
// looks at the command's state that often.
bool waitUntilWaitingForKey(CPtySession& session)
{
    const pid_t pid = session.ChildPid();
    if (!session.WaitForModes([pid](const termios&) { return TorvanePictures::WaitsForInput(pid); })) {
        return false;
    }
    readTheRest(session);
    return true;
}

// Types one key and waits until the command has taken it: a read that
// returns, or, in the terminal's line mode, the echo of what was typed.
// Into a pipe, bytes are bytes: the terminal's line mode has no say.
bool typeKey(CPtySession& session, const std::string& key, bool pipe, std::string& problem)
{
    const pid_t pid = session.ChildPid();
    const termios modes = session.Modes();
    const bool lineMode = !pipe && (modes.c_lflag & ICANON) != 0;
    const std::size_t outputBefore = session.Output().size();
    const long readsBefore = TorvanePictures::CompletedReads(pid);
    if (lineMode) {
        // The terminal keeps such a key in its line and echoes it as typed;
        // a control would be edited or echoed otherwise.
        if (std::any_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            problem = "a key typed in the terminal's line mode must be text, without controls";
            return false;
        }
        session.Type(key);
        if ((modes.c_lflag & ECHO) != 0) {
            if (!session.WaitForOutput(key, outputBefore)) {
                problem = "the typed text was not echoed";
                return false;
            }
        }
    } else {
        session.Type(key);
        if (!session.WaitForModes([&](const termios&) { return TorvanePictures::CompletedReads(pid) > readsBefore; })) {
            problem = "torvane did not read the typed key";
            return false;
        }
    }
    if (!waitUntilWaitingForKey(session)) {
        problem = "torvane did not wait for a key again";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    CRequest request;
    if (!parseRequest(argc, argv, request)) {
        std::cerr << "usage: RenderPicture TORVANE COLUMNSxROWS OUTPUT.svg [--pipe] [--key BYTES]... -- ARGUMENT...\n";
        return 2;
    }
    CPtyOptions options;
    options.Columns = request.Columns;
    options.Rows = request.Rows;
    options.InputThroughPipe = request.Pipe;
    CPtySession session(options);
    std::vector<std::string> commandLine{request.Torvane};
    commandLine.insert(commandLine.end(), request.Arguments.begin(), request.Arguments.end());
    session.StartProgram(commandLine);
    if (!waitUntilWaitingForKey(session)) {
        std::cerr << request.Output << ": torvane never waited for a key\n" << session.Screen().Dump();
        return 1;
    }
    for (const std::string& key : request.Keys) {
        std::string problem;
        if (!typeKey(session, key, request.Pipe, problem)) {
            std::cerr << request.Output << ": " << problem << "\n" << session.Screen().Dump();
            return 1;
        }
    }
    std::ofstream output(request.Output, std::ios::binary);
    output << TorvanePictures::RenderSvg(session.Screen());
    if (!output.flush()) {
        std::cerr << request.Output << ": cannot write the picture\n";
        return 1;
    }
    return 0;
}
