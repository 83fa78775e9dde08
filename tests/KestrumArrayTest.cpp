// The growable array: growth rule, deletion and exception safety.

#include <gtest/gtest.h>

#include "AllocatorTestHooks.h"
#include "Kestrum/Array.h"
#include "Kestrum/Exceptions.h"
#include "Kestrum/UnicodeString.h"
#include "StringTestAccess.h"

using Kestrum::CArray;
using Kestrum::CUnicodeString;

namespace {

TEST(Array, GrowsByTheLargerOfShortfallAndHalfTheCapacityButAtLeastEight)
{
    CArray<int> a;
    // The first add needs one place and half of 0 is 0, so the minimum of 8 applies. The ninth add
    // needs one, half of 8 is 4, and the minimum again wins: 8 + 8 = 16.
    const int expectedCapacities[] = {8, 8, 8, 8, 8, 8, 8, 8, 16, 16};
    for (int i = 0; i < 10; ++i) {
        a.Add(i);
        EXPECT_EQ(a.BufferSize(), expectedCapacities[i]) << "after " << i + 1 << " adds";
    }
    a.SetSize(17);  // shortfall 1, half the capacity 8: grows by 8
    EXPECT_EQ(a.BufferSize(), 24);
    a.SetSize(30);  // shortfall 6, half 12: grows by 12
    EXPECT_EQ(a.BufferSize(), 36);
    a.SetSize(100);  // shortfall 64 beats half 18
    EXPECT_EQ(a.BufferSize(), 100);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a[i], i);
    }
    EXPECT_EQ(a[50], 0);  // value-initialised
}

TEST(Array, DeleteAtClosesTheGapAndClampsTheRange)
{
    CArray<CUnicodeString> a;
    for (const wchar_t* s : {L"0", L"1", L"2", L"3", L"4"}) {
        a.Add(CUnicodeString(s));
    }
    a.DeleteAt(1, 2);
    ASSERT_EQ(a.Size(), 3);
    EXPECT_TRUE(a[0] == L"0");
    EXPECT_TRUE(a[1] == L"3");
    EXPECT_TRUE(a[2] == L"4");
    // Only one element is left from index 2 on, so the count of 100 is cut down to 1.
    a.DeleteAt(2, 100);
    EXPECT_EQ(a.Size(), 2);
    // A negative index, an index past the end and a count of zero each leave the array unchanged.
    a.DeleteAt(-1, 1);
    a.DeleteAt(5, 1);
    a.DeleteAt(0, 0);
    EXPECT_EQ(a.Size(), 2);
    a.DeleteAt(0, a.Size());
    EXPECT_EQ(a.Size(), 0);
}

TEST(Array, AddingAnElementOfItselfWhileGrowingCopiesItFirst)
{
    CArray<CUnicodeString> a;
    for (int i = 0; i < 8; ++i) {
        a.Add(CUnicodeString(L"item"));
    }
    // The array must be full here, or the next add would not move the elements. The argument
    // refers to an element in the old buffer, so its value has to be taken before that buffer goes
    // away.
    ASSERT_EQ(a.Size(), a.BufferSize());
    a.Add(a[0]);
    EXPECT_TRUE(a[8] == L"item");
}

TEST(Array, CopiesShareTheStringsAndReleaseThem)
{
    CArray<CUnicodeString> a;
    a.Add(CUnicodeString(L"text"));
    {
        const CArray<CUnicodeString> copy(a);
        // Copying the array copies string objects that share one text, hence the same pointer and
        // a count of 2. When the copy ends, its share is given back.
        EXPECT_EQ(Kestrum::ShareCount(a[0]), 2);
        EXPECT_EQ(copy[0].Ptr(), a[0].Ptr());
    }
    EXPECT_EQ(Kestrum::ShareCount(a[0]), 1);
}

TEST(Array, FailedGrowthLeavesTheArrayAsItWas)
{
    CArray<CUnicodeString> a;
    for (int i = 0; i < 8; ++i) {
        a.Add(CUnicodeString(L"kept"));
    }
    const CUnicodeString added(L"new");
    // Armed only after the eight elements and the added string exist, so that the failure hits the
    // growth for the ninth element. It is switched off again before the checks.
    Kestrum::FailAllocationAfter(1);
    EXPECT_THROW(a.Add(added), Kestrum::CMemoryException);
    Kestrum::FailAllocationAfter(0);
    EXPECT_EQ(a.Size(), 8);
    // A count above 1 would mean that the failed add had kept a share of the string.
    EXPECT_EQ(Kestrum::ShareCount(added), 1);
    for (int i = 0; i < a.Size(); ++i) {
        EXPECT_TRUE(a[i] == L"kept");
    }
}

} // namespace
