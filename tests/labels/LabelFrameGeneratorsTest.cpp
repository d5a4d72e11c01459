// The frame generators through a real validation: a maze carved from a
// grid's edges, a clock with its angle label and a mosaic's page label join
// the deck, each frame once however many label steps run the definitions.
#include "labels/LabelTestSupport.h"

#include "toolkit/TextOps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LabelFrameGenerators, AMazeFromAGridsEdgesDefinesEachFrameOnce)
{
    ScriptRun run;
    run.Validate(QStringLiteral("[cell] = FRAMEBOX(0, 0, 4, 3, 1, 1, N)\n"
                                "[edge] = FRAMEPER(cell*, 0.1)\n"
                                "[maze] = FRAMEMAZE(edge*, 4, 3, 1, 1, SME)\n"
                                "RECTANGLE=1,<maze>,#000000"));
    EXPECT_TRUE(run.Messages().isEmpty()) << run.Messages().join(u'\n').toStdString();
    const QStringList names = run.Deck.Run.GetFrameNames();
    EXPECT_EQ(names.count(QStringLiteral("<EDGE>")), 3 * 9 + 4);
    EXPECT_EQ(names.count(QStringLiteral("<MAZESTART>")), 1);
    EXPECT_EQ(names.count(QStringLiteral("<MAZEEND>")), 1);
    EXPECT_EQ(names.count(QStringLiteral("<MAZEMAP>")), 12);
    // Inner sides less those opened, plus the border.
    EXPECT_EQ(names.count(QStringLiteral("<MAZE>")), 9 + 8 - 11 + 14);
}

// After a reference to several frames every later step runs the
// definitions again: the maze must come out the same each time, or frames of
// an earlier carving would stay beside the later ones.
TEST(LabelFrameGenerators, LaterStepsCarveTheSameMaze)
{
    for (int depth : {2, 4}) {
        ScriptRun run;
        run.Settings.Main.FrameInception = depth;
        run.Validate(QStringLiteral("[cell] = FRAMEBOX(0, 0, 6, 5, 1, 1)\n"
                                    "TEXT=1,x,<cell>\n"
                                    "[edge] = FRAMEPER(cell, 0.1)\n"
                                    "[maze] = FRAMEMAZE(edge, 6, 5, 0, 0, SM)"));
        EXPECT_TRUE(run.Messages().isEmpty()) << run.Messages().join(u'\n').toStdString();
        const QStringList names = run.Deck.Run.GetFrameNames();
        EXPECT_EQ(names.count(QStringLiteral("<MAZESTART>")), 1) << depth;
        EXPECT_EQ(names.count(QStringLiteral("<MAZEEND>")), 1) << depth;
        EXPECT_EQ(names.count(QStringLiteral("<MAZEMAP>")), 30) << depth;
        EXPECT_EQ(names.count(QStringLiteral("<MAZE>")), 5 * 5 + 6 * 4 - 29 + 22) << depth;
        // The solution is one chain of neighbouring cells.
        const QStringList solution = run.Deck.Run.EvalFrameRef(QStringLiteral("mazesolution"));
        ASSERT_GE(solution.size(), 2) << depth;
        for (qsizetype i = 0; i + 1 < solution.size(); ++i) {
            const auto a = ParseFloatRect(solution[i]);
            const auto b = ParseFloatRect(solution[i + 1]);
            EXPECT_NEAR(std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]), 1.0, 1e-9) << depth;
        }
    }
}

TEST(LabelFrameGenerators, CompanionLabelsJoinTheDeck)
{
    ScriptRun run;
    run.Validate(QStringLiteral("[hour] = FRAMECLOCK(0, 0, 4, 4, 1, 1, 4)\n"
                                "[bar] = FRAMEBAR(0, 0, 0, 4, 1, 1, 3)\n"
                                "TEXT=1,x,<hour1>"));
    EXPECT_TRUE(run.Messages().isEmpty()) << run.Messages().join(u'\n').toStdString();
    EXPECT_EQ(run.Label(QStringLiteral("[HOUR_ANG]")), QStringLiteral("90|180|270|360"));
    EXPECT_EQ(run.Label(QStringLiteral("[BAR_ANG]")), QStringLiteral("90"));
    EXPECT_EQ(run.Lines()[2], QStringLiteral("TEXT=1,x,3.5,1.5,1,1"));
}

} // namespace
