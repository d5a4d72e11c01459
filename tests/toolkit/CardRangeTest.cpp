/*
 * Checks the operations on card ranges, texts such as "1-3,5#2,{X}$AB>BA" made of single cards,
 * spans, start-and-count items, placeholder texts and an optional block pattern after the "$". The
 * operations differ in how they treat the same item: some keep non-numbers as text, some drop them
 * and some report an error, so each has its own table. Those that take an error text signal
 * failure by it together with an empty or zero result. Huge ranges show which operations work from
 * the ends of spans and which have to list every card.
 */
#include "toolkit/CardRange.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out.append(S(i));
    return out;
}

TEST(CardInRange, ItemFormsAndTheEmptyRange)
{
    // An item "a#n" runs from a to a + n - 1: "3#2" is 3 to 4, "5#0" is 5 down to 4, and "5#-1" is
    // 5 down to 3. For 2147483647#2 that end lies beyond the int range, yet the first card is
    // still found. The range "-1" contains no card, not even -1, and "x10" is read as hexadecimal
    // 16.
    const struct {
        const char* range;
        int card;
        bool in;
    } cases[] = {
        {"", 3, true},
        {"", 0, false}, // the canvas is never in the empty range
        {"", 11, false},
        {" 2 - 4 ", 3, true},
        {"5-3", 4, true},
        {"5-3", 6, false},
        {"3#2", 4, true},
        {"3#2", 5, false},
        {"5#0", 4, true},
        {"5#0", 3, false},
        {"5#-1", 3, true},
        {"-1", -1, false},
        {"-1", 1, false},
        {"1,3,5", 3, true},
        {"1,3,5", 4, false},
        {"{X},3", 3, true},
        {"{X}", 1, false},
        {"\"1-3\"", 2, true},
        {"x10", 16, true},
        {"1--3", -2, true},
        {"2147483647#2", 2147483647, true},
        {"1-6$AB>BA", 2, true},
        {"1-6$AB>BA", 7, false},
        {"1-4$AB>A", 2, false}, // B's cards are dropped by the pattern
        {"1-4$AB>", 1, false},  // an empty side leaves no card at all
        {"a-3$AB>BA", 1, false},
        {"1;3", 1, false},
        {"1,,3", 3, true},
    };
    // The last argument is the number of cards, which only the empty range depends on here: it
    // stands for cards 1 to 10.
    for (const auto& c : cases)
        EXPECT_EQ(CardInRange(S(c.range), c.card, 10), c.in) << c.range << " card " << c.card;
}

TEST(ExpandRange, ItemsInWrittenOrderOrAscending)
{
    // A falling span keeps its direction unless ascending order is asked for, which turns each
    // item round but does not sort the items among themselves. Items that are no numbers stay as
    // texts, and an empty item stays as an empty text. Blanks separate items here, so "1 - 3"
    // gives three of them, while CardInRange reads " 2 - 4 " as a span.
    EXPECT_EQ(ExpandRange(S("5-3"), false), L({"5", "4", "3"}));
    EXPECT_EQ(ExpandRange(S("5-3"), true), L({"3", "4", "5"}));
    EXPECT_EQ(ExpandRange(S("2#3,9"), false), L({"2", "3", "4", "9"}));
    EXPECT_EQ(ExpandRange(S("5#0"), false), L({"5", "4"}));
    EXPECT_EQ(ExpandRange(S("5#-1"), true), L({"3", "4", "5"}));
    EXPECT_EQ(ExpandRange(S("1,{X},4"), false), L({"1", "{X}", "4"}));
    EXPECT_EQ(ExpandRange(S("{1-3},{2#2}"), false), L({"{1-3}", "{2#2}"}));
    EXPECT_EQ(ExpandRange(S("-1"), false), L({"-1"}));
    EXPECT_EQ(ExpandRange(S("a#2,b-c"), false), L({"a#2", "b-c"}));
    EXPECT_EQ(ExpandRange(S("1 - 3"), false), L({"1", "-", "3"}));
    EXPECT_EQ(ExpandRange(S("1,,2,"), false), L({"1", "", "2", ""}));
    EXPECT_EQ(ExpandRange(S("1-4$AB>BA"), false), L({"2", "1", "4", "3"}));
    EXPECT_TRUE(ExpandRange(S(""), false).isEmpty());
}

TEST(ExpandRange, RefusesHugeRangesWithAnError)
{
    QString error;
    // Refused before the list is built, as two billion entries would exhaust the memory.
    EXPECT_TRUE(ExpandRange(S("1-2000000000"), false, &error).isEmpty());
    EXPECT_EQ(error, S("Range too large <1-2000000000>"));
    error.clear();
    EXPECT_TRUE(ExpandRange(S("a-3$AB>BA"), false, &error).isEmpty());
    EXPECT_EQ(error, S("'a' is not a valid integer value"));
}

// Compares each entry with the full list; the index starts at 0, and the loop steps one past both
// ends, where an empty text is expected.
TEST(ExpandRange, SingleEntryWithoutTheList)
{
    const char* ranges[] = {"5-3,{X},2#3", "9#-2,-1,7", "1-4$AB>BA", ""};
    for (const char* r : ranges) {
        for (const bool ascending : {false, true}) {
            const QStringList all = ExpandRange(S(r), ascending);
            for (int i = -1; i <= int(all.size()); ++i) {
                const QString expected = i >= 0 && i < all.size() ? all[i] : QString();
                EXPECT_EQ(ExpandRangeEntry(S(r), ascending, i), expected) << r << " " << i;
            }
        }
    }
    // The list for this range is refused, but a single entry can be worked out from the span's
    // start.
    EXPECT_EQ(ExpandRangeEntry(S("1-2000000000"), true, 1999999999), S("2000000000"));
}

TEST(RangeCount, CountsDuplicatesWithoutExpanding)
{
    // Counts entries, not distinct cards, so the 3 counts twice. In the next range "5#-1" gives
    // three, and "{X}" and "-1" one each, making 5.
    EXPECT_EQ(RangeCount(S("1-3,3")), 4);
    EXPECT_EQ(RangeCount(S("5#-1,{X},-1")), 5);
    EXPECT_EQ(RangeCount(S("")), 0);
    EXPECT_EQ(RangeCount(S("1-2000000000")), 2000000000);
    EXPECT_EQ(RangeCount(S("1-4$AB>AAB")), 6);
    QString error;
    // The total of 2147483649 does not fit an int, so the result is 0 with an error and not a
    // wrapped number.
    EXPECT_EQ(RangeCount(S("1-2147483647,1-2"), &error), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST(InExpandedRange, AllowedParameterCounts)
{
    EXPECT_TRUE(InExpandedRange(S("6-11"), 8));
    EXPECT_FALSE(InExpandedRange(S("6-11"), 12));
    EXPECT_TRUE(InExpandedRange(S("0,1,3-8,12-14"), 0));
    EXPECT_FALSE(InExpandedRange(S("0,1,3-8,12-14"), 2));
    // Here the number is compared with the expanded entries, which keep "-1", whereas CardInRange
    // finds no card in that range. The empty range likewise contains nothing here.
    EXPECT_TRUE(InExpandedRange(S("-1"), -1)); // kept as the text "-1"
    EXPECT_FALSE(InExpandedRange(S("{X}"), 1));
    EXPECT_FALSE(InExpandedRange(S(""), 1));
    EXPECT_FALSE(InExpandedRange(S("a-3$AB>BA"), 1));
}

TEST(IsValidRange, SyntaxCheckOfTheValidator)
{
    // Checks the form of the text alone: "x$AB>BA" and "{X}-2" pass although they name no number.
    // "-1" is accepted as a whole range but not as one item of a list.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},       {"-1", true},    {"1-3", true},   {"1-3,5-", true}, {"2#3, 9", true},
        {"{X}-2", true},  {"x$AB>BA", true}, {"-3", false}, {"3-", false},    {"1;3", false},
        {"1-3a", false},  {"-1,2", false}, {"1.5", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidRange(S(c.text)), c.valid) << c.text;
}

TEST(PermuteRange, BlockPatterns)
{
    // The cards are taken in blocks as long as the left side, each letter standing for one card of
    // the block, and written out in the order of the right side. For "1-4" with "AB>AAB" the first
    // block has A = 1 and B = 2 and gives 1,1,2; the second has A = 3 and B = 4 and gives 3,3,4.
    const struct {
        const char* range;
        const char* pattern;
        const char* result;
    } cases[] = {
        {"1-6", "ab>ba", "2,1,4,3,6,5"},
        {"1-7", "ABC>CBA", "3,2,1,6,5,4,7"},  // the short last block keeps what it reaches
        {"1-4", "AB>AAB", "1,1,2,3,3,4"},     // a letter twice in the target copies its card
        {"1-4", "AB>A", "1,3"},               // a letter missing from the target drops its cards
        {"1-4", "AB>AXB", "1,2,3,4"},         // a letter missing from the source leaves a skipped gap
        {"1-4", "AA>A", "2,4"},               // the later card of a block wins
        {"1-4", " ab > ba ", "2,1,4,3"},
        {"3#2,9", "AB>BA", "4,3,9"},
        {"1-4", "AB", "1-4"},                 // no ">": the range unchanged
        {"1-4", ">BA", ""},
        {"1-4", "AB>", ""},
        {"", "AB>BA", ""},
        {"1,{X},3", "ABC>CBA", "3,{X},1"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(PermuteRange(S(c.range), S(c.pattern), &error), S(c.result)) << c.range << "$" << c.pattern;
        EXPECT_TRUE(error.isEmpty()) << c.range << "$" << c.pattern;
    }
}

TEST(PermuteRange, MalformedOrHugeInputGivesAnError)
{
    // A non-number in a span or count, the range "-1" and a huge range each give an error; a
    // placeholder item such as "{X}" does not, as the table above shows.
    const struct {
        const char* range;
        const char* pattern;
    } cases[] = {{"a-3", "AB>BA"}, {"1#b", "AB>BA"}, {"-1", "A>A"}, {"1-2000000", "A>A"}};
    for (const auto& c : cases) {
        QString error;
        EXPECT_TRUE(PermuteRange(S(c.range), S(c.pattern), &error).isEmpty()) << c.range;
        EXPECT_FALSE(error.isEmpty()) << c.range;
    }
    // Many copies of every card: bounded before anything is placed.
    QString error;
    // 1000 cards with 5000 copies each would make five million entries, so the size of the result
    // has to be checked and not just that of the range.
    EXPECT_TRUE(PermuteRange(S("1-1000"), S("A>") + QString(5000, QLatin1Char('A')), &error).isEmpty());
    EXPECT_EQ(error.left(16), S("Range too large "));
}

TEST(ResolveRangePattern, AppliesThePatternAfterTheFirstDollar)
{
    // Without a "$", or with a pattern that has no ">", the range before the "$" comes back as
    // written.
    EXPECT_EQ(ResolveRangePattern(S("1-4$AB>BA")), S("2,1,4,3"));
    EXPECT_EQ(ResolveRangePattern(S("1-4")), S("1-4"));
    EXPECT_EQ(ResolveRangePattern(S("1-4$AB")), S("1-4"));
}

TEST(RangePosition, RankAmongTheSortedCards)
{
    // Cards are ranked by their texts, padded with zeros to eight characters, and the first match
    // counts: "1-3,2" sorts as 1, 2, 2, 3, so 3 has position 4 and 2 has position 2. Position 0
    // means that the card is missing. The order matches the numeric one only for cards of zero or
    // more with up to eight digits, since "-" sorts before the digits.
    const struct {
        const char* range;
        int card;
        int position;
    } cases[] = {
        {"1-3,2", 3, 4},  // duplicates count
        {"1-3,2", 2, 2},
        {"5-3", 4, 2},
        {"10,9,100", 100, 3},
        {"1-3", 7, 0},
        {"", 2, 0},
        {"05,5", 5, 1},
        {"1-6$AB>BA", 1, 1},
        {"-5#3,2", 2, 4},               // "000000-5" sorts before "00000002"
        {"{X},1", 1, 1},                // "00000{X}" sorts after the digits
        {"100000000,2", 2, 1},          // nine digits are not padded and sort by text
        {"99999999#2", 100000000, 1},
        {"7#3,1-2", 9, 5},
        {"1--999990", -9, 999990}, // counted card by card: no plain span
        {"1--999990", 1, 999992},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(RangePosition(S(c.range), c.card, &error), c.position) << c.range << " card " << c.card;
        EXPECT_TRUE(error.isEmpty()) << c.range;
    }
    QString error;
    EXPECT_EQ(RangePosition(S("a-3"), 1, &error), 0);
    EXPECT_EQ(error, S("'a' is not a valid integer value"));
}

TEST(RangePosition, LargeSpansNeedNoExpansion)
{
    // The position is derived from the ends of the span. The range of two billion below is still
    // refused with an error, so this way has its limit too.
    EXPECT_EQ(RangePosition(S("1-90000000"), 89999999), 89999999);
    QString error;
    EXPECT_EQ(RangePosition(S("1-2000000000"), 5, &error), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST(MergeRanges, UnionWrittenAsRuns)
{
    // Both ranges are joined, sorted and freed of duplicates. Every run is written with two ends,
    // so a single card 4 appears as "4-4", where CompactRange would write "4". An empty side adds
    // nothing.
    const struct {
        const char* a;
        const char* b;
        const char* merged;
    } cases[] = {
        {"1-2", "4", "1-2,4-4"}, {"1-3", "2-5", "1-5"},   {"3", "1", "1-1,3-3"}, {"1,1,2", "", "1-2"},
        {"", "", ""},            {"5-3", "4#3", "3-6"},  {"1-2$AB>BA", "3", "1-3"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(MergeRanges(S(c.a), S(c.b), &error), S(c.merged)) << c.a << " + " << c.b;
        EXPECT_TRUE(error.isEmpty());
    }
    QString error;
    // A placeholder makes the merge fail, while CompactRange simply leaves it out.
    EXPECT_TRUE(MergeRanges(S("1-2"), S("{X}"), &error).isEmpty());
    EXPECT_EQ(error, S("'{X}' is not a valid integer value"));
}

TEST(CompactRange, SortedDistinctRuns)
{
    // Neighbouring cards join even across items: "1-3,4" becomes "1-4". Order and copies are lost,
    // so a pattern that only reorders cards has no effect on the result.
    const struct {
        const char* range;
        const char* compact;
    } cases[] = {
        {"5,1-3,3,8,7", "1-3,5,7-8"}, {"", ""},           {"{X},2", "2"},           {"3", "3"},
        {"1-3,4", "1-4"},             {"1-6$AB>BA", "1-6"}, {"1-2000000000", "1-2000000000"},
        {"9-7,1#2", "1-2,7-9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompactRange(S(c.range)), S(c.compact)) << c.range;
}

TEST(SplitRangeEvenly, EqualSlicesTheLastTakingTheRest)
{
    // Each slice gets 10 / 3 = 3 cards, rounded down, and the last one also gets the remainder,
    // here 7 to 10.
    EXPECT_EQ(SplitRangeEvenly(10, 3), L({"1-3", "4-6", "7-10"}));
    EXPECT_EQ(SplitRangeEvenly(10, 1), L({"1-10"}));
    EXPECT_EQ(SplitRangeEvenly(12, 4), L({"1-3", "4-6", "7-9", "10-12"}));
    EXPECT_TRUE(SplitRangeEvenly(10, 0).isEmpty());
    EXPECT_TRUE(SplitRangeEvenly(10, -2).isEmpty());
}

TEST(SplitRangeByDrawnCards, SlicesShareTheDrawnCardsAndKeepTheCopiesWhereTheyFall)
{
    // 'd' a card that is drawn, 'c' a copy of another.
    const struct {
        // Only drawn cards are shared out, and a slice ends right at its last drawn card. In
        // "dcdcdcdc" each of the two slices gets two of the four drawn cards; the second drawn
        // card is number 3, so the slices are 1-3 and 4-8. The last slice takes the copies left at
        // the end. With fewer drawn cards than parts there are fewer slices.
        const char* cards;
        int parts;
        QStringList slices;
    } cases[] = {
        {"dddddddddd", 3, L({"1-3", "4-6", "7-10"})},
        {"ddddcccc", 2, L({"1-2", "3-8"})},   // fronts, then their backs
        {"dcdcdcdc", 2, L({"1-3", "4-8"})},
        {"ccdddd", 2, L({"1-4", "5-6"})},
        {"dccc", 3, L({"1-4"})},              // no slice of copies alone
        {"cccc", 2, L({"1-2", "3-4"})},       // nothing drawn: by position
        {"dddd", 0, L({})},
        {"", 2, L({})},
    };
    for (const auto& c : cases) {
        std::vector<bool> drawn;
        for (const char* k = c.cards; *k; ++k)
            drawn.push_back(*k == 'd');
        EXPECT_EQ(SplitRangeByDrawnCards(drawn, c.parts), c.slices) << c.cards << " in " << c.parts;
    }
}

TEST(SliceRange, RunOfTheSortedCards)
{
    // First and count refer to the sorted cards, copies included: "5,1-3" sorts as 1, 2, 3, 5, so
    // two cards from position 2 are "2-3". A count of 0 means up to the end, and a negative one
    // gives nothing. Starting at 0 uses up one place before the first card, so a count of 2 yields
    // only card 1.
    const struct {
        const char* range;
        int first;
        int count;
        const char* slice;
    } cases[] = {
        {"5,1-3", 2, 2, "2-3"}, {"5,1-3", 3, 0, "3,5"}, {"1-3", 5, 2, ""},   {"1-3", 0, 2, "1"},
        {"{X},1-2", 1, 0, "1-2"}, {"3,1-3", 2, 2, "2-3"},  {"1-3", 2, -1, ""},
        // Negative cards sort by their padded texts: -100000 ("0-100000") first.
        {"1--999990", 2, 3, "-100003--100001"},
        {"0,,5", 1, 1, "0"}, {",0,5", 1, 1, ""}, // "" pads like 0: the range's order decides
    };
    for (const auto& c : cases)
        EXPECT_EQ(SliceRange(S(c.range), c.first, c.count), S(c.slice)) << c.range << " " << c.first;
}

TEST(ShiftRange, MovesEveryCard)
{
    // The range "-1" is kept as it is instead of being moved to 4. Placeholders are dropped, and
    // so is a card whose new number would not fit an int: of the last two cards only 2147483646
    // can move up.
    EXPECT_EQ(ShiftRange(S("1-3,7"), 2), S("3-5,9"));
    EXPECT_EQ(ShiftRange(S("-1"), 5), S("-1"));
    EXPECT_EQ(ShiftRange(S("4-6,{X}"), -3), S("1-3"));
    EXPECT_EQ(ShiftRange(S("2147483646-2147483647"), 1), S("2147483647"));
}

TEST(Masks, PositionsOfOnes)
{
    // The first character stands for card 1. A mask without ones gives "-1", the range in which
    // CardInRange finds no card, because an empty text would mean all cards.
    EXPECT_EQ(MaskToRange(S("0110")), S("2-3"));
    EXPECT_EQ(MaskToRange(S("1101")), S("1-2,4"));
    EXPECT_EQ(MaskToRange(S("000")), S("-1"));
    EXPECT_EQ(MaskToRange(S("")), S("-1"));
    EXPECT_TRUE(MaskIsFull(S("111")));
    // An empty mask has no zero in it and so counts as full, although MaskToRange gives "-1" for
    // it.
    EXPECT_TRUE(MaskIsFull(S("")));
    EXPECT_FALSE(MaskIsFull(S("101")));
}

TEST(RangeTexts, JoinAndSpan)
{
    EXPECT_EQ(JoinWithCommas(L({"1", "a b", "3"})), S("1,a b,3"));
    // The second "-" belongs to the negative end; CardInRange reads this form back, as its "1--3"
    // case shows.
    EXPECT_EQ(RangeText(3, -1), S("3--1"));
}

// Random texts over the range alphabet: every operation ends, and an error
// always comes with the empty result.
TEST(CardRangeFuzz, HostileTextsEndWithoutCrashing)
{
    // Holds every character with a meaning in a range or pattern, and "x" for hexadecimal numbers,
    // so that many texts get past the first checks.
    const QString alphabet = S("0123456789-#,$ab>{}\" x");
    // The fixed seed makes the generator repeat the same sequence in every run.
    std::mt19937 gen(20240611);
    std::uniform_int_distribution<int> len(0, 24);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int n = len(gen);
        for (int i = 0; i < n; ++i)
            text += alphabet[pick(gen)];
        // The results of the calls without an expectation are ignored on purpose: random texts
        // have no known answer, and it is enough that the calls return.
        CardInRange(text, round % 7, 10);
        InExpandedRange(text, 3);
        IsValidRange(text);
        QString error;
        const bool expanded = !ExpandRange(text, round % 2, &error).isEmpty();
        EXPECT_FALSE(expanded && !error.isEmpty()) << qPrintable(text);
        // The same error text is reused, so it has to be emptied before each operation; otherwise
        // an earlier error would be blamed on the next result.
        error.clear();
        const bool placed = RangePosition(text, 3, &error) != 0;
        EXPECT_FALSE(placed && !error.isEmpty()) << qPrintable(text);
        error.clear();
        const bool merged = !MergeRanges(text, S("2"), &error).isEmpty();
        EXPECT_FALSE(merged && !error.isEmpty()) << qPrintable(text);
        RangeCount(text);
        CompactRange(text);
        SliceRange(text, 2, 3);
        ShiftRange(text, -4);
        ResolveRangePattern(text);
    }
}

} // namespace
