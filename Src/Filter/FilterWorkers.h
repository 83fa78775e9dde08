// Threads a search keeps for splitting a call's work: each call cuts its work
// into chunks that the caller's thread and the others take one at a time,
// and returns once all are done, so nothing runs between the calls. A
// thread that the system runs late (on cores shared with other programs)
// takes fewer chunks instead of holding the call up: one that wakes after
// every chunk is taken has no part in the call at all. (Threads sleep
// between calls: on cores shared with other programs, looking for the next
// call measured slower than being woken for it.)
#pragma once

#include <atomic>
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
    // `shares` - 1 threads started (none for 1): the caller's thread is share 0.
    explicit CFilterWorkers(int shares);
    ~CFilterWorkers();
    CFilterWorkers(const CFilterWorkers&) = delete;
    CFilterWorkers& operator=(const CFilterWorkers&) = delete;

    int Shares() const { return shares; }

    // Calls job(share, chunk) once for every chunk in [0, chunks), each on
    // the thread that takes it (`share` tells which: 0 the caller's), and
    // waits for all; the first exception a chunk threw is thrown again here,
    // and the chunks not taken by then are left undone.
    void Run(std::int64_t chunks, const std::function<void(int, std::int64_t)>& job);

private:
    void work(int share);
    // Takes and does chunks until none is left; false when one threw.
    bool takeChunks(int share, const std::function<void(int, std::int64_t)>& job);

    const int shares;
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable started;
    std::condition_variable finished;
    const std::function<void(int, std::int64_t)>* current = nullptr;
    std::int64_t chunkCount = 0;
    std::atomic<std::int64_t> nextChunk{0};
    std::uint64_t round = 0;  // counts Run calls: a thread looks at each round once
    bool open = false;        // threads may still join the round
    int joined = 0;           // threads taking chunks of this round
    bool stopping = false;
    std::exception_ptr failure;
};

} // namespace ConsoleTools
} // namespace Torvane
