// Threads a search keeps for splitting a call's work: each call hands every
// thread one share and returns once all of them are done, so nothing runs
// between the calls.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Torvane {
namespace ConsoleTools {

class CFilterWorkers {
public:
    // `shares` - 1 threads started (none for 1): the caller's thread does share 0.
    explicit CFilterWorkers(int shares);
    ~CFilterWorkers();
    CFilterWorkers(const CFilterWorkers&) = delete;
    CFilterWorkers& operator=(const CFilterWorkers&) = delete;

    int Shares() const { return shares; }

    // Calls job(share) for every share in [0, Shares()) at once and waits for
    // all; the first exception a share threw is thrown again here.
    void Run(const std::function<void(int)>& job);

    // Share `share` of [from, to) in `Shares()` contiguous pieces, in order.
    std::int64_t ShareBegin(std::int64_t from, std::int64_t to, int share) const
    {
        return from + (to - from) * share / shares;
    }

private:
    void work(int share);

    const int shares;
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable started;
    std::condition_variable finished;
    const std::function<void(int)>* current = nullptr;
    std::uint64_t round = 0;  // counts Run calls: a thread does each round once
    int running = 0;          // threads still on this round
    bool stopping = false;
    std::exception_ptr failure;
};

} // namespace ConsoleTools
} // namespace Torvane
