// Playing on the table: drawing by double click, flipping, rolling, the
// discard deck gathered at a point, deck resets, a deck laid out, a chosen
// card taken, stacks that move with a card, and the tag sums of the
// table's quarters.
#include "TableTestSupport.h"

#include <QColor>

#include <algorithm>

namespace {

class TablePlay : public TableRun {
protected:
    TablePlay() { SetClientArea(1000, 1000); }

    void DoubleClickOn(const TTableObject* object, TTableKeys keys = {})
    {
        const int index = IndexOf(object);
        Table().MouseDown(index, false, keys);
        Table().MouseUp(Table().Object(index).Center(), keys);
        Table().DoubleClick();
    }
};

const char* const kCards = "CARDS=10\nCARDSIZE=2.54,3.81\nDPI=20\n";

TEST_F(TablePlay, DoubleClicksDrawWhileTheDeckHasCards)
{
    Play(QString::fromLatin1(kCards) + QStringLiteral("DECK=1-2,a,#FF0000,90,NE,,300,300\nDECK=3-6,b,#FF0000,90,N,,600,300\n"));
    Table().Options().CardsPerDoubleClick = 3;
    DoubleClickOn(Decks()[0]);
    EXPECT_EQ(Cards().size(), 2u) << "three asked, two there";
    EXPECT_EQ(Decks().size(), 1u) << "E: the emptied deck is gone";
    EXPECT_EQ(Decks()[0]->Label, "b");
    // Drawn beside the deck on the right, face up; Shift draws face down.
    EXPECT_EQ(Cards()[0]->Location.left(), 300 + 30 + 20);
    EXPECT_EQ(Cards()[0]->Location.top(), 300 - 45);
    EXPECT_TRUE(Cards()[0]->CardFaceUp);
    Table().Options().CardsPerDoubleClick = 1;
    Table().Options().Rotate = true;
    DoubleClickOn(Decks()[0], {.Shift = true});
    EXPECT_FALSE(Cards().back()->CardFaceUp);
    EXPECT_EQ(Table().Options().DrawPosition, kDrawBottom) << "Rotate moves the position on";
    DoubleClickOn(Decks()[0]);
    EXPECT_EQ(Cards().back()->Location.top(), 345 + 20) << "below the deck";
    EXPECT_EQ(Table().Status(), "b - This deck has 2 cards");
}

TEST_F(TablePlay, FlipRollAndTurn)
{
    Play(QString::fromLatin1(kCards)
         + QStringLiteral("RECTANGLE=1,0,0,3,4,#00FF00,#00FF00\n"
                          "DECK=1,a,#0000FF,90,N,,300,300\nDRAW=a,,1\n"
                          "TOKEN={1D6},40,40,,\nTOKEN=5,40,40,,,1,,,,,,,,LD\n"));
    ASSERT_EQ(Cards().size(), 1u);
    const QPoint middle(20, 40);
    EXPECT_EQ(QColor(Cards()[0]->Picture.pixel(middle)), QColor(0, 0, 255)) << "face down: the deck's colour";
    DoubleClickOn(Cards()[0]);
    EXPECT_EQ(QColor(Cards()[0]->Picture.pixel(middle)), QColor(0, 255, 0));
    DoubleClickOn(Cards()[0]);
    EXPECT_FALSE(Cards()[0]->CardFaceUp);

    // A roll draws from the deck's generator: one seed, the same rolls.
    const auto rolls = [&](quint32 seed) {
        deck.Run.Random.Seed(seed);
        QStringList shown;
        for (int k = 0; k < 8; ++k) {
            DoubleClickOn(Tokens()[0]);
            shown.append(Tokens()[0]->ShownText);
        }
        return shown;
    };
    const QStringList first = rolls(11);
    EXPECT_EQ(rolls(11), first);
    for (const QString& roll : first)
        EXPECT_TRUE(roll.toInt() >= 1 && roll.toInt() <= 6) << roll.toStdString();
    // Locked: no roll, no wheel.
    DoubleClickOn(Tokens()[1]);
    Table().Wheel(1, {});
    EXPECT_EQ(Tokens()[1]->Value, 5);
    DoubleClickOn(Tokens()[0]);
    const int value = Tokens()[0]->Value;
    Table().Wheel(-1, {});
    EXPECT_EQ(Tokens()[0]->Value, value - 1);

    // A right click turns a card a quarter, about its centre.
    const int card = IndexOf(Cards()[0]);
    const QRectF before = Table().Object(card).Location;
    Table().MouseDown(card, true, {});
    Table().MouseUp(before.center(), {});
    EXPECT_EQ(Table().Object(card).Location.size(), before.size().transposed());
    EXPECT_EQ(Table().Object(card).Center(), before.center());
    EXPECT_EQ(Table().Object(card).Picture.size(), Table().Object(card).Picture.size());
}

// Ctrl over a deck of 5 cards and 2 single cards: a shuffled discard deck of 7.
TEST_F(TablePlay, GatheringADiscardDeck)
{
    Play(QString::fromLatin1(kCards)
         + QStringLiteral("DECK=1-5,a,#FF0000,90,N,,300,300\nDECK=6-10,b,#00FF00,90,N,,600,600\nDRAW=b,,2,U\n"));
    ASSERT_EQ(Cards().size(), 2u);
    // Both cards dragged onto deck a; then a drag with Ctrl held, which
    // moves nothing, points at where they lie and gathers them.
    const QPointF spot = Decks()[0]->Center();
    for (int k = 0; k < 2; ++k) {
        const int card = IndexOf(Cards()[size_t(k)]);
        Table().MouseDown(card, false, {});
        QRectF r = Table().Object(card).Location;
        r.moveCenter(spot);
        Table().DragSelection(r, {});
        Table().MouseUp(spot, {});
    }
    const int last = IndexOf(Cards()[1]);
    Table().MouseDown(last, false, {.Ctrl = true});
    Table().DragSelection(Table().Object(last).Location.translated(5, 5), {.Ctrl = true});
    EXPECT_EQ(Table().Object(last).Center(), spot) << "Ctrl: the card stays";
    Table().MouseUp(spot + QPointF(5, 5), {.Ctrl = true});
    EXPECT_EQ(Table().Status(), "Created discard deck with 7 cards");
    EXPECT_TRUE(Cards().empty());
    const auto decks = Decks();
    ASSERT_EQ(decks.size(), 2u);
    const TTableObject* discard = decks[1];
    EXPECT_TRUE(discard->Discard);
    EXPECT_TRUE(discard->Shuffle);
    EXPECT_EQ(discard->DeckId, 3);
    std::vector<int> cards = discard->Stack;
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Table().Description(IndexOf(discard)), "Discard deck - This deck has 7 cards");
    // It shows the colour of the last card gathered, which came from deck b.
    EXPECT_EQ(QColor(discard->Picture.pixel(3, 3)), QColor(0, 255, 0));

    // The cards gathered left deck b's range: a reset leaves them out.
    EXPECT_EQ(decks[0]->RangeOrFormula, "8,9,10");
    Table().Select(IndexOf(decks[0]));
    Table().ResetSelectedDeck();
    EXPECT_EQ(Decks().back()->Label, "b");
    EXPECT_EQ(Decks().back()->Stack, (std::vector<int>{8, 9, 10}));

    Table().GatherDiscard(QPointF(5, 5), {.Alt = true});
    EXPECT_EQ(Table().Status(), "No cards found");
    Table().Select(-1);
    Table().ResetSelectedDeck();
    EXPECT_EQ(Table().Status(), "You must select a deck");
}

TEST_F(TablePlay, GatheringInLayerOrder)
{
    Play(QString::fromLatin1(kCards)
         + QStringLiteral("DECK=1-3,a,#FF0000,90,N,,300,300\nDECK=4-5,b,#FF0000,90,N,,300,300\n"));
    // Shift: from the back-most to the front; Alt: from the front.
    Table().GatherDiscard(QPointF(300, 300), {.Shift = true});
    EXPECT_EQ(Decks()[0]->Stack, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(Decks()[0]->Shuffle);
    Play(QString::fromLatin1(kCards)
         + QStringLiteral("DECK=1-3,a,#FF0000,90,N,,300,300\nDECK=4-5,b,#FF0000,90,N,,300,300\n"));
    Table().GatherDiscard(QPointF(300, 300), {.Alt = true});
    EXPECT_EQ(Decks()[0]->Stack, (std::vector<int>{4, 5, 1, 2, 3}));
}

TEST_F(TablePlay, DisplayDeckTakeACardDuplicateAToken)
{
    Play(QString::fromLatin1(kCards) + QStringLiteral("DECK=1-6,a,#FF0000,300,N,,500,500\nTOKEN=7,40,40,,\n"));
    const int deckIndex = IndexOf(Decks()[0]);
    Table().Select(deckIndex);
    Table().TakeCard(4);
    ASSERT_EQ(Cards().size(), 1u);
    EXPECT_EQ(Cards()[0]->CardNumber, 4);
    EXPECT_EQ(Decks()[0]->Stack, (std::vector<int>{1, 2, 3, 5, 6}));
    EXPECT_EQ(Cards()[0]->Center().y(), Decks()[0]->Center().y()) << "beside the deck, centred";
    EXPECT_EQ(Table().Status(), "a - This deck has 5 cards") << "the count after the card left";

    Table().Select(IndexOf(Decks()[0]));
    Table().DisplayDeck();
    ASSERT_EQ(Cards().size(), 6u);
    // Rows from the top-left without gaps, as wide as the view allows.
    EXPECT_EQ(Cards()[1]->Location.topLeft(), QPointF(0, 0));
    EXPECT_EQ(Cards()[2]->Location.topLeft(), QPointF(200, 0));
    EXPECT_EQ(Cards()[5]->Location.topLeft(), QPointF(800, 0));
    EXPECT_EQ(Decks()[0]->StackCount(), 0);
    EXPECT_EQ(Decks()[0]->Location.topLeft(), QPointF(0, 300)) << "the next free place, on a new row";
    Table().Select(IndexOf(Decks()[0]));
    Table().TakeCard(1);
    EXPECT_EQ(Table().Status(), "This deck is empty");

    Table().Select(IndexOf(Tokens()[0]));
    Table().Rotate(IndexOf(Tokens()[0]));
    Table().DuplicateToken();
    ASSERT_EQ(Tokens().size(), 2u);
    EXPECT_EQ(Tokens()[1]->Location, Tokens()[0]->Location);
    EXPECT_EQ(Tokens()[1]->Value, 7);
    EXPECT_EQ(Tokens()[1]->Rotation, 1);
    EXPECT_EQ(Table().Selected(), IndexOf(Tokens()[1]));
    Table().Select(IndexOf(Decks()[0]));
    Table().DuplicateToken();
    EXPECT_EQ(Table().Status(), "You must select a token");
}

TEST_F(TablePlay, AStackMovesWithTheCardBelowIt)
{
    Play(QString::fromLatin1(kCards) + QStringLiteral("DECK=1-5,a,#FF0000,90,N,,100,100\nDRAW=a,,3,U,500,500\n"));
    Table().Options().MoveStacks = true;
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    // The three lie on one spot; a fourth far away stays.
    Table().Options().CardsPerDoubleClick = 1;
    DoubleClickOn(Decks()[0]);
    const QRectF apart = Cards()[3]->Location;
    const int bottom = IndexOf(Cards()[0]);
    Table().MouseDown(bottom, false, {});
    EXPECT_EQ(Table().StackMembers().size(), 2u);
    QRectF r = Table().Object(bottom).Location;
    Table().DragSelection(r.translated(100, 50), {});
    Table().MouseUp(r.translated(100, 50).center(), {});
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Cards()[size_t(k)]->Center(), QPointF(600, 550)) << k;
    EXPECT_EQ(Cards()[3]->Location, apart);
    // Shift leaves the stack behind.
    Table().MouseDown(bottom, false, {.Shift = true});
    Table().DragSelection(Table().Object(bottom).Location.translated(10, 0), {.Shift = true});
    EXPECT_EQ(Cards()[1]->Center(), QPointF(600, 550));
}

TEST_F(TablePlay, TagSumsOfTheQuarters)
{
    Play(QString::fromLatin1(kCards)
         + QStringLiteral("TAG=1,gold,1\nTAG=2,gold,2\nTAG=3,gold,3\nTAG=1-2,speed,1\nTAGS=speed,=11,fast\n"
                          "DECK=1-10,a,#FF0000,90,N,,500,500\nDRAW=a,,2,U,100,100\nDRAW=a,,1,U,900,900\n"));
    EXPECT_TRUE(Table().TagCorners()[0].isEmpty()) << "without Show tags nothing is shown";
    Table().Options().ShowTags = true;
    const auto corners = Table().TagCorners();
    EXPECT_EQ(corners[0], (QStringList{"GOLD: 3", "SPEED: 2", "fast"}));
    EXPECT_EQ(corners[1], (QStringList{"GOLD: 0", "SPEED: 0"}));
    EXPECT_EQ(corners[2], (QStringList{"GOLD: 3", "SPEED: 0"}));
    EXPECT_EQ(corners[3], (QStringList{"GOLD: 0", "SPEED: 0"}));
}

} // namespace
