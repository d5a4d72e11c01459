/*
 * Checks TComboSet against hand-written sequences, general properties of each kind, and its random
 * selection. Most checks go through one helper that calls Setup, then Next until it returns false,
 * and collects each Selection as a vector, so a whole enumeration can be compared at once. A kind
 * is a number from 0 to 11 that fixes both which selections exist (with or without repeats,
 * ordered or not) and the order they come in. Setup corrects sizes that do not fit, while
 * RandomSelect refuses them, so the two are tested apart. Random tests use fixed seeds and
 * therefore repeat exactly.
 */
#include "toolkit/CombinationEnumerator.h"

#include "toolkit/TRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace {

using Sequence = std::vector<std::vector<int>>;

// Next must run once before the first selection can be read, so the loop tests it ahead of each
// Selection. The limit is tested first and ends the loop even if Next went on returning true; the
// largest set collected here has 243 entries, far below the default.
Sequence enumerate(int r, int n, int kind, size_t limit = 100000)
{
    TComboSet combo;
    combo.Setup(r, n, kind);
    Sequence out;
    while (out.size() < limit && combo.Next())
        out.push_back(combo.Selection());
    return out;
}

struct SequenceCase {
    int r, n, kind;
    Sequence expected;
};

// The order inside each expected list matters, as whole sequences are compared. For r=2, n=3 kinds
// 0 and 4 look alike; the row with r=3, n=5 tells them apart, because kind 4 uses up the values 1
// to 4 before any selection with a 5, whereas kind 0 would give {1,2,5} third.
const SequenceCase kSequences[] = {
    {2, 3, 0, {{1, 2}, {1, 3}, {2, 3}}},
    {2, 3, 2, {{2, 3}, {1, 3}, {1, 2}}},
    {2, 3, 4, {{1, 2}, {1, 3}, {2, 3}}},
    {2, 3, 5, {{2, 3}, {1, 3}, {1, 2}}},
    {2, 3, 1, {{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}}},
    {2, 3, 3, {{3, 2}, {3, 1}, {2, 3}, {2, 1}, {1, 3}, {1, 2}}},
    {2, 2, 6, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
    {2, 2, 7, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
    {2, 2, 8, {{2, 2}, {2, 1}, {1, 2}, {1, 1}}},
    {2, 3, 9, {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 3}}},
    {2, 3, 11, {{3, 3}, {2, 3}, {2, 2}, {1, 3}, {1, 2}, {1, 1}}},
    {3, 5, 4, {{1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}, {1, 2, 5}, {1, 3, 5}, {2, 3, 5},
               {1, 4, 5}, {2, 4, 5}, {3, 4, 5}}},
    // Sizes corrected by Setup.
    {0, 0, 0, {{1}}},
    {5, 3, 0, {{1, 2, 3}}},
    {3, 2, 9, {{1, 1, 1}, {1, 1, 2}, {1, 2, 2}, {2, 2, 2}}},
    // Unknown kinds give nothing.
    {2, 3, 12, {}},
    {2, 3, -1, {}},
};

TEST(TComboSet, Sequences)
{
    for (const SequenceCase& c : kSequences)
        EXPECT_EQ(enumerate(c.r, c.n, c.kind), c.expected)
            << "r=" << c.r << " n=" << c.n << " kind=" << c.kind;
}

// One object is set up again and again, so each Setup must replace the earlier sizes. Kind 1
// limits n to 100 while kind 0 keeps 150. Without repeats r is cut to n, so 5 of 3 becomes 3; kind
// 6 allows repeats, keeps r=5 and counts 3^5 = 243. Sizes below 1 are raised to 1.
TEST(TComboSet, SetupCorrections)
{
    TComboSet combo;
    combo.Setup(2, 150, 1);
    EXPECT_EQ(combo.N(), 100);
    combo.Setup(2, 150, 0);
    EXPECT_EQ(combo.N(), 150);
    combo.Setup(5, 3, 0);
    EXPECT_EQ(combo.R(), 3);
    combo.Setup(5, 3, 6);
    EXPECT_EQ(combo.R(), 5);
    EXPECT_EQ(combo.Count(), 243);
    EXPECT_EQ(enumerate(5, 3, 6).size(), 243u);
    combo.Setup(-4, -7, 0);
    EXPECT_EQ(combo.N(), 1);
    EXPECT_EQ(combo.R(), 1);
}

// Every kind yields Count distinct, valid selections in strictly monotone
// order, and each backward kind is its forward kind reversed.
TEST(TComboSet, EveryKindEnumeratesItsWholeSetInOrder)
{
    // Indexed by kind: 2 reverses 0, 3 reverses 1, 5 reverses 4, 8 reverses 6 and 11 reverses 9. A
    // kind that maps to itself has no reversal to check.
    const int forwardOf[12] = {0, 1, 0, 1, 4, 4, 6, 7, 6, 9, 10, 9};
    for (int kind = 0; kind <= 11; ++kind) {
        // Each pair has r no larger than n, so Setup cuts nothing and a selection's size can be
        // compared with the r asked for.
        for (const auto& [r, n] : std::vector<std::pair<int, int>>{{1, 1}, {1, 4}, {2, 4}, {3, 5}, {4, 4}, {3, 6}}) {
            const Sequence seq = enumerate(r, n, kind);
            EXPECT_EQ(qint64(seq.size()), TComboSet::KindCount(r, n, kind)) << kind << " " << r << "/" << n;
            // A set drops duplicates, so equal sizes prove that no selection came twice.
            EXPECT_EQ(std::set<std::vector<int>>(seq.begin(), seq.end()).size(), seq.size()) << kind;
            for (const auto& s : seq) {
                ASSERT_EQ(int(s.size()), r);
                for (int v : s)
                    ASSERT_TRUE(v >= 1 && v <= n);
                // Kinds 0, 2, 4 and 5 must rise strictly: sorted, with no equal neighbours. Kinds
                // 1 and 3 need distinct values in any order, and kinds from 9 up are sorted but
                // may repeat a value. Kinds 6 to 8 have only the range check above.
                if (kind <= 5 && kind != 1 && kind != 3) {
                    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()) && std::adjacent_find(s.begin(), s.end()) == s.end());
                }
                if (kind == 1 || kind == 3) {
                    EXPECT_EQ(std::set<int>(s.begin(), s.end()).size(), s.size());
                }
                if (kind >= 9) {
                    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
                }
            }
            // Kinds 4 and 5 do not follow the order in which vectors compare: in kind 4, {2,3,4}
            // comes before {1,2,5}. Their order rests on the fixed rows and on the reversal check
            // below.
            if (kind != 4 && kind != 5)
                for (size_t i = 1; i < seq.size(); ++i) {
                    const bool backward = kind == 2 || kind == 3 || kind == 8 || kind == 11;
                    // Vectors compare element by element from the front, and the strict comparison
                    // also fails on two equal neighbours.
                    EXPECT_TRUE(backward ? seq[i] < seq[i - 1] : seq[i - 1] < seq[i]) << kind;
                }
            Sequence forward = enumerate(r, n, forwardOf[kind]);
            if (forwardOf[kind] != kind) {
                std::reverse(forward.begin(), forward.end());
                EXPECT_EQ(seq, forward) << kind;
            }
        }
    }
}

TEST(TComboSet, NextAfterTheLastKeepsTheSelection)
{
    TComboSet combo;
    combo.Setup(2, 3, 0);
    while (combo.Next()) {
    }
    EXPECT_EQ(combo.Selection(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(combo.Next());
    // Places are counted from 1, and a place beyond r reads as 0.
    EXPECT_EQ(combo.Selected(1), 2);
    EXPECT_EQ(combo.Selected(2), 3);
    EXPECT_EQ(combo.Selected(3), 0);
}

TEST(TComboSet, LargeSelectionsNeedNoFixedArrays)
{
    TComboSet combo;
    combo.Setup(150, 200, 0);
    ASSERT_TRUE(combo.Next());
    ASSERT_TRUE(combo.Next());
    // The first selection is 1 to 150; the second Next raises only the last place, from 150 to
    // 151.
    EXPECT_EQ(combo.Selected(150), 151);
    // Kind 6 allows repeats, so r=500 is kept although there are only 3 values.
    combo.Setup(500, 3, 6);
    ASSERT_TRUE(combo.Next());
    EXPECT_EQ(int(combo.Selection().size()), 500);
}

TEST(TComboSet, Counts)
{
    // Counts that do not fit a signed 64-bit integer are reported as its largest value instead of
    // wrapping round.
    const qint64 max = std::numeric_limits<qint64>::max();
    EXPECT_EQ(CombinationCount(60, 30), 118264581564861424LL);
    // The result fits, but 31 times it is about 1.44e19, above the 64-bit limit of about 9.22e18.
    // Multiplying before the last division would overflow in plain qint64 arithmetic.
    EXPECT_EQ(CombinationCount(62, 31), 465428353255261088LL);
    EXPECT_EQ(CombinationCount(100, 50), max);
    EXPECT_EQ(CombinationCount(3, 5), 0);
    EXPECT_EQ(TComboSet::KindCount(20, 100, 1), max);  // 100!/80! does not fit
    EXPECT_EQ(TComboSet::KindCount(3, 10, 1), 720);
    EXPECT_EQ(TComboSet::KindCount(70, 2, 6), max);    // 2^70
    EXPECT_EQ(TComboSet::KindCount(62, 2, 6), qint64(1) << 62);
    // Choosing r of n with repeats counts C(n+r-1, r), here with 4+3-1 = 6.
    EXPECT_EQ(TComboSet::KindCount(3, 4, 9), 20);      // C(6, 3)
    EXPECT_EQ(TComboSet::KindCount(3, 4, 12), 0);
}

TEST(TComboSet, RandomSelectReachesEverySelectionOfItsKind)
{
    TRandom rng(42);
    for (int kind = 0; kind <= 11; ++kind) {
        // At most 16 selections exist per kind (4 x 4 with repeats), so 400 draws leave ample room
        // to meet each one. Comparing the sets works both ways: nothing is missed and nothing
        // foreign to the kind is drawn. The generator runs on from kind to kind, so changing the
        // draws of one kind shifts those of the later ones.
        const Sequence all = enumerate(2, 4, kind);
        std::set<std::vector<int>> seen;
        TComboSet combo;
        for (int i = 0; i < 400; ++i) {
            ASSERT_TRUE(combo.RandomSelect(2, 4, kind, rng)) << kind;
            seen.insert(combo.Selection());
        }
        EXPECT_EQ(seen, std::set<std::vector<int>>(all.begin(), all.end())) << kind;
    }
}

TEST(TComboSet, RandomSelectIsRepeatableWithTheSameSeed)
{
    // Each object needs its own generator; with a shared one, y would continue where x had
    // stopped.
    TRandom a(7), b(7);
    TComboSet x, y;
    for (int i = 0; i < 20; ++i) {
        x.RandomSelect(3, 9, 1, a);
        y.RandomSelect(3, 9, 1, b);
        EXPECT_EQ(x.Selection(), y.Selection());
    }
}

// Bad sizes are refused here, where Setup would correct them: r=0, n=0, or r above n in a kind
// without repeats. With repeats, 4 picks from 3 values are valid.
TEST(TComboSet, RandomSelectRefusals)
{
    TRandom rng(1);
    TComboSet combo;
    EXPECT_FALSE(combo.RandomSelect(2, 3, 12, rng));
    EXPECT_FALSE(combo.RandomSelect(0, 3, 0, rng));
    EXPECT_FALSE(combo.RandomSelect(2, 0, 6, rng));
    EXPECT_FALSE(combo.RandomSelect(4, 3, 0, rng));
    EXPECT_TRUE(combo.RandomSelect(4, 3, 6, rng));
}

TEST(TComboSet, RandomSelectOnHugeCountsStaysValid)
{
    TRandom rng(3);
    TComboSet combo;
    ASSERT_TRUE(combo.RandomSelect(20, 100, 1, rng));
    const auto& s = combo.Selection();
    EXPECT_EQ(std::set<int>(s.begin(), s.end()).size(), 20u);
    // Sorted and with 60 distinct values together mean strictly rising, as kind 4 demands.
    ASSERT_TRUE(combo.RandomSelect(60, 120, 4, rng));
    EXPECT_TRUE(std::is_sorted(combo.Selection().begin(), combo.Selection().end()));
    EXPECT_EQ(std::set<int>(combo.Selection().begin(), combo.Selection().end()).size(), 60u);
}

} // namespace
