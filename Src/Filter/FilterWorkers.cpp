// The search's threads: started once, woken for each call's shares.

#include "FilterWorkers.h"

namespace Torvane {
namespace ConsoleTools {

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

void CFilterWorkers::Run(const std::function<void(int)>& job)
{
    if (shares == 1) {
        job(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        current = &job;
        running = shares - 1;
        failure = nullptr;
        ++round;
    }
    started.notify_all();
    std::exception_ptr own;
    try {
        job(0);
    } catch (...) {
        own = std::current_exception();
    }
    std::unique_lock<std::mutex> lock(mutex);
    finished.wait(lock, [this] { return running == 0; });
    current = nullptr;
    if (own) {
        std::rethrow_exception(own);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void CFilterWorkers::work(int share)
{
    std::uint64_t done = 0;
    for (;;) {
        const std::function<void(int)>* job = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            started.wait(lock, [&] { return stopping || round != done; });
            if (stopping) {
                return;
            }
            done = round;
            job = current;
        }
        std::exception_ptr thrown;
        try {
            (*job)(share);
        } catch (...) {
            thrown = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex);
        if (thrown && !failure) {
            failure = thrown;
        }
        if (--running == 0) {
            finished.notify_one();
        }
    }
}

} // namespace ConsoleTools
} // namespace Torvane
