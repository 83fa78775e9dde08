// The gauge fed by a fast producer: 100 MB of percentage lines through a
// pipe, the producer a child process so that the CPU time measured is the
// gauge's alone. Its output goes to /dev/null, as to a terminal of 80 x 24.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Torvane/ProgressGauge.h"

namespace {

constexpr std::size_t InputBytes = 100 * 1000 * 1000;

// "0\n" to "100\n" over and over, a block the producer writes again and again.
std::string percentageBlock()
{
    std::string block;
    while (block.size() < 64 * 1024) {
        for (int percent = 0; percent <= 100; ++percent) {
            block += std::to_string(percent) + '\n';
        }
    }
    return block;
}

[[noreturn]] void produce(int writeEnd, const std::string& block)
{
    std::size_t left = InputBytes;
    while (left > 0) {
        const std::size_t chunk = left < block.size() ? left : block.size();
        const ssize_t written = write(writeEnd, block.data(), chunk);
        if (written <= 0) {
            _exit(1);
        }
        left -= static_cast<std::size_t>(written);
    }
    _exit(0);
}

void BM_GaugeReadsPercentageLines(benchmark::State& state)
{
    const std::string block = percentageBlock();
    std::fflush(stdout);
    const int savedStdin = dup(STDIN_FILENO);
    const int savedStdout = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    for (auto _ : state) {
        int ends[2];
        if (pipe(ends) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        const pid_t producer = fork();
        if (producer == 0) {
            close(ends[0]);
            produce(ends[1], block);
        }
        close(ends[1]);
        dup2(ends[0], STDIN_FILENO);
        close(ends[0]);
        dup2(nowhere, STDOUT_FILENO);
        std::clearerr(stdin);
        Torvane::ConsoleTools::ShowProgressGauge(L"Copying");
        std::fflush(stdout);
        dup2(savedStdout, STDOUT_FILENO);
        int status = 0;
        waitpid(producer, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the producer failed");
            break;
        }
    }
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    close(savedStdout);
    close(nowhere);
    std::clearerr(stdin);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * InputBytes));
}

BENCHMARK(BM_GaugeReadsPercentageLines)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
