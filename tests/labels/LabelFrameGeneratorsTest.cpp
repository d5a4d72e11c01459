// The frame generators through a real validation: a maze carved from a
// grid's edges, a clock with its angle label and a mosaic's page label join
// the deck, each frame once however many label steps run the definitions.
#include "labels/LabelTestSupport.h"

#include <gtest/gtest.h>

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
