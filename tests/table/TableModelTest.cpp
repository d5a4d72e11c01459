#include "table/TTableModel.h"

#include "toolkit/TRandom.h"

#include <gtest/gtest.h>

namespace {

TTableDeckEntry Deck(const QString& name, const QString& range, bool shuffled)
{
    TTableDeckEntry entry;
    entry.Name = name;
    entry.Range = range;
    entry.Shuffled = shuffled;
    return entry;
}

TTableDrawEntry Draw(const QString& from, const QString& to, int number, bool faceUp = false)
{
    TTableDrawEntry entry;
    entry.DeckName = from;
    entry.NewDeckName = to;
    entry.Number = number;
    entry.FaceUp = faceUp;
    return entry;
}

TEST(TableModel, PilesKeepTheirRangesOrderUnlessShuffled)
{
    TDeckTableEntries entries;
    entries.Decks = {Deck("a", "5-3,9", false), Deck("b", "", false)};
    TTableModel model;
    model.TakeEntries(entries, 4);
    TRandom random(1);
    model.Reset(random);
    ASSERT_EQ(model.Piles().size(), 2u);
    EXPECT_EQ(model.Piles()[0].Cards, (std::vector<int>{5, 4, 3, 9}));
    EXPECT_EQ(model.Piles()[1].Cards, (std::vector<int>{1, 2, 3, 4})) << "an empty range: every card";
}

TEST(TableModel, WithoutDecksOnePileOfEveryCardShuffled)
{
    TTableModel model;
    model.TakeEntries({}, 5);
    TRandom random(3);
    model.Reset(random);
    ASSERT_EQ(model.Piles().size(), 1u);
    std::vector<int> cards = model.Piles()[0].Cards;
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<int>{1, 2, 3, 4, 5}));
    model.TakeEntries({}, 0);
    model.Reset(random);
    EXPECT_TRUE(model.Piles().empty()) << "no cards, no pile";
}

TEST(TableModel, DrawsTakeTheTopCardsWhileThereAreAny)
{
    TDeckTableEntries entries;
    entries.Decks = {Deck("Deck", "1-4", false)};
    // More than there is, a deck named in another case, a deck that is not
    // on the table, a number below 1.
    entries.Draws = {Draw("deck", "hand", 3), Draw("DECK", "", 5, true), Draw("none", "", 1), Draw("hand", "", 0)};
    TTableModel model;
    model.TakeEntries(entries, 4);
    TRandom random(1);
    model.Reset(random);
    ASSERT_EQ(model.Piles().size(), 2u);
    EXPECT_EQ(model.Piles()[1].Cards, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(model.Piles()[1].FaceUp);
    ASSERT_EQ(model.TableCards().size(), 1u);
    EXPECT_EQ(model.TableCards()[0].Card, 4);
    EXPECT_TRUE(model.TableCards()[0].FaceUp);
    EXPECT_TRUE(model.Piles()[0].Cards.empty());
    EXPECT_TRUE(model.DrawCards(0, 1, true).empty());
}

TEST(TableModel, TokensTurnInTheirStepsAndKeepTheirPlace)
{
    TDeckTableEntries entries;
    entries.Tokens.resize(2);
    entries.Tokens[0].Number = 2;
    entries.Tokens[1].SixtyDegreeSteps = true;
    TTableModel model;
    model.TakeEntries(entries, 0);
    TRandom random(1);
    model.Reset(random);
    ASSERT_EQ(model.PlacedTokens().size(), 3u);
    for (int k = 0; k < 4; ++k)
        model.StepTokenRotation(0);
    for (int k = 0; k < 5; ++k)
        model.StepTokenRotation(2);
    EXPECT_EQ(model.PlacedTokens()[0].Rotation, 0);
    EXPECT_EQ(model.PlacedTokens()[2].Rotation, 5);
    model.MoveToken(1, QPointF(10, 20));
    EXPECT_EQ(model.PlacedTokens()[1].Place, QPointF(10, 20));
    EXPECT_FALSE(model.PlacedTokens()[0].Place);
}

TEST(TableModel, TableLinesSetTheOptionsInOrderAndKeepWhatTheyDoNotSay)
{
    TTableModel model;
    model.Options().DrawPosition = kDrawLeft;
    TDeckTableEntries entries;
    TTableOptions named;
    named.Rotate = true;
    named.DrawPosition = kDrawPositionKept;
    entries.Settings = {{3, named}, {std::nullopt, std::nullopt}};
    model.TakeEntries(entries, 0);
    EXPECT_EQ(model.Options().CardsPerDoubleClick, 3);
    EXPECT_TRUE(model.Options().Rotate);
    EXPECT_EQ(model.Options().DrawPosition, kDrawLeft);
    model.TakeEntries({}, 0);
    EXPECT_TRUE(model.Options().Rotate) << "the options are the table's: no TABLE line leaves them";
}

} // namespace
