// The search's threads: started once, woken for each call's chunks.

#include "FilterWorkers.h"

namespace Torvane {
namespace ConsoleTools {


// Splits a call's chunks between the caller's thread and threads that sleep on `started` until a
// new round is published. Run sets the job, the chunk count and the round number under the mutex,
// takes chunks itself as share 0, then closes the round and waits until no thread is still in it.
// One set of fields describes the round, so calls of Run must not overlap.
CFilterWorkers::CFilterWorkers(int wanted) : shares(wanted < 1 ? 1 : wanted)
{
    for (int share = 1; share < shares; ++share) {
        threads.emplace_back([this, share] { work(share); });
    }
}

CFilterWorkers::~CFilterWorkers()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    started.notify_all();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

bool CFilterWorkers::takeChunks(int share, const std::function<void(int, std::int64_t)>& job)
{
    for (;;) {
        // With 3 chunks and 2 threads the counter can reach 5: 0, 1 and 2 are done, 3 and 4 only
        // end the loops.
        const std::int64_t chunk = nextChunk.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= chunkCount) {
            return true;
        }
        try {
            job(share, chunk);
        } catch (...) {
            nextChunk.store(chunkCount, std::memory_order_relaxed);  // the others stop too
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure) {
                failure = std::current_exception();
            }
            return false;
        }
    }
}

void CFilterWorkers::Run(std::int64_t chunks, const std::function<void(int, std::int64_t)>& job)
{
    if (shares == 1 || chunks <= 1) {
        for (std::int64_t chunk = 0; chunk < chunks; ++chunk) {
            job(0, chunk);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        current = &job;
        chunkCount = chunks;
        nextChunk.store(0, std::memory_order_relaxed);
        failure = nullptr;
        open = true;
        ++round;
    }
    started.notify_all();
    // A throwing chunk is caught inside, so Run gets to the wait below while other threads may
    // still use `job`.
    takeChunks(0, job);
    std::exception_ptr thrown;
    {
        std::unique_lock<std::mutex> lock(mutex);
        open = false;  // a thread woken from now on has nothing to take
        finished.wait(lock, [this] { return joined == 0; });
        current = nullptr;
        thrown = failure;
        failure = nullptr;
    }
    if (thrown) {
        std::rethrow_exception(thrown);
    }
}

void CFilterWorkers::work(int share)
{
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int, std::int64_t)>* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            started.wait(lock, [&] { return stopping || round != seen; });
            if (stopping) {
                return;
            }
            seen = round;
            if (!open) {
                continue;  // woken too late for this round
            }
            // Counted under the same lock that saw `open`, so Run cannot find `joined` at 0 and
            // return while this thread holds the job's pointer.
            ++joined;
            job = current;
        }
        takeChunks(share, *job);
        std::lock_guard<std::mutex> lock(mutex);
        if (--joined == 0) {
            finished.notify_one();
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
