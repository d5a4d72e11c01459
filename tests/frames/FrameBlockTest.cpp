// FRAME ... ENDFRAME blocks through the validation: the lines a block
// becomes, and the blocks that are not closed or not opened.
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

} // namespace
