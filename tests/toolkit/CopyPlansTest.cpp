#include "toolkit/CopyPlans.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tables and counters the build keeps for the copy directives of a deck.
struct Plan {
    explicit Plan(int cards) : copy(size_t(cards), -1), turn(size_t(cards), 9) {}
    std::vector<qint32> copy;
    std::vector<quint8> turn;
    QString message = "stale";
    QString positions = "stale";
    int next = 0;
    int counter1 = 0;
    int counter2 = 0;

    void Duplex(const QString& fronts, const QString& backs, int copies, int columns, int rows)
    {
        PlanDuplex(7, fronts, backs, message, counter1, counter2, positions, copy, next, copies, columns, rows);
    }
    void Fold(bool horizontal, bool turnFronts, const QString& fronts, const QString& backs, int columns, int rows)
    {
        PlanFold(horizontal, turnFronts, 7, message, counter1, counter2, positions, turn, copy, next, 1, columns, rows,
                 backs, fronts);
    }
};

TEST(CopyPlans, ParseIntOrReportKeepsTheFirstProblem)
{
    QString message;
    EXPECT_EQ(ParseIntOrReport("12", 3, message), 12);
    EXPECT_EQ(message, "");
    EXPECT_EQ(ParseIntOrReport("$1F", 3, message), 31); // integers read as everywhere in scripts
    EXPECT_EQ(ParseIntOrReport("q1", 3, message), 0);
    EXPECT_EQ(message, "3: integer value is not valid <q1>");
    EXPECT_EQ(ParseIntOrReport("y", 4, message), 0);
    EXPECT_EQ(message, "3: integer value is not valid <q1>");
}

TEST(CopyPlans, CopyCardsCyclesTheSources)
{
    Plan plan(10);
    PlanCopyCards(7, "5-8", "1-2", plan.message, false, plan.turn, plan.copy);
    EXPECT_EQ(plan.message, "");
    EXPECT_EQ(plan.copy, (std::vector<qint32>{-1, -1, -1, -1, 1, 2, 1, 2, -1, -1}));
    EXPECT_EQ(plan.turn, (std::vector<quint8>{9, 9, 9, 9, 0, 0, 0, 0, 9, 9}));
}

TEST(CopyPlans, CopyCardsKeepsWrittenOrderAndFirstPlace)
{
    Plan plan(6);
    // Destinations 6, 5, 4, 5, 1, 2: the second 5 is never used, card 1 at
    // index 4 takes the first source again.
    PlanCopyCards(7, "6-4,5,1#2", "3,1,2,9", plan.message, true, plan.turn, plan.copy);
    EXPECT_EQ(plan.message, "");
    EXPECT_EQ(plan.copy, (std::vector<qint32>{3, 1, -1, 2, 1, 3}));
    EXPECT_EQ(plan.turn, (std::vector<quint8>{1, 1, 9, 1, 1, 1}));
}

TEST(CopyPlans, CopyCardsGuardsEmptyAndBadRanges)
{
    Plan empty(4);
    PlanCopyCards(7, "1-4", "", empty.message, false, empty.turn, empty.copy);
    EXPECT_EQ(empty.copy, (std::vector<qint32>(4, -1))); // no division by an empty source list
    EXPECT_EQ(empty.message, "");

    Plan bad(4);
    PlanCopyCards(7, "1-2,q", "3,y", bad.message, false, bad.turn, bad.copy);
    EXPECT_EQ(bad.message, "7: integer value is not valid <q>");
    EXPECT_EQ(bad.copy, (std::vector<qint32>{3, 0, -1, -1}));

    Plan outside(3);
    PlanCopyCards(7, "2-9", "1", outside.message, false, outside.turn, outside.copy);
    EXPECT_EQ(outside.copy, (std::vector<qint32>{-1, 1, 1}));

    Plan huge(3);
    PlanCopyCards(7, "1-2000000000", "1", huge.message, false, huge.turn, huge.copy);
    EXPECT_EQ(huge.message, "7: Range too large <1-2000000000>");
    EXPECT_EQ(huge.copy, (std::vector<qint32>(3, -1)));
}

TEST(CopyPlans, DuplexMirrorsBacksOnTheNextPage)
{
    Plan plan(14);
    plan.Duplex("1-6", "7", 1, 3, 2);
    EXPECT_EQ(plan.message, "");
    // Fronts at 0-5; backs at 6-11, each row's columns mirrored.
    EXPECT_EQ(plan.copy, (std::vector<qint32>{1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, -1, -1}));
    EXPECT_EQ(plan.next, 12);
    EXPECT_EQ(plan.positions, "1-12");
    EXPECT_EQ(plan.counter1, 0);
}

TEST(CopyPlans, DuplexBackPositionsFollowTheFronts)
{
    Plan plan(12);
    plan.Duplex("1-6", "11-16", 1, 3, 2);
    // Position 8 (row 1, column 3 of page 2) holds the back of position 0.
    EXPECT_EQ(plan.copy, (std::vector<qint32>{1, 2, 3, 4, 5, 6, 13, 12, 11, 16, 15, 14}));

    // A second line goes on where the first stopped.
    Plan two(24);
    two.Duplex("1-3", "4", 1, 3, 2);
    EXPECT_EQ(two.next, 3);
    EXPECT_EQ(two.positions, "1-9");
    two.Duplex("5-7", "8", 1, 3, 2);
    EXPECT_EQ(two.next, 12);
    EXPECT_EQ(two.positions, "4-12");
    EXPECT_EQ(two.copy[3], 5);
    EXPECT_EQ(two.copy[11], 8);
}

TEST(CopyPlans, DuplexCopiesAndMissingBacks)
{
    Plan plan(8);
    plan.Duplex("1-2", "0", 2, 2, 2);
    // Fronts without backs fill positions one after another.
    EXPECT_EQ(plan.copy, (std::vector<qint32>{1, 1, 2, 2, -1, -1, -1, -1}));
    EXPECT_EQ(plan.next, 4);
    EXPECT_EQ(plan.positions, "1-4");

    Plan noBacks(4);
    noBacks.Duplex("1-2", "", 1, 2, 2);
    EXPECT_EQ(noBacks.copy, (std::vector<qint32>{1, 2, -1, -1}));

    Plan noFronts(4);
    noFronts.Duplex("", "3", 1, 2, 2);
    EXPECT_EQ(noFronts.copy, (std::vector<qint32>(4, -1)));
    EXPECT_EQ(noFronts.positions, "");
    EXPECT_EQ(noFronts.next, 0);
}

TEST(CopyPlans, DuplexEndsAtTheTable)
{
    Plan plan(6);
    plan.Duplex("1", "2", 2000000000, 1, 1); // a huge copy count ends quickly
    EXPECT_EQ(plan.copy, (std::vector<qint32>{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(plan.positions, "1-6");
    EXPECT_GE(plan.next, 6);

    Plan none(4);
    none.Duplex("1-4", "5", 1, 0, 2);
    EXPECT_EQ(none.message, "7: DUPLEX needs a page that holds at least one card");
    EXPECT_EQ(none.copy, (std::vector<qint32>(4, -1)));
}

TEST(CopyPlans, FoldHorizontalTurnsTheBacks)
{
    Plan plan(16);
    plan.Fold(true, false, "1-4", "11-14", 2, 4);
    EXPECT_EQ(plan.message, "");
    // Row 1 mirrors to row 4, row 2 to row 3; the lower half is turned.
    EXPECT_EQ(plan.copy, (std::vector<qint32>{1, 2, 3, 4, 13, 14, 11, 12, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(plan.turn, (std::vector<quint8>{9, 9, 9, 9, 1, 1, 1, 1, 9, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(plan.next, 8);
    EXPECT_EQ(plan.positions, "1-8");
}

TEST(CopyPlans, FoldHorizontalWithTurnedFronts)
{
    Plan plan(8);
    plan.Fold(true, true, "1-2", "5", 2, 4);
    EXPECT_EQ(plan.copy, (std::vector<qint32>{1, 2, -1, -1, -1, -1, 5, 5}));
    EXPECT_EQ(plan.turn, (std::vector<quint8>{1, 1, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(plan.next, 2);
    EXPECT_EQ(plan.counter1, 2); // the next line goes on in row 2
    EXPECT_EQ(plan.counter2, 1);
    EXPECT_EQ(plan.positions, "1-8");
}

TEST(CopyPlans, FoldVertical)
{
    Plan plan(12);
    plan.Fold(false, false, "1-4", "9", 4, 2);
    // Column 1 mirrors to column 4, column 2 to 3; nothing is turned.
    EXPECT_EQ(plan.copy, (std::vector<qint32>{1, 2, 9, 9, 3, 4, 9, 9, -1, -1, -1, -1}));
    EXPECT_EQ(plan.turn, (std::vector<quint8>(12, 9)));
    EXPECT_EQ(plan.next, 8);
    EXPECT_EQ(plan.positions, "1-8");
}

TEST(CopyPlans, FoldPairsCycleTheShorterList)
{
    Plan plan(12);
    plan.Fold(false, false, "1-3", "9", 2, 1);
    EXPECT_EQ(plan.copy, (std::vector<qint32>{1, 9, 2, 9, 3, 9, -1, -1, -1, -1, -1, -1}));

    Plan backs(8);
    backs.Fold(false, false, "1", "5-7", 2, 1);
    EXPECT_EQ(backs.copy, (std::vector<qint32>{1, 5, 1, 6, 1, 7, -1, -1}));
}

TEST(CopyPlans, FoldNeedsAnEvenLayout)
{
    Plan rows(8);
    rows.Fold(true, false, "1-3", "4", 2, 3);
    EXPECT_EQ(rows.message, "7: FOLD can only be used with an even number of rows of cards");
    EXPECT_EQ(rows.copy, (std::vector<qint32>(8, -1)));
    EXPECT_EQ(rows.positions, "");

    Plan columns(8);
    columns.Fold(false, false, "1-3", "4", 3, 2);
    EXPECT_EQ(columns.message, "7: FOLD can only be used with an even number of columns of cards");

    // The layout message wins over a number problem of the same line.
    Plan both(8);
    both.Fold(true, false, "q", "4", 2, 3);
    EXPECT_EQ(both.message, "7: FOLD can only be used with an even number of rows of cards");

    Plan number(8);
    number.Fold(true, false, "1,q", "4", 2, 2);
    EXPECT_EQ(number.message, "7: integer value is not valid <q>");
    EXPECT_EQ(number.copy[1], 0);

    Plan empty(4);
    empty.Fold(true, false, "1", "2", 0, 2);
    EXPECT_EQ(empty.message, "7: FOLD needs a page that holds at least one card");
}

TEST(CopyPlans, MessagesAreReplacedByEachCall)
{
    Plan plan(4);
    plan.Fold(true, false, "1", "2", 2, 3);
    EXPECT_FALSE(plan.message.isEmpty());
    plan.Fold(true, false, "1", "2", 2, 2);
    EXPECT_EQ(plan.message, "") << Str(plan.message);
}

} // namespace

// What each card receives once the chains of copies are followed: a card
// that copies a copy gets that copy's source, a loop of copies hands each
// card the one before it on the loop, a chain into a loop ends at the card
// before the one it enters by, and a source outside the deck is none.
TEST(CopyPlans, ResolvedSourcesFollowChainsAndLoops)
{
    const struct {
        const char* Name;
        std::vector<qint32> Table;
        std::vector<qint32> Sources;
    } cases[] = {
        {"no copies", {0, 0, 0}, {0, 0, 0}},
        {"plain copies", {0, 1, 1}, {0, 1, 1}},
        {"a chain", {0, 1, 2, 3}, {0, 1, 1, 1}},
        {"a card copying itself", {1, 0}, {1, 0}},
        {"a swap", {2, 1}, {2, 1}},
        {"a loop of three", {2, 3, 1}, {3, 1, 2}},
        {"a chain into a loop", {2, 3, 2, 1}, {3, 3, 2, 3}},
        {"a source outside the deck", {2, 9}, {2, 0}},
        {"a chain ending outside the deck", {0, 3, 7}, {0, 3, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveCopySources(c.Table), c.Sources) << c.Name;
}

// A long chain resolves in one walk: a million cards, each copying the one
// before, all end at card 1.
TEST(CopyPlans, ALongChainResolvesToItsStart)
{
    std::vector<qint32> table(1000000);
    for (size_t k = 1; k < table.size(); ++k)
        table[k] = qint32(k);
    const std::vector<qint32> sources = ResolveCopySources(table);
    EXPECT_EQ(sources[0], 0);
    EXPECT_EQ(sources[1], 1);
    EXPECT_EQ(sources.back(), 1);
}
