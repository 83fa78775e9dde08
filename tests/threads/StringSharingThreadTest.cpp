// Strings share their bodies across threads: copies are taken, written to and
// released on many threads at once, and every reference count must end where
// it started, every text must read as it was written, and every body must be
// freed exactly once. ThreadSanitizer watches every access while this runs.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AllocatorTestHooks.h"
#include "Kestrum/Array.h"
#include "Kestrum/UnicodeString.h"
#include "StringTestAccess.h"

namespace {

using Kestrum::CArray;
using Kestrum::CUnicodeString;

// Rounds is scaled to what a round costs: used in full for single strings, 500 rounds where each
// one starts eight threads anew, 6666 where each one copies an array of twenty.
constexpr int ThreadCount = 8;
constexpr int Rounds = 20000;

std::size_t bytesHeld()
{
    return Kestrum::GetAllocationStatistics().CurrentBytes;
}

// The length is checked apart from the characters because compare() reads Ptr() up to its
// terminator; together they show that the stored length and the terminator agree.
bool reads(const CUnicodeString& text, const std::wstring& expected)
{
    return text.Length() == static_cast<int>(expected.size()) && expected.compare(text.Ptr()) == 0;
}

// Runs `body(thread index)` on every thread, released together so that their
// copies and releases overlap as much as possible.
void runTogether(int threads, const std::function<void(int)>& body)
{
    std::atomic<int> waiting{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        // `i` is captured by value because the loop changes it while threads are starting. The
        // rest can be captured by reference, since the joins below come before these locals end.
        running.emplace_back([&, i] {
            waiting.fetch_add(1);
            while (!go.load()) {
                std::this_thread::yield();
            }
            body(i);
        });
    }
    while (waiting.load() < threads) {
        std::this_thread::yield();
    }
    go.store(true);
    for (std::thread& thread : running) {
        thread.join();
    }
}

std::wstring sampleText(int number)
{
    return L"line " + std::to_wstring(number) + L" of a shared text, long enough to be worth sharing: \u00e4\u20ac";
}

TEST(StringSharingAcrossThreads, CopiesAndReleasesOfOneStringLeaveItsCountAndText)
{
    const std::wstring expected = sampleText(1);
    const std::size_t bytesBefore = bytesHeld();
    {
        const CUnicodeString shared(expected.c_str());
        std::atomic<int> misread{0};
        runTogether(ThreadCount, [&](int thread) {
            for (int round = 0; round < Rounds; ++round) {
                // One to six copies, shifted by the thread index: in round 0, thread 0 takes one
                // and thread 5 takes six.
                std::vector<CUnicodeString> copies(1 + (round + thread) % 6, shared);
                CUnicodeString moved(std::move(copies.back()));
                CUnicodeString assigned;
                assigned = moved;
                // Refills the element that was moved from, before the loop below reads it. With a
                // single copy it is also the front element whose pointer is compared with that of
                // `shared`.
                copies.back() = assigned;
                for (const CUnicodeString& copy : copies) {
                    misread += reads(copy, expected) ? 0 : 1;
                }
                // Equal pointers show that the copies share one body; equal text alone would also
                // pass for a deep copy.
                misread += reads(moved, expected) && copies.front().Ptr() == shared.Ptr() ? 0 : 1;
                if (round % 2 == 0) {
                    copies.erase(copies.begin());  // released in another order than taken
                }
            }
        });
        EXPECT_EQ(misread.load(), 0);
        EXPECT_EQ(Kestrum::ShareCount(shared), 1);
        EXPECT_TRUE(reads(shared, expected));
    }
    EXPECT_EQ(bytesHeld(), bytesBefore) << "a body was freed twice or not at all";
}

TEST(StringSharingAcrossThreads, LastReleasesRacingFreeTheBodyExactlyOnce)
{
    const std::size_t bytesBefore = bytesHeld();
    for (int round = 0; round < Rounds / 40; ++round) {
        std::vector<CUnicodeString> handed;
        {
            // `created` ends with this scope, so the threads hold the last eight of the nine
            // references and one of them must free the body.
            const CUnicodeString created(sampleText(round).c_str());
            handed.assign(ThreadCount, created);
            ASSERT_EQ(Kestrum::ShareCount(created), ThreadCount + 1);
        }
        runTogether(ThreadCount, [&](int thread) { handed[thread].Empty(); });
        // `handed` is still alive here, so the bytes must have been returned by Empty() and not by
        // the vector's destructor.
        ASSERT_EQ(bytesHeld(), bytesBefore) << "round " << round;
    }
}

TEST(StringSharingAcrossThreads, WritingToACopyDetachesItAndLeavesTheOthersAlone)
{
    const std::wstring expected = sampleText(2);
    const std::size_t bytesBefore = bytesHeld();
    {
        const CUnicodeString shared(expected.c_str());
        std::atomic<int> wrong{0};
        runTogether(ThreadCount, [&](int thread) {
            const wchar_t mark = static_cast<wchar_t>(L'A' + thread);
            for (int round = 0; round < Rounds; ++round) {
                CUnicodeString written = shared;
                CUnicodeString untouched = shared;
                std::wstring model = expected;
                switch (round % 4) {
                case 0:
                    written.SetAt(0, mark);
                    model[0] = mark;
                    break;
                case 1:
                    written += mark;
                    model += mark;
                    break;
                case 2:
                    written.ReplaceAll(L"a", L"<>");
                    // Searching on from `at + 2` steps over the inserted "<>". The text has three
                    // letters a, so it becomes three characters longer and this case also has to
                    // grow.
                    for (std::size_t at = model.find(L'a'); at != std::wstring::npos; at = model.find(L'a', at + 2)) {
                        model.replace(at, 1, L"<>");
                    }
                    break;
                default:
                    written.GetBufferSetLength(4)[3] = mark;
                    written.ReleaseBuffer(4);
                    model = model.substr(0, 3) + mark;
                    break;
                }
                // A count of 1 shows that the write gave `written` a body of its own, while
                // `untouched` must still point at the shared one.
                wrong += reads(written, model) && Kestrum::ShareCount(written) == 1 ? 0 : 1;
                wrong += reads(untouched, expected) && untouched.Ptr() == shared.Ptr() ? 0 : 1;
            }
        });
        EXPECT_EQ(wrong.load(), 0);
        EXPECT_EQ(Kestrum::ShareCount(shared), 1);
        EXPECT_TRUE(reads(shared, expected));
    }
    EXPECT_EQ(bytesHeld(), bytesBefore);
}

TEST(StringSharingAcrossThreads, ArraysOfSharedStringsCopiedOnManyThreadsKeepEveryCountAndText)
{
    constexpr int ElementCount = 20;
    const std::size_t bytesBefore = bytesHeld();
    {
        std::vector<std::wstring> expected;
        std::vector<CUnicodeString> originals;
        CArray<CUnicodeString> shared;
        for (int i = 0; i < ElementCount; ++i) {
            expected.push_back(sampleText(i));
            originals.emplace_back(expected.back().c_str());
            // Each text now has two references, one in `originals` and one in `shared`, which is
            // the count expected at the end.
            shared.Add(originals.back());
        }
        std::atomic<int> wrong{0};
        runTogether(ThreadCount, [&](int thread) {
            for (int round = 0; round < Rounds / 3; ++round) {
                CArray<CUnicodeString> copy(shared);
                for (int i = 0; i < ElementCount; ++i) {
                    wrong += reads(copy[i], expected[i]) && copy[i].Ptr() == shared[i].Ptr() ? 0 : 1;
                }
                // The argument refers into the array that is growing from 20 to 21 elements, so
                // its text must survive a move of the storage.
                copy.Add(copy[(round + thread) % ElementCount]);  // grows, taking an element of its own
                copy[0] += L"!";
                wrong += reads(copy[0], expected[0] + L"!") ? 0 : 1;
                // Removes elements 1 to 3, so the old element 4 moves to index 1 and 21 elements
                // become 18.
                copy.DeleteAt(1, 3);
                CArray<CUnicodeString> assigned;
                assigned = copy;
                // Shrinks to between 5 and 12 elements, which drops the tail and keeps index 1 for
                // the check.
                assigned.SetSize(5 + thread);
                wrong += reads(assigned[1], expected[4]) ? 0 : 1;
            }
        });
        EXPECT_EQ(wrong.load(), 0);
        for (int i = 0; i < ElementCount; ++i) {
            EXPECT_EQ(Kestrum::ShareCount(shared[i]), 2) << "element " << i;
            EXPECT_TRUE(reads(shared[i], expected[i])) << "element " << i;
        }
    }
    EXPECT_EQ(bytesHeld(), bytesBefore);
}

TEST(StringSharingAcrossThreads, EmptyStringsShareOneBodyThatIsNeverCounted)
{
    const std::size_t allocationsBefore = Kestrum::GetAllocationStatistics().Allocations;
    const CUnicodeString empty;
    // Starts past the end of a three-character text, so the result is empty and must need no body
    // of its own.
    const CUnicodeString cut = CUnicodeString(L"abc").Mid(5, 2);
    const std::size_t allocationsAfterSetup = Kestrum::GetAllocationStatistics().Allocations;
    ASSERT_EQ(allocationsAfterSetup, allocationsBefore + 1);  // only "abc"
    std::atomic<int> wrong{0};
    runTogether(ThreadCount, [&](int) {
        for (int round = 0; round < Rounds; ++round) {
            CUnicodeString a = empty;
            CUnicodeString b = cut;
            a = b;
            wrong += a.IsEmpty() && a.Ptr() == empty.Ptr() && Kestrum::ShareCount(a) == 0 ? 0 : 1;
        }
    });
    EXPECT_EQ(wrong.load(), 0);
    // Allocations are compared instead of bytes, since a body allocated and freed again would
    // leave the bytes unchanged.
    EXPECT_EQ(Kestrum::GetAllocationStatistics().Allocations, allocationsAfterSetup);
}

} // namespace
