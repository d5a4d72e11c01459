// Frames through the validation: the lines a FRAME ... ENDFRAME block
// becomes, the frames they make, the blocks that are not closed or not
// opened; and a frame function whose value is too long for its label.
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"

#include <gtest/gtest.h>

namespace {

struct BlockRun {
    TDMBase Settings;
    THeadlessHost Host{nullptr};
    TLog Log;
    TDeck Deck;
    bool Valid = false;

    explicit BlockRun(const QString& script)
    {
        TEngine engine(Log, Host, Settings);
        Valid = engine.Validate(Deck, script);
    }
};

const char* const kExample = "FRAME\nAAAAAA\nABBBBA\nABBBBA\nABBBBA\nACCCCA\nACCCCA\nAAAAAA\nENDFRAME\n";

TEST(FrameBlocks, TheExampleBecomesThreeFrames)
{
    BlockRun run(QString::fromLatin1(kExample) + QStringLiteral("CARDS=1"));
    EXPECT_TRUE(run.Valid) << run.Log.History().join(u'\n').toStdString();
    EXPECT_EQ(run.Deck.Script().Lines.ToStringList().mid(0, 3),
              QStringList({"<A>=0%,0%,100%,100%", "<B>=16.7%,14.3%,66.7%,42.9%", "<C>=16.7%,57.1%,66.7%,28.6%"}));
    EXPECT_EQ(run.Deck.Run.GetFrameCoordList(),
              QStringList({"0%,0%,100%,100%", "16.7%,14.3%,66.7%,42.9%", "16.7%,57.1%,66.7%,28.6%"}));
    // The lines take the source line of the ENDFRAME.
    EXPECT_EQ(run.Deck.Script().GetSourceLineNumber(0), QStringLiteral("9"));
}

// Every rectangle a block makes reaches the frame list, though the lines
// share the source line of their ENDFRAME: the one-cell frames of the split
// list, and the separate areas of one character. Later label passes give
// them their coordinates again and add none.
TEST(FrameBlocks, EveryRectangleOfABlockBecomesAFrame)
{
    struct Case {
        const char* script;
        const char* counts; // FRAMECOUNT of A, B and C
        int frames;
    };
    const QString example = QString::fromLatin1(kExample).mid(5); // the rows and ENDFRAME
    const Case cases[] = {
        {"FRAME=B\n%1", "1 12 1", 14},
        {"FRAME=b,C\n%1", "1 12 8", 21},
        {"FRAME\nABA\nENDFRAME\n", "2 1 0", 3},
        {"FRAME\nAxA\nxxx\nAxA\nENDFRAME\n", "4 0 0", 5},
        {"FRAMEREC=4\nFRAME\nABA\nENDFRAME\nFRAME=B\nB\nBB\nENDFRAME\n", "2 4 0", 6},
    };
    for (const Case& c : cases) {
        QString script = QString::fromLatin1(c.script);
        script.replace(QStringLiteral("%1"), example);
        script += QStringLiteral("CARDS=1\n[na]=FRAMECOUNT(A)\n[nb]=FRAMECOUNT(B)\n[nc]=FRAMECOUNT(C)\n");
        BlockRun run(script);
        EXPECT_TRUE(run.Valid) << c.script << "\n" << run.Log.History().join(u'\n').toStdString();
        const QStringList counts{run.Deck.Run.GetLabelValue(QStringLiteral("[NA]")),
                                 run.Deck.Run.GetLabelValue(QStringLiteral("[NB]")),
                                 run.Deck.Run.GetLabelValue(QStringLiteral("[NC]"))};
        EXPECT_EQ(counts.join(u' '), QString::fromLatin1(c.counts)) << c.script;
        EXPECT_EQ(run.Deck.Run.Frames.Count(), c.frames) << c.script;
    }
    // The split frames in reading order, each one cell.
    BlockRun split(QStringLiteral("FRAME=B\n") + example + QStringLiteral("CARDS=1"));
    const QStringList coords = split.Deck.Run.GetFrameCoordList();
    ASSERT_EQ(coords.size(), 14);
    EXPECT_EQ(coords[1], QStringLiteral("16.7%,14.3%,16.7%,14.3%"));
    EXPECT_EQ(coords[2], QStringLiteral("33.3%,14.3%,16.7%,14.3%"));
    EXPECT_EQ(coords[12], QStringLiteral("66.7%,42.9%,16.7%,14.3%"));
}

TEST(FrameBlocks, BlocksNotClosedOrNotOpenedEndTheValidation)
{
    struct Case {
        const char* script;
        QStringList messages;
    };
    const Case cases[] = {
        // A block never closed is reported on its FRAME line instead of
        // taking the rest of the script for its picture.
        {"CARDS=1\nFRAME\nAB\nCARDS=2\n[a]=1", {"2: <FRAME> directive without a <ENDFRAME> one"}},
        {"FRAME=a\n", {"1: <FRAME> directive without a <ENDFRAME> one"}},
        {"ENDFRAME\nCARDS=1", {"<ENDFRAME> directive before <FRAME>"}},
        {"FRAME\nAB\nFRAME\nENDFRAME", {"<FRAME> directive without a <ENDFRAME> one"}},
    };
    for (const Case& c : cases) {
        BlockRun run(QString::fromLatin1(c.script));
        EXPECT_FALSE(run.Valid) << c.script;
        const QStringList log = run.Log.History();
        for (const QString& message : c.messages)
            EXPECT_EQ(log.count(message), 1) << c.script << "\n" << log.join(u'\n').toStdString();
        EXPECT_TRUE(run.Deck.Run.Labels.IsEmpty()) << c.script;
        EXPECT_EQ(run.Deck.Run.Frames.Count(), 0) << c.script;
    }
}

// A frame function whose value, repeated, is too long for its label says so
// and ends the validation: the frames it made are not drawn (the later
// label step, which does not run the function again, finds its text short
// enough and went on to build them).
TEST(FrameFunctionLabels, AValueTooLongForItsLabelEndsTheValidation)
{
    BlockRun run(QStringLiteral("CARDS=1\n[g]100000=FRAMEBOX(0,0,50,50,5,5)\nRECTANGLE=1,<G*>,#FF0000\n"));
    EXPECT_FALSE(run.Valid);
    const QStringList log = run.Log.History();
    EXPECT_EQ(log.count(QStringLiteral("2: Label value too long: [G]")), 1) << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Invalid labels, validation aborted"))) << log.join(u'\n').toStdString();
}

} // namespace
