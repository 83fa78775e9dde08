// Renders one picture of a torvane dialog for the README: runs the command on
// a pty, types the keys one at a time, and writes the screen as SVG once the
// command waits for the next key.
//
//   RenderPicture TORVANE COLUMNSxROWS OUTPUT.svg [--pipe] [--key BYTES]...
//                 [--shows TEXT]... [--too-late TEXT] -- ARGUMENT...
//
// With --pipe, standard input is a pipe and the keys are written into it, as
// a script feeds `torvane gauge`; the screen stays on the pty.
//
// A dialog that changes by itself (the spinner and its clock) never waits
// in one frame: with --shows, the picture is taken at the first frame that
// shows every TEXT, each on a row of its own or within one. Once the screen
// shows the --too-late TEXT instead (the clock gone past the wanted second),
// the command is run again from the start, a few times at most, so that the
// picture is the same on a loaded machine.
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
    std::vector<std::string> Shows;
    std::string TooLate;
    std::vector<std::string> Arguments;
};

// Runs in which the wanted frame was missed before the command is given up.
constexpr int MostRuns = 20;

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
    for (; next < argc && std::string(argv[next]) != "--"; ++next) {
        const std::string option = argv[next];
        if (option == "--pipe") {
            request.Pipe = true;
            continue;
        }
        if (next + 1 >= argc) {
            return false;
        }
        const std::string value = argv[++next];
        if (option == "--key") {
            request.Keys.push_back(value);
        } else if (option == "--shows") {
            request.Shows.push_back(value);
        } else if (option == "--too-late") {
            request.TooLate = value;
        } else {
            return false;
        }
    }
    if (next >= argc || (!request.TooLate.empty() && request.Shows.empty())) {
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

// One run of the command, up to the picture's frame.
enum TRun { RN_Taken, RN_TooLate, RN_Failed };

bool showsAll(const TorvaneTest::CScreen& screen, const std::vector<std::string>& texts)
{
    return std::all_of(texts.begin(), texts.end(), [&screen](const std::string& text) { return screen.Contains(text); });
}

TRun runOnce(const CRequest& request, std::string& picture, std::string& problem)
{
    CPtyOptions options;
    options.Columns = request.Columns;
    options.Rows = request.Rows;
    options.InputThroughPipe = request.Pipe;
    CPtySession session(options);
    std::vector<std::string> commandLine{request.Torvane};
    commandLine.insert(commandLine.end(), request.Arguments.begin(), request.Arguments.end());
    session.StartProgram(commandLine);
    const bool waitsForKeys = request.Shows.empty() || !request.Keys.empty();
    if (waitsForKeys && !waitUntilWaitingForKey(session)) {
        problem = "torvane never waited for a key\n" + session.Screen().Dump();
        return RN_Failed;
    }
    for (const std::string& key : request.Keys) {
        if (!typeKey(session, key, request.Pipe, problem)) {
            problem += "\n" + session.Screen().Dump();
            return RN_Failed;
        }
    }
    if (!request.Shows.empty()) {
        bool tooLate = false;
        const bool shown = session.WaitFor([&](const TorvaneTest::CScreen& screen) {
            tooLate = !request.TooLate.empty() && screen.Contains(request.TooLate) && !showsAll(screen, request.Shows);
            return tooLate || showsAll(screen, request.Shows);
        });
        if (tooLate) {
            return RN_TooLate;
        }
        if (!shown) {
            problem = "the screen never showed what the picture wants\n" + session.Screen().Dump();
            return RN_Failed;
        }
    }
    picture = TorvanePictures::RenderSvg(session.Screen());
    return RN_Taken;
}

} // namespace

int main(int argc, char** argv)
{
    CRequest request;
    if (!parseRequest(argc, argv, request)) {
        std::cerr << "usage: RenderPicture TORVANE COLUMNSxROWS OUTPUT.svg [--pipe] [--key BYTES]...\n"
                     "                     [--shows TEXT]... [--too-late TEXT] -- ARGUMENT...\n";
        return 2;
    }
    std::string picture;
    std::string problem;
    TRun run = RN_TooLate;
    for (int attempt = 0; attempt < MostRuns && run == RN_TooLate; ++attempt) {
        run = runOnce(request, picture, problem);
    }
    if (run != RN_Taken) {
        std::cerr << request.Output << ": "
                  << (run == RN_TooLate ? "the wanted frame was missed in every run" : problem) << "\n";
        return 1;
    }
    std::ofstream output(request.Output, std::ios::binary);
    output << picture;
    if (!output.flush()) {
        std::cerr << request.Output << ": cannot write the picture\n";
        return 1;
    }
    return 0;
}
