// FOR/NEXT stepping, card pairs and the light build's test.
#include "DeckTestSupport.h"

#include "toolkit/CardRange.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

// The letter must be a capital, since it is turned straight into an index: 'B' gives 1. The
// reference lets a test both preset and read the counter.
int& Counter(TDeck& deck, char letter)
{
    return deck.Run.Counters.IntCounters[size_t(letter - 'A')].Value;
}

TEST(DeckLoopStep, UpwardLoop)
{
    TTestDeck deck;
    // The fields are counter, end value, step and the line to go back to. NextLoopStep returns
    // that last field while the loop runs and its own argument once the loop is over.
    deck.Run.ForStack << QStringLiteral("A|3|1|5");
    Counter(deck, 'A') = 2;
    EXPECT_EQ(deck.Run.NextLoopStep(9), 5);
    EXPECT_EQ(Counter(deck, 'A'), 3);
    EXPECT_EQ(deck.Run.ForStack.size(), 1);
    // 3 + 1 = 4 passes the end value 3, so the entry is removed and the counter stays at 4. The
    // finishing step still counts in LoopCount.
    EXPECT_EQ(deck.Run.NextLoopStep(9), 9);
    EXPECT_EQ(Counter(deck, 'A'), 4);
    EXPECT_TRUE(deck.Run.ForStack.isEmpty());
    EXPECT_EQ(deck.Run.LoopCount, 2);
}

TEST(DeckLoopStep, DownwardLoop)
{
    TTestDeck deck;
    // With a negative step the loop ends below the end value: 1 still runs, 0 does not. The lower
    // case name reaches counter B.
    deck.Run.ForStack << QStringLiteral("b|1|-1|7");
    Counter(deck, 'B') = 2;
    EXPECT_EQ(deck.Run.NextLoopStep(12), 7);
    EXPECT_EQ(Counter(deck, 'B'), 1);
    EXPECT_EQ(deck.Run.NextLoopStep(12), 12);
    EXPECT_EQ(Counter(deck, 'B'), 0);
    EXPECT_TRUE(deck.Run.ForStack.isEmpty());
}

TEST(DeckLoopStep, TheInnermostLoopSteps)
{
    TTestDeck deck;
    // The last entry is the innermost loop. C goes from 5 to 10, which equals its end value and so
    // still runs; the next step removes C alone and leaves A waiting.
    deck.Run.ForStack << QStringLiteral("A|2|1|1") << QStringLiteral("C|10|5|3");
    Counter(deck, 'C') = 5;
    EXPECT_EQ(deck.Run.NextLoopStep(4), 3);
    EXPECT_EQ(Counter(deck, 'C'), 10);
    EXPECT_EQ(deck.Run.NextLoopStep(4), 4);
    EXPECT_EQ(deck.Run.ForStack, QStringList{QStringLiteral("A|2|1|1")});
}

TEST(DeckLoopStep, AMalformedEntryChangesNothing)
{
    // Each entry breaks one rule: an unknown counter, a limit or step that is no integer, too few
    // or too many fields, an empty name, or a digit as name. The entry stays on the stack and the
    // argument comes back, as with an empty stack.
    const char* const entries[] = {"K|3|1|5", "A|x|1|5", "A|3|1", "A|3|1|5|6", "|3|1|5", "A|3|1.5|5", "1|3|1|5"};
    for (const char* entry : entries) {
        TTestDeck deck;
        deck.Run.ForStack << QString::fromLatin1(entry);
        Counter(deck, 'A') = 2;
        EXPECT_EQ(deck.Run.NextLoopStep(9), 9) << entry;
        EXPECT_EQ(deck.Run.ForStack.size(), 1) << entry;
        EXPECT_EQ(Counter(deck, 'A'), 2) << entry;
        EXPECT_EQ(deck.Run.LoopCount, 0) << entry;
    }
    TDeck empty;
    EXPECT_EQ(empty.Run.NextLoopStep(3), 3);
}

TEST(DeckLoopStep, ACounterAtItsLimitDoesNotOverflow)
{
    TTestDeck deck;
    // 2147483640 + 10 is 3 more than an int can hold, so the counter is held at the maximum. That
    // equals the end value, so the end must be judged by the full sum; judged by the held value
    // the loop would never finish.
    deck.Run.ForStack << QStringLiteral("A|2147483647|10|1");
    Counter(deck, 'A') = 2147483640;
    EXPECT_EQ(deck.Run.NextLoopStep(5), 5); // beyond the limit: the loop is done
    EXPECT_EQ(Counter(deck, 'A'), 2147483647);
}

TEST(DeckLoopStep, FindMatchingNext)
{
    TTestDeck deck;
    for (const char* line : {"FOR=A,1,3", "TEXT=1,x", "FOR = B,1,2", "NEXT", "next", " NEXT ", "FOR=C,1,2"})
        deck.EditScript(TestKey()).Lines.Add(QString::fromLatin1(line));
    EXPECT_EQ(deck.Script().FindMatchingNext(0), 5); // passes over the inner pair; only "NEXT" itself counts
    EXPECT_EQ(deck.Script().FindMatchingNext(2), 3);
    EXPECT_EQ(deck.Script().FindMatchingNext(6), 6); // no NEXT after it
}

TEST(DeckPairs, PairRangeItemsTable)
{
    struct Case {
        QStringList a, b, copies;
        const char* left;
        const char* right;
    };
    // Items at the same index are paired. The longer range sets the number of pairs and the
    // shorter one starts over, so 1-3 against 4-5 gives 4,5,4. Each pair is then repeated by its
    // copies: 3 against 6-8 with 2 copies makes six pairs. A missing or unreadable count means 1,
    // a zero drops the item, and a side without cards drops it too.
    const Case cases[] = {
        {{"1-3"}, {"4-5"}, {"1"}, "1,2,3", "4,5,4"},
        {{"1-3"}, {"4-5"}, {"2"}, "1,1,2,2,3,3", "4,4,5,5,4,4"},
        {{"1-2", "3"}, {"5", "6-8"}, {"1", "2"}, "1,2,3,3,3,3,3,3", "5,5,6,6,7,7,8,8"},
        {{"3-1"}, {"4"}, {"x"}, "3,2,1", "4,4,4"},
        {{"1"}, {"2"}, {"0"}, "", ""},
        {{"1-2"}, {""}, {"1"}, "", ""},
        {{"1-2"}, {}, {"1"}, "", ""},
        {{"1-2"}, {"3-4"}, {}, "1,2", "3,4"},
    };
    for (const Case& c : cases) {
        const auto [left, right] = PairRangeItems(c.a, c.b, c.copies);
        EXPECT_EQ(left, QString::fromLatin1(c.left)) << c.a.join('|').toStdString();
        EXPECT_EQ(right, QString::fromLatin1(c.right)) << c.a.join('|').toStdString();
    }
}

TEST(DeckPairs, TheDeckResolvesEachItem)
{
    TTestDeck deck;
    // The offset is added to the cards of both sides, 1 to 11 and 5 to 15, but not to the copies:
    // card 3 still appears 3 * 2 = 6 times as 13.
    deck.Run.RangeOffset = 10;
    const auto [left, right] = deck.Run.PairRanges(QStringLiteral("1-2|3"), QStringLiteral("5|6-8"), QStringLiteral("1|2"));
    EXPECT_EQ(left, QStringLiteral("11,12,13,13,13,13,13,13"));
    EXPECT_EQ(right, QStringLiteral("15,15,16,16,17,17,18,18"));
}

TEST(DeckPairs, RunawayCopiesStop)
{
    // Ten pairs times two billion copies would exhaust memory, so expansion stops at
    // kMaxExpandedCards. Both sides must stop together, or the pairs would no longer line up.
    const auto [left, right] = PairRangeItems({QStringLiteral("1-10")}, {QStringLiteral("1")},
                                              {QStringLiteral("2000000000")});
    EXPECT_EQ(left.count(QLatin1Char(',')) + 1, kMaxExpandedCards);
    EXPECT_EQ(right.count(QLatin1Char(',')), left.count(QLatin1Char(',')));
}

// Replaces the script's lines but leaves PreviousLines alone, so the next UpdateLightBuild sees
// the difference.
void SetLines(TDeck& deck, const QStringList& lines)
{
    deck.EditScript(TestKey()).Lines.Clear();
    for (const QString& line : lines)
        deck.EditScript(TestKey()).Lines.Add(line);
}

TEST(DeckLightBuild, OnlyDeckLevelChangesAllowIt)
{
    SettingsScope settings;
    settings.Module.Main.LightBuild = true;
    const QStringList script = {"CARDS=4", "PAGE=21,29.7,PORTRAIT", "TEXT=1,\"a|b\",0,0,1,1"};
    TTestDeck deck;
    SetLines(deck, script);
    // There are no earlier lines to compare with, so a full build is needed. The call also stores
    // the present lines as the basis for the next comparison.
    deck.UpdateLightBuild(); // the first validation after loading
    EXPECT_FALSE(deck.Script().LightBuild);
    EXPECT_EQ(deck.Script().PreviousLines, script);

    deck.UpdateLightBuild(); // nothing changed
    EXPECT_TRUE(deck.Script().LightBuild);

    // PAGE changes and GAP is new, both deck-level, while the TEXT line stays the same.
    SetLines(deck, {"CARDS=4", "PAGE=29.7,21,LANDSCAPE", "TEXT=1,\"a|b\",0,0,1,1", "GAP=1,1"});
    deck.UpdateLightBuild();
    EXPECT_TRUE(deck.Script().LightBuild);

    // Compared with the lines of the previous call, only the TEXT line differs, and a drawing line
    // forces a full build.
    SetLines(deck, {"CARDS=4", "PAGE=29.7,21,LANDSCAPE", "TEXT=1,\"a|c\",0,0,1,1", "GAP=1,1"});
    deck.UpdateLightBuild();
    EXPECT_FALSE(deck.Script().LightBuild);

    settings.Module.Main.LightBuild = false;
    // The flag is set by hand to show that a switched-off setting clears it rather than leaving it
    // as it was.
    deck.EditScript(TestKey()).LightBuild = true;
    deck.UpdateLightBuild();
    EXPECT_FALSE(deck.Script().LightBuild);

    deck.EditScript(TestKey()).ClearChangeList();
    EXPECT_FALSE(deck.Run.ChangesAreDeckCommandsOnly());
}

// A line holding "|" must not let a drawing line pass for a deck-level one.
TEST(DeckLightBuild, LinesWithBarsStayWhole)
{
    TTestDeck deck;
    // Only the part after the bar differs, yet the whole line counts as one changed PAGE command.
    deck.EditScript(TestKey()).PreviousLines = {"PAGE=21,29.7,PORTRAIT,,#FFFFFF|#000000", "CARDS=2"};
    SetLines(deck, {"PAGE=21,29.7,PORTRAIT,,#FFFFFF|#FF0000", "CARDS=2"});
    EXPECT_TRUE(deck.Run.ChangesAreDeckCommandsOnly());
    deck.EditScript(TestKey()).PreviousLines = {"MARGINS=1|PAGE", "CARDS=2"};
    SetLines(deck, {"RECTANGLE=1,0,0,1,1", "CARDS=2"});
    EXPECT_FALSE(deck.Run.ChangesAreDeckCommandsOnly());
}

} // namespace
