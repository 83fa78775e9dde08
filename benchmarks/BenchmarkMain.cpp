// Runs the benchmarks with the toolkit's output going to /dev/null while the
// report still reaches the terminal (or wherever standard output pointed).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    std::fflush(stdout);
    const int reportDescriptor = dup(STDOUT_FILENO);
    std::ofstream report("/proc/self/fd/" + std::to_string(reportDescriptor));
    // Frames go to /dev/null; keys come from /dev/null, so a full-screen call ends after its first frame.
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "r", stdin) == nullptr) {
        std::perror("/dev/null");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::ConsoleReporter console;
    console.SetOutputStream(&report);
    console.SetErrorStream(&report);
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    return 0;
}
