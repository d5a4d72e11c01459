// The visual blocks of a deck as the visual editor's round trip uses them:
// which block the caret picks, its lines read out and written back.
#include "deck/VisualBlocks.h"

#include "support/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

// Blocks (start, end) as validation records them, with the open entry last.
TDeckVisualBlocks Blocks(std::initializer_list<std::pair<int, int>> complete)
{
    TDeckVisualBlocks blocks;
    for (const auto& [start, end] : complete) {
        blocks.AddVisualBlock();
        // The entry just added is the last one, so the count minus one is its index and the
        // setters fill that entry.
        const int n = blocks.VisualBlockCount() - 1;
        blocks.SetVisualStartLine(n, start);
        blocks.SetVisualEndLine(n, end);
        blocks.SetVisualParams(n, QStringLiteral("G, 10, 10"));
    }
    // The open entry gets no lines or parameters. Blocks({}) therefore still holds one entry, at
    // index 0.
    blocks.AddVisualBlock();
    return blocks;
}

TEST(VisualBlocks, TheCaretPicksTheBlockItIsInElseTheNearest)
{
    const TDeckVisualBlocks none = Blocks({});
    EXPECT_EQ(none.FindVisualBlock(5), 0) << "only the open entry";
    // Between the blocks the smaller distance wins: caret 7 is 2 lines past 5 but 4 before 11, so
    // block 0; caret 9 is 4 past and 2 before, so block 1. Caret 8 is 3 from both, and the tie
    // goes to the earlier block.
    const TDeckVisualBlocks two = Blocks({{2, 5}, {11, 14}});
    const struct {
        int Caret;
        int Block;
    } cases[] = {{2, 0}, {5, 0}, {3, 0}, {11, 1}, {14, 1}, {0, 0}, {7, 0}, {8, 0}, {9, 1}, {40, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(two.FindVisualBlock(c.Caret), c.Block) << "caret " << c.Caret;
}

TEST(VisualBlocks, ASectionIsReadBetweenItsLines)
{
    const QStringList lines = S("CARDS=2\nVISUAL=G\nRECTANGLE=1-2,0,0,1,1\n; note\nENDVISUAL\nVISUAL=\nENDVISUAL").split('\n');
    const TDeckVisualBlocks blocks = Blocks({{1, 4}, {5, 6}});
    EXPECT_EQ(blocks.GetVisualSection(lines, 0), S("RECTANGLE=1-2,0,0,1,1\n; note\n"));
    EXPECT_EQ(blocks.GetVisualSection(lines, 1), QString());
    EXPECT_EQ(blocks.GetVisualSection(lines, 2), QString()) << "the open entry";
}

struct TWriteCase {
    const char* Name;
    const char* Text;
    int Block;
    const char* Inner;
    const char* Result;
};

TEST(VisualBlocks, ABlockIsWrittenBackInPlaceOfTheOldOne)
{
    const TWriteCase cases[] = {
        {"the second block, line feeds", "CARDS=2\nVISUAL=x\nA=1\nENDVISUAL\nB=1\nvisual=y\nC=1\nendvisual\nD=1\n", 1,
         "E=1\nF=2\n", "CARDS=2\nVISUAL=x\nA=1\nENDVISUAL\nB=1\nVISUAL=G, 10, 10\nE=1\nF=2\nENDVISUAL\nD=1\n"},
        {"the first line of the script, carriage returns kept", "VISUAL=\r\nA=1\r\nENDVISUAL\r\nB=1", 0, "C=1\n",
         "VISUAL=G, 10, 10\r\nC=1\r\nENDVISUAL\r\nB=1"},
        {"an empty inner text, the last line without a line break", "VISUAL=\nA=1\nENDVISUAL", 0, "",
         "VISUAL=G, 10, 10\nENDVISUAL\n"},
    };
    for (const TWriteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TDeckVisualBlocks blocks = Blocks({{1, 3}, {5, 7}});
        QString text = S(c.Text);
        const auto write = blocks.PutVisualSection(text, c.Block, S(c.Inner));
        // Start and Length refer to the text as it was passed in, so the replacement must come
        // before any other change to it.
        text.replace(write.Start, write.Length, write.Text);
        EXPECT_EQ(text, S(c.Result));
    }
    // Without any block: appended after an empty line.
    TDeckVisualBlocks none = Blocks({});
    none.SetVisualParams(0, QStringLiteral(", 100, 100"));
    // Both texts must end up alike, so the inserted text begins with two line breaks after
    // "CARDS=1" but one after "CARDS=1\n".
    for (const auto& [before, after] : {std::pair{"CARDS=1", "CARDS=1\n\nVISUAL=, 100, 100\nR=1\nENDVISUAL\n"},
                                        std::pair{"CARDS=1\n", "CARDS=1\n\nVISUAL=, 100, 100\nR=1\nENDVISUAL\n"}}) {
        QString text = S(before);
        const auto write = none.PutVisualSection(text, 0, QStringLiteral("R=1\n"));
        EXPECT_EQ(write.Start, text.size());
        EXPECT_EQ(write.Length, 0);
        text.insert(write.Start, write.Text);
        EXPECT_EQ(text, S(after));
    }
}

TEST(VisualBlocks, APreliminaryBuildWhenLinesBeforeTheFirstBlockDefineWhatItDrawsWith)
{
    const TDeckVisualBlocks blocks = Blocks({{3, 5}});
    const struct {
        const char* Lines;
        bool Needed;
    } cases[] = {
        {"CARDS=1\nFONT=Arial\nRECTANGLE=1,0,0,1,1\nVISUAL=", false},
        {"  iconcase=ON\nA\nB\nVISUAL=", true},
        {"HTMLFONT=x\nA\nB\nVISUAL=", true},
        {"ORIGIN=1,1\nA\nB\nVISUAL=", true},
        {"; ICON=x\nA\nB\nVISUAL=", false},
        {"A\nB\nC\nVISUAL=\nICON=1,x\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blocks.NeedsPreVisualBuild(S(c.Lines).split('\n')), c.Needed) << c.Lines;
    EXPECT_FALSE(Blocks({}).NeedsPreVisualBuild({QStringLiteral("ICON=x")})) << "no block";
}

} // namespace
