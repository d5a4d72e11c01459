/*
 * Checks that a TRandom seed fixes its sequence, that Seed starts it over, and that Below and Real
 * keep within their bounds.
 */
#include "toolkit/TRandom.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TRandom, SeedRepeatsItsSequence)
{
    TRandom a(42);
    TRandom b(42);
    TRandom c(43);
    std::vector<int> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Below(1000);
        first.push_back(x);
        EXPECT_EQ(x, b.Below(1000));
        differs = differs || x != c.Below(1000);
    }
    EXPECT_TRUE(differs);
    a.Seed(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.Below(1000), first[size_t(i)]);
}

TEST(TRandom, BoundsAndSpread)
{
    TRandom r(7);
    std::vector<int> counts(6, 0);
    for (int i = 0; i < 6000; ++i) {
        const int x = r.Below(6);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 6);
        ++counts[size_t(x)];
        const double u = r.Real();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    // Each value is due about 1000 times in 6000 draws; 800 leaves room for chance, and the fixed
    // seed makes every run draw the same numbers.
    for (int n : counts)
        EXPECT_GT(n, 800);
    EXPECT_EQ(r.Below(0), 0);
    EXPECT_EQ(r.Below(-5), 0);
    EXPECT_EQ(r.Below(1), 0);
    const int big = r.Below(2147483647);
    EXPECT_GE(big, 0);
}

} // namespace
