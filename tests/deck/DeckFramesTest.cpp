// The deck's frame operations over its frame list and expansion table, and
// the label pass's frame definitions, moved frames and maze frames.
#include "deck/DeckTestSupport.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "labels/InlineFunctions.h"
#include "labels/LabelPass.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "support/ScriptKey.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a deck with four frames: hex1 to hex3, 1 by 1 at x = 1, 2 and 3 with y = 0, and
// box at 1,1 with size 6 by 9 in the group grp. The wildcard hex* therefore stands for three
// frames in a known order.
class DeckFrames : public ::testing::Test {
protected:
    DeckFrames()
    {
        for (int i = 1; i <= 3; ++i)
            deck.Run.AddFrame(QStringLiteral("hex%1").arg(i), QString::number(i), QStringLiteral("0"),
                          QStringLiteral("1"), QStringLiteral("1"), true, QString());
        deck.Run.AddFrame(QStringLiteral("box"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("6"),
                      QStringLiteral("9"), true, QStringLiteral("grp"));
    }

    TDeck deck;
    TDMBase settings;
    THeadlessHost host{nullptr};
    TLog log;
    // Built from the three members above it, so it has to stay declared after them: members are
    // constructed in the order of their declaration.
    TEngine engine{log, host, settings};
};

TEST_F(DeckFrames, ListOperationsForward)
{
    // Names are listed in capitals and in angle brackets, in the order of definition.
    EXPECT_EQ(deck.Run.GetFrameNames(), QStringList({"<HEX1>", "<HEX2>", "<HEX3>", "<BOX>"}));
    EXPECT_EQ(deck.Run.GetFrameCoordList().last(), QStringLiteral("1,1,6,9"));
    EXPECT_EQ(deck.Run.GetFrameGroup(QStringLiteral("box")), QStringLiteral("grp"));
    // Blanks in the coordinates do not matter, and the second search finds them inside a longer
    // text.
    EXPECT_EQ(deck.Run.FindFrameByCoords(QStringLiteral("2, 0, 1, 1")), QStringLiteral("HEX2"));
    EXPECT_EQ(deck.Run.FindFrameContainingCoords(QStringLiteral("x 3,0,1,1 y")), QStringLiteral("HEX3"));
    EXPECT_EQ(deck.Run.CountFrameList(QStringLiteral("hex*")), 3);
    // The part after the comma does not change the number of frames counted.
    EXPECT_EQ(deck.Run.CountFrameRef(QStringLiteral("hex*, PCC")), 3);
    EXPECT_EQ(deck.Run.EvalFrameRef(QStringLiteral("hex2")), QStringList({"2,0,1,1"}));
    // Both calls ignore case. The renamed frame keeps its place in the list.
    deck.Run.RenameFrames(QStringLiteral("hex3"), QStringLiteral("last"));
    deck.Run.DeleteFrames(QStringLiteral("HEX1"));
    EXPECT_EQ(deck.Run.GetFrameNames(), QStringList({"<HEX2>", "<LAST>", "<BOX>"}));
}

TEST_F(DeckFrames, CoordinatesOnRequestAndTheirFallbacks)
{
    // Positions count from 1, so 2 is hex2.
    EXPECT_EQ(deck.Run.GetFrameCoords(2, QStringLiteral("hex*"), false), QStringLiteral("2,0,1,1"));
    // With the last argument true, a position past the end starts again: 5 of 3 frames is the
    // second one.
    EXPECT_EQ(deck.Run.GetFrameCoords(5, QStringLiteral("hex*"), true), QStringLiteral("2,0,1,1"));
    // Without it the result is a place off the card, not an empty text, so the line still has its
    // four numbers.
    EXPECT_EQ(deck.Run.GetFrameCoords(5, QStringLiteral("hex*"), false), QStringLiteral("-10,-10,-10,-10"));
    // The fallback has as many numbers as the requested form needs: two for PTL here and six for
    // HTL below.
    EXPECT_EQ(deck.Run.GetFrameCoords(1, QStringLiteral("none, PTL"), false), QStringLiteral("-10,-10"));
    EXPECT_EQ(deck.Run.GetFrameCoords(1, QStringLiteral("none, HTL"), false),
              QStringLiteral("-10,-10,-10,-10,-10,-10"));
}

TEST_F(DeckFrames, AReferenceToSeveralFramesLeavesAMarkerAndRows)
{
    // The marker holds the coordinates of the first frame, set apart by extra blanks. The other
    // two frames become rows of the expansion table, so three frames give a count of 2 and row 1
    // is hex3.
    const QString marker = deck.Run.ResolveFrameRef(QStringLiteral("hex*"));
    EXPECT_EQ(marker, QStringLiteral("1  ,  0  ,  1  ,  1"));
    ASSERT_EQ(deck.Run.FrameExpansion.Count(), 2);
    EXPECT_EQ(deck.Run.FrameExpansion.Rows()[1].Coords, QStringLiteral("3,0,1,1"));
    // The micro sign becomes the name of the frame that the marker stands for, while the marker
    // itself stays in the line.
    EXPECT_EQ(deck.Run.ReplaceFrameNameChar(QString::fromUtf16(u"TEXT=1,\u00B5,") + marker),
              QStringLiteral("TEXT=1,HEX1,") + marker);
    // The next marker differs, so lines keep theirs apart.
    EXPECT_NE(deck.Run.ResolveFrameRef(QStringLiteral("hex*")), marker);

    // A name that is not defined stays in the line as it is and raises no error.
    const TFrameLineResult line = deck.Run.ResolveFrameReferences(QStringLiteral("RECTANGLE=1,<box>,<nothing>"));
    EXPECT_EQ(line.Line, QStringLiteral("RECTANGLE=1,1,1,6,9,<nothing>"));
    EXPECT_EQ(line.Error, QString());
}

TEST_F(DeckFrames, TagsAndTheReset)
{
    // Tags are found whatever the case of the name, so the second call replaces the first tag.
    deck.Run.SetFrameTag(QStringLiteral("box"), QStringLiteral("red"));
    deck.Run.SetFrameTag(QStringLiteral("BOX"), QStringLiteral("blue"));
    EXPECT_EQ(deck.Run.GetFrameTag(QStringLiteral("Box")), QStringLiteral("blue"));
    EXPECT_EQ(deck.Run.GetFrameTag(QStringLiteral("hex1")), QString());
    deck.Run.ResolveFrameRef(QStringLiteral("hex*"));
    deck.Run.ResetFrames();
    EXPECT_TRUE(deck.Run.Frames.IsEmpty());
    EXPECT_TRUE(deck.Run.FrameExpansion.IsEmpty());
    // The rows are gone, but the counter still stands at 2 after the one marker given out above.
    EXPECT_EQ(deck.Run.FrameExpansion.MarkerCounter(), 2);
    EXPECT_EQ(deck.Run.GetFrameTag(QStringLiteral("box")), QString());
}

TEST_F(DeckFrames, EngineDefinitionsMovesAndMazes)
{
    TScriptRecords records(deck, TestKey());
    TLineContext line{deck.Run, log, QStringLiteral("4"), records};
    // The fifth item is no coordinate but the tag of the frame, and the blanks are removed from
    // the other four.
    DefineLabelFrame(line, QStringLiteral("<card>"), QStringLiteral("0, 0, 6, 9, top"), true, QString());
    EXPECT_EQ(deck.Run.EvalFrameRef(QStringLiteral("card")), QStringList({"0,0,6,9"}));
    EXPECT_EQ(deck.Run.GetFrameTag(QStringLiteral("card")), QStringLiteral("top"));
    EXPECT_TRUE(line.Ok);
    // Two wrong definitions, one with a name without brackets and one with six items. Each logs
    // the same message, led by the "4" of the context.
    DefineLabelFrame(line, QStringLiteral("card"), QStringLiteral("0, 0, 6, 9"), true, QString());
    DefineLabelFrame(line, QStringLiteral("<card>"), QStringLiteral("0, 0, 6, 9, 1, 2"), true, QString());
    EXPECT_FALSE(line.Ok);
    EXPECT_EQ(log.History(),
              QStringList(2, QStringLiteral(
                                 "4: Invalid frame definition, syntax: <name> = position x, position y, width, height")));

    // A new context, because Ok is already false in the one above.
    TLineContext move{deck.Run, log, QStringLiteral("5"), records};
    // The position moves by 1 and 0. With "S" the last two numbers change the size: 4+1 and 6-1
    // give 5 and 5.
    EXPECT_EQ(TransformLabelFrame(move, QStringLiteral("1, 2, 4, 6"), QStringLiteral("1"), QStringLiteral("0"),
                                    QStringLiteral("S"), QStringLiteral("1"), QStringLiteral("-1"), 0),
              QStringLiteral("2,2,5,5"));
    // Three coordinates are too few: the result is empty and Ok turns false.
    EXPECT_EQ(TransformLabelFrame(move, QStringLiteral("1, 2, 4"), QStringLiteral("0"), QStringLiteral("0"),
                                    QString(), QStringLiteral("0"), QStringLiteral("0"), 0),
              QString());
    EXPECT_FALSE(move.Ok);

    // A maze of 1 x 1: its top wall, left and right walls, bottom wall.
    const QStringList walls{"0,0,2,0.1", "0,0,0.1,2", "1.9,0,0.1,2", "0,1.9,2,0.1"};
    TLineContext maze{deck.Run, log, QStringLiteral("6"), records};
    // The cell is the room between its walls: it starts at 0.1 and is 1.9-0.1 = 1.8 wide and high.
    DefineMazeCellFrame(maze, walls, 1, 1, 1, 1, QStringLiteral("<cell>"), true, QString());
    DefineMazeWallFrame(maze, walls, 1, 1, 1, 1, 2, QStringLiteral("<wall>"), true, QString());
    // Cell 2,1 lies outside a maze of 1 by 1. No frame is defined, and this is no error, as the
    // last check shows.
    DefineMazeCellFrame(maze, walls, 1, 1, 2, 1, QStringLiteral("<none>"), true, QString());
    EXPECT_EQ(deck.Run.EvalFrameRef(QStringLiteral("cell")), QStringList({"0.1,0.1,1.8,1.8"}));
    EXPECT_EQ(deck.Run.EvalFrameRef(QStringLiteral("wall")), QStringList({"1.9,0,0.1,2"}));
    EXPECT_EQ(deck.Run.CountFrameList(QStringLiteral("none")), 0);
    EXPECT_TRUE(maze.Ok);
}

} // namespace
