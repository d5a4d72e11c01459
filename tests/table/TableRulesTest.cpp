// Frames on the table and the rules of the objects bound to them: the
// nearest frame, the MAX1 rules, the tag test of neighbours, placement
// frames, counter rules, and token maps written and read back.
#include "TableTestSupport.h"

#include "toolkit/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Three frames in a row at the top of a 1000 x 1000 client area: their
// centres (50, 50), (250, 50) and (450, 50); "b" two more below.
const char* const kFrames = "<s1>=0%,0%,10%,10%\n<s2>=20%,0%,10%,10%\n<s3>=40%,0%,10%,10%\n"
                            "<b1>=0%,50%,10%,10%\n<b2>=20%,50%,10%,10%\n";
const QPointF kS1(50, 50);
const QPointF kS2(250, 50);
const QPointF kS3(450, 50);

class TableRules : public TableRun {
protected:
    TableRules() { SetClientArea(1000, 1000); }

    // Tokens bound to the s frames with the rules, one centred at each place.
    void PlaceTokens(const QString& rules, std::initializer_list<QPointF> places)
    {
        QString script = QStringLiteral("CARDS=1\n") + QString::fromLatin1(kFrames);
        for (const QPointF& place : places)
            script += QStringLiteral("TOKEN=t,40,40,,,1,%1,%2,,,s*,\"%3\"\n").arg(place.x()).arg(place.y()).arg(rules);
        Play(script);
    }

    // Drags the object so that its centre comes to point, and lets go.
    void DragTo(const TTableObject* object, QPointF point, TTableKeys keys = {})
    {
        Table().MouseDown(IndexOf(object), false, keys);
        QRectF r = Table().Object(Table().Selected()).Location;
        r.moveCenter(point);
        Table().DragSelection(r, keys);
        Table().MouseUp(point, keys);
    }

    // The k-th token (the table holds a deck of every card before them).
    const TTableObject* Token(int k) { return Tokens()[size_t(k)]; }
    QPointF At(int k) { return Token(k)->Center(); }
};

TEST_F(TableRules, FrameCentresOnTheCanvas)
{
    PlaceTokens(QString(), {});
    for (const auto& [name, center] : {std::pair{"s1", kS1}, {"s2", kS2}, {"s3", kS3}})
        EXPECT_EQ(Table().FrameCenter(deck.Run.EvalFrameRef(QString::fromLatin1(name))[0], 0), center) << name;
    EXPECT_EQ(Table().FrameCenter(QStringLiteral("1,2,3"), 0), QPointF(-1, -1));
    EXPECT_EQ(Table().FrameCenter(QStringLiteral("0,0,1,1"), 7), QPointF(-1, -1)) << "no object shows card 7";
}

TEST_F(TableRules, ADroppedTokenSnapsToTheNearerFrame)
{
    PlaceTokens(QString(), {kS1});
    EXPECT_EQ(At(0), kS1);
    DragTo(Token(0), QPointF(170, 60));
    EXPECT_EQ(At(0), kS2) << "80 pixels from s2, 120 from s1";
    DragTo(Token(0), QPointF(900, 900));
    EXPECT_EQ(At(0), kS3);
    EXPECT_EQ(Table().TokenFrameNames(), QStringList{"s*"});
}

// Each rule on a drop onto an occupied frame.
TEST_F(TableRules, RulesOfAnOccupiedFrame)
{
    struct Case {
        const char* Rules;
        std::initializer_list<QPointF> Tokens; // the last one is dropped onto the first one's frame
        std::vector<QPointF> After;            // every token's centre afterwards
        int Remaining;
    };
    const Case cases[] = {
        // Refused: back where the drag started.
        {"MAX1->BLOCK", {kS1, kS2}, {kS1, kS2}, 2},
        // The occupant pushed to the next frame, from the last to the first.
        {"MAX1->PUSHF", {kS3, kS2}, {kS1, kS3}, 2},
        {"MAX1->PUSHB", {kS1, kS3}, {kS3, kS1}, 2},
        // Pushed on: the occupant of the next frame moves first.
        {"MAX1->PUSHF", {kS1, kS2, kS3}, {kS2, kS3, kS1}, 3},
        // The next free frame.
        {"MAX1->JUMPF", {kS1, kS2, QPointF(900, 900)}, {kS1, kS2, kS3}, 3},
        {"MAX1->JUMPB", {kS2, kS3, QPointF(900, 900)}, {kS2, kS3, kS1}, 3},
        // The occupant goes to the least occupied frame of the b frames.
        {"MAX1->FRAMEb*", {kS1, kS2}, {QPointF(50, 550), kS1}, 2},
        // The occupant is deleted.
        {"MAX1->DELET", {kS1, kS3}, {kS1}, 1},
    };
    for (const Case& c : cases) {
        PlaceTokens(QString::fromLatin1(c.Rules), c.Tokens);
        DragTo(Token(int(c.Tokens.size()) - 1), *c.Tokens.begin());
        ASSERT_EQ(int(Tokens().size()), c.Remaining) << c.Rules;
        for (int i = 0; i < c.Remaining; ++i)
            EXPECT_EQ(At(i), c.After[size_t(i)]) << c.Rules << " token " << i;
    }
    // Rules that are not whole words are refused on their lines: no token
    // of them lies on the table.
    PlaceTokens(QStringLiteral("MAX1->BLOCKED!MAX1->PUSH"), {kS1, kS2});
    EXPECT_TRUE(Tokens().empty());
    EXPECT_TRUE(log.History().contains(QStringLiteral("7: Unknown table rule <MAX1->BLOCKED>")))
        << log.History().join(QLatin1Char('\n')).toStdString();
}

TEST_F(TableRules, AJumpWithEveryFrameOccupiedEndsWithItsMessage)
{
    PlaceTokens(QStringLiteral("MAX1->JUMPF"), {kS1, kS2, kS3, QPointF(600, 600)});
    const QPointF start = At(3);
    ASSERT_NE(start, kS1) << "no frame is free for the fourth token";
    DragTo(Token(3), kS2);
    EXPECT_EQ(At(3), start) << "back where the drag started";
    EXPECT_EQ(Table().Status(), "Every frame of <s*> is occupied");
    EXPECT_EQ(At(0), kS1);
    EXPECT_EQ(At(1), kS2);
    EXPECT_EQ(At(2), kS3);
}

// Tiles whose edges must match their neighbour in the next frame: the
// moving tile's edge tag chosen by its rotation against the neighbour's
// chosen by the neighbour's rotation.
TEST_F(TableRules, TagTestWithTheNeighbour)
{
    Play(QStringLiteral("CARDS=2\nCARDSIZE=2.54,3.81\nDPI=20\n") + QString::fromLatin1(kFrames)
         + QStringLiteral("TAG=1,e,1\nTAG=1,s,5\nTAG=2,w,1\n"
                          "DECK=1-2,t,#FF0000,40,N,,800,800,,s*,\"TAGFRA->EQUE/S/W/N>W/N/E/S+1\"\n"
                          "DRAW=t,,2,U\n"));
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    const TTableObject* one = cards[0];
    const TTableObject* two = cards[1];
    ASSERT_EQ(one->CardNumber, 1);
    DragTo(two, kS2);
    EXPECT_EQ(two->Center(), kS2);
    DragTo(one, kS1);
    EXPECT_EQ(one->Center(), kS1) << "east 1 against west 1";
    DragTo(one, kS3);
    EXPECT_EQ(one->Center(), kS3) << "no neighbour in the first frame";
    Table().MouseDown(IndexOf(one), true, {});
    Table().MouseUp(one->Center(), {});
    EXPECT_EQ(one->Rotation, 1);
    DragTo(one, kS1);
    EXPECT_EQ(one->Center(), kS3) << "turned, its south edge (5) meets west 1: refused";
}

TEST_F(TableRules, PlacementFramesAndCounterRules)
{
    Play(QStringLiteral("CARDS=4\nCARDSIZE=2.54,3.81\nDPI=20\n") + QString::fromLatin1(kFrames)
         + QStringLiteral("DECK=1-4,d,#FF0000,40,N,,800,800,,,\"DRAW->FRAMEb*!DBCLDCK->CNA>{A+1}\"\n"
                          "TOKEN={A},40,40,,\n"));
    ASSERT_EQ(Tokens().size(), 1u);
    EXPECT_EQ(Tokens()[0]->ShownText, "0") << "a reset sets the counters to 0";
    Table().Options().CardsPerDoubleClick = 3;
    Table().MouseDown(IndexOf(Decks()[0]), false, {});
    Table().MouseUp(QPointF(800, 800), {});
    Table().DoubleClick();
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 3u);
    // The least occupied of the b frames, the first of equals.
    EXPECT_EQ(cards[0]->Center(), QPointF(50, 550));
    EXPECT_EQ(cards[1]->Center(), QPointF(250, 550));
    EXPECT_EQ(cards[2]->Center(), QPointF(50, 550));
    EXPECT_EQ(Tokens()[0]->ShownText, "3") << "one step of the counter after each card";
}

// Maps written for the frame lists the tokens use, and a TOKEN line that
// reads them back lays the same pictures, turned alike, in the same frames.
TEST_F(TableRules, ATokenMapWrittenAndReadBack)
{
    QStringList pictures;
    for (int n = 1; n <= 12; ++n)
        pictures.append(QStringLiteral("p%1.png").arg(n));
    const QString sequence = pictures.join(QLatin1Char('|'));
    Play(QStringLiteral("CARDS=1\n") + QString::fromLatin1(kFrames)
         + QStringLiteral("TOKEN=1,30,30,,,1,,,%1,,s*,,,,0102\n").arg(sequence));
    ASSERT_EQ(Tokens().size(), 2u);
    DragTo(Token(1), kS3);
    Table().Select(IndexOf(Token(0)));
    Table().Wheel(1, {});
    Table().Wheel(1, {});
    Table().Rotate(IndexOf(Token(0)));
    EXPECT_EQ(Table().SaveTokenMap(false), "Map saved: s.txt");
    QString map;
    QString rotations;
    ASSERT_TRUE(ReadTextFile(FilePath(QStringLiteral("s.txt")), map));
    ASSERT_TRUE(ReadTextFile(FilePath(QStringLiteral("s_rotation.txt")), rotations));
    EXPECT_EQ(map, "030002") << "padded to the chunks the map is read in";
    EXPECT_EQ(rotations, "100");
    EXPECT_EQ(Table().SaveTokenMap(true), "Map added: s1.txt");
    EXPECT_TRUE(QFileInfo::exists(FilePath(QStringLiteral("s1_rotation.txt"))));

    Play(QStringLiteral("CARDS=1\n") + QString::fromLatin1(kFrames)
         + QStringLiteral("[map]=FILEREAD(s.txt)\n[turns]=FILEREAD(s_rotation.txt)\n"
                          "TOKEN=1,30,30,,,1,,,%1,,s*,,,,[map],[turns]\n")
               .arg(sequence));
    const auto tokens = Tokens();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0]->Center(), kS1);
    EXPECT_EQ(tokens[0]->Value, 3);
    EXPECT_EQ(tokens[0]->Rotation, 1);
    EXPECT_EQ(tokens[1]->Center(), kS3);
    EXPECT_EQ(tokens[1]->Value, 2);
}

TEST_F(TableRules, MapFileNamesStayInTheScriptsFolder)
{
    Play(QStringLiteral("CARDS=1\nTOKEN=1,30,30,,,1,,,a|b,,x/../y*\n"));
    ASSERT_EQ(Table().TokenFrameNames(), QStringList{"x/../y*"});
    EXPECT_EQ(Table().SaveTokenMap(false), "Map saved: x___y.txt (frames <x/../y*>)");
    EXPECT_TRUE(QFileInfo::exists(FilePath(QStringLiteral("x___y.txt"))));
    EXPECT_FALSE(QFileInfo::exists(FilePath(QStringLiteral("../y.txt"))));
}

} // namespace
