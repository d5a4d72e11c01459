// DISPLAY: the messages in order, the entries a line makes (one per file of
// its sequence), the values each entry takes, and the canvas that grows to
// hold the largest sheet, refused when it would need gigabytes.
#include "engine/DeckCheckRun.h"
#include "toolkit/CommandIds.h"

namespace {

const TCheckCase kDisplayCases[] = {
    {"DISPLAY",
     "DISPLAY\n"
     "DISPLAY=sheet.png\n"
     "DISPLAY=a.png|b.png,1|10,9|18,4x3/12,1-3,#FFFFFF,mask.png,8\n"
     "DISPLAY=c.png,x,,5,1-x,#q\n"
     "DISPLAY=d.png,1,2,3,,,,,1cm,0,0,y\n"
     "DISPLAY=e.png,1,2,3,,,,,,,,,>=70000\n",
     "4: Wrong number <x>\n"
     "4: Wrong range <1-x>\n"
     "4: Invalid color <#q>\n"
     "5: Warning: The element width is zero\n"
     "5: Invalid expression <1cm>\n"
     "5: Invalid expression <y>\n"
     "6: Resize too large <70000>\n"},
};

// Joins the validation fixture to the case table, so that each row runs as a test of its own with
// a deck of its own.
class DisplayCheckCases : public DeckCheckRun, public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(DisplayCheckCases, LogsItsMessagesInOrder)
{
    EXPECT_EQ(Validate(QString::fromUtf8(GetParam().Script)), Lines(GetParam().Log));
}

INSTANTIATE_TEST_SUITE_P(Display, DisplayCheckCases, ::testing::ValuesIn(kDisplayCases), CaseName);

class DisplayChecks : public DeckCheckRun {
protected:
    // An index without an entry gives a default-made one instead of a null pointer, so a missing
    // entry fails an expectation and does not crash the run. A test that expects default values
    // must therefore check DisplayCount first, or it could pass with no entry at all.
    const TDisplayData& Entry(int index)
    {
        static const TDisplayData none;
        const TDisplayData* entry = deck.Script().GetDisplay(index);
        return entry ? *entry : none;
    }
};

// Each refused line stops inside a group of parameters: 2 parameters give a first card without a
// last, while 9 and 11 give only part of the four area values.
TEST_F(DisplayChecks, TheCountsTheCatalogueRefusesAddNothing)
{
    ExpectSyntaxMessages({{Cmd::DISPLAY, "DISPLAY=a.png,1"},
                          {Cmd::DISPLAY, "DISPLAY=a,1,2,3,4,5,6,7,8"},
                          {Cmd::DISPLAY, "DISPLAY=a,1,2,3,4,5,6,7,8,9,10"}});
    EXPECT_EQ(deck.Script().DisplayCount(), 0);
}

TEST_F(DisplayChecks, ALineWithoutParametersShowsTheWholeDeck)
{
    Validate(QStringLiteral("CARDS=12\nDISPLAY"));
    ASSERT_EQ(deck.Script().DisplayCount(), 1);
    EXPECT_TRUE(deck.Script().GetDisplayName(0).isEmpty());
    EXPECT_EQ(Entry(0).FirstCard, 1);
    EXPECT_EQ(Entry(0).LastCard, 12);
}

// Entries are numbered across lines, so the second line's files are 1 and 2. The part of each
// sequence at a file's place goes to that file: b.png takes cards 10 to 18 and the grid "5", which
// sets columns only and leaves Rows at 0 and CardsPerFile at -1.
TEST_F(DisplayChecks, OneEntryPerFileOfTheSequence)
{
    Validate(QStringLiteral("DISPLAY=sheet.png,1,10\nDISPLAY=a.png|b.png,1|10,9|18,4x3/12|5"));
    ASSERT_EQ(deck.Script().DisplayCount(), 3);
    EXPECT_EQ(deck.Script().GetDisplayName(0), "sheet.png");
    EXPECT_EQ(Entry(0).LastCard, 10);
    EXPECT_EQ(Entry(0).Columns, 0);
    EXPECT_EQ(deck.Script().GetDisplayName(1), "a.png");
    EXPECT_EQ(Entry(1).FirstCard, 1);
    EXPECT_EQ(Entry(1).LastCard, 9);
    EXPECT_EQ(Entry(1).Columns, 4);
    EXPECT_EQ(Entry(1).Rows, 3);
    EXPECT_EQ(Entry(1).CardsPerFile, 12);
    EXPECT_EQ(deck.Script().GetDisplayName(2), "b.png");
    EXPECT_EQ(Entry(2).FirstCard, 10);
    EXPECT_EQ(Entry(2).LastCard, 18);
    EXPECT_EQ(Entry(2).Columns, 5);
    EXPECT_EQ(Entry(2).Rows, 0);
    EXPECT_EQ(Entry(2).CardsPerFile, -1);
    // The grid is computed when the validation ends.
    EXPECT_EQ(Entry(1).GridColumns, 4);
    // Cards 10 to 18 are 9 cards; in 5 columns they need 2 rows, although the line gave no row
    // count.
    EXPECT_EQ(Entry(2).GridRows, 2);
}

// The x belongs to a.png alone, so b.png still gets its entry, with first card 2, and moves up to
// index 0. Indexes count the entries made, not the files named.
TEST_F(DisplayChecks, AWrongCardWithholdsOnlyItsEntry)
{
    Validate(QStringLiteral("CARDS=20\nDISPLAY=a.png|b.png,x|2,,4\nDISPLAY=c.png,,"));
    ASSERT_EQ(deck.Script().DisplayCount(), 2);
    EXPECT_EQ(deck.Script().GetDisplayName(0), "b.png");
    EXPECT_EQ(Entry(0).FirstCard, 2);
    EXPECT_EQ(Entry(0).LastCard, 20);
    // Empty cards are the first card and the card count.
    EXPECT_EQ(Entry(1).FirstCard, 1);
    EXPECT_EQ(Entry(1).LastCard, 20);
}

// With a single file only the first part of each sequence is used: 1-3 and m.png, not 5 and n.png.
// A depth of 16 is kept as 2 planes of 8 bits; 12 ends up as 3 planes.
TEST_F(DisplayChecks, RangeColourMaskAndBitPlanes)
{
    Validate(QStringLiteral("DISPLAY=a.png,1,2,3,1-3|5,#00FF00,m.png|n.png,16\n"
                            "DISPLAY=b.png,1,2,3,1-x,#q,,12"));
    ASSERT_EQ(deck.Script().DisplayCount(), 2);
    EXPECT_EQ(Entry(0).Range, "1-3");
    EXPECT_EQ(Entry(0).TransparentColor, "#00FF00");
    EXPECT_EQ(Entry(0).MaskFile, "m.png");
    EXPECT_EQ(Entry(0).BitPlanes, 2);
    // A wrong range or colour is reported, the entry made without them.
    EXPECT_TRUE(Entry(1).Range.isEmpty());
    EXPECT_TRUE(Entry(1).TransparentColor.isEmpty());
    EXPECT_EQ(Entry(1).BitPlanes, 3);
}

// The quotes keep the comma inside the range parameter. Its highest card, 7, becomes the card
// count; with the RANGE offset of 10 added it would be 17. The entry's own last card stays at the
// 2 given on the line.
TEST_F(DisplayChecks, ARangeRaisesTheCardCountWithoutTheOffset)
{
    Validate(QStringLiteral("RANGE=10\nDISPLAY=a.png,1,2,3,\"1-3,7\""));
    EXPECT_EQ(deck.Script().CardCount, 7);
    EXPECT_EQ(Entry(0).LastCard, 2);
}

// The order of the lines matters here. When DISPLAY is checked the highest card is 6, and the
// entry keeps it although the next TEXT raises the count to 9.
TEST_F(DisplayChecks, LastCardOpenTakesTheCardsKnownAtTheLine)
{
    Validate(QStringLiteral("TEXT=1-6,\"x\",0,0,1,1\nDISPLAY=a.png,1,\nTEXT=1-9,\"x\",0,0,1,1"));
    EXPECT_EQ(Entry(0).LastCard, 6);
    EXPECT_EQ(deck.Script().CardCount, 9);
}

// The expected sizes follow from a default card of 6 x 9 cm: the height of 50% is half of 9, so
// 4.5, and {1+2} gives a width of 3.
TEST_F(DisplayChecks, AnAreaOfTheCard)
{
    Validate(QStringLiteral("DISPLAY=a.png,1,4,2,,,,,,,,\nDISPLAY=b.png,1,4,2,,,,,1,2,{1+2},50%"));
    ASSERT_EQ(deck.Script().DisplayCount(), 2);
    // An empty area is the whole card.
    EXPECT_TRUE(Entry(0).AreaGiven);
    EXPECT_EQ(Entry(0).AreaRect, (TRect{0, 0, deck.Script().CardWidthPx, deck.Script().CardHeightPx}));
    EXPECT_DOUBLE_EQ(Entry(0).AreaWidth, 6);
    EXPECT_DOUBLE_EQ(Entry(0).AreaHeight, 9);
    EXPECT_DOUBLE_EQ(Entry(1).AreaWidth, 3);
    EXPECT_DOUBLE_EQ(Entry(1).AreaHeight, 4.5);
    EXPECT_EQ(Entry(1).AreaRect.Left, deck.Run.XToPixels(false, 1));
    // The sheet is made of the areas: 2 columns of 3 cm.
    EXPECT_DOUBLE_EQ(Entry(1).TotalWidth, 6);

    // One wrong area value drops the whole area. Entry 0 is now c.png, because a new validation
    // starts the entries afresh.
    Validate(QStringLiteral("DISPLAY=c.png,1,4,2,,,,,1cm,0,1,1"));
    EXPECT_FALSE(Entry(0).AreaGiven);
}

// The prefix sets the mode, 1 for ">=" and -1 for "<=", and what follows is evaluated as an
// expression, with or without braces and spaces. An empty width gives size 0 and mode 0 and does
// not disturb the height beside it.
TEST_F(DisplayChecks, ResizeSizesAndModes)
{
    const struct {
        const char* Width;
        int Size;
        int Mode;
    } cases[] = {{">=800", 800, 1}, {"<=800", 800, -1}, {"2*400", 800, 0}, {" {2*400} ", 800, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        Validate(QStringLiteral("DISPLAY=a.png,1,4,2,,,,,,,,,") + QLatin1String(c.Width) + QStringLiteral(",>=600"));
        EXPECT_EQ(Entry(0).ResizeWidth, c.Size) << c.Width;
        EXPECT_EQ(Entry(0).ResizeWidthMode, c.Mode) << c.Width;
        EXPECT_EQ(Entry(0).ResizeHeight, 600);
        EXPECT_EQ(Entry(0).ResizeHeightMode, 1);
    }
    // The prefix is written back without its mode: the later entries of the
    // line read the bare value.
    Validate(QStringLiteral("DISPLAY=a.png|b.png,1,4,2,,,,,,,,,>=800"));
    EXPECT_EQ(Entry(0).ResizeWidthMode, 1);
    EXPECT_EQ(Entry(1).ResizeWidth, 800);
    EXPECT_EQ(Entry(1).ResizeWidthMode, 0);
}

// 12 cards in 4 columns make 3 rows, so the canvas must be 4 x 6 = 24 cm wide and 3 x 9 = 27 cm
// high.
TEST_F(DisplayChecks, TheCanvasGrowsToHoldTheLargestSheet)
{
    Validate(QStringLiteral("CARDS=12\nDISPLAY=a.png,1,12,4"));
    EXPECT_DOUBLE_EQ(deck.Script().CanvasWidth, 24);
    EXPECT_DOUBLE_EQ(deck.Script().CanvasHeight, 27);
    EXPECT_TRUE(deck.Window.Validated);
}

// Without a grid the sheet is made nearly square: 317 columns by 316 rows hold 100000 cards. 317 x
// 6 cm is 1902 cm, or 224646 pixels at 300 dots per inch, and 316 x 9 cm gives the 335906.
TEST_F(DisplayChecks, ASheetThatWouldNeedGigabytesIsRefused)
{
    EXPECT_EQ(Fresh(QStringLiteral("CARDS=100000\nDISPLAY=all.png")),
              (QStringList{"The canvas is too large: 224646 x 335906 pixels, more than the program can hold",
                           "Deck not valid"}));
    EXPECT_FALSE(deck.Window.Validated);
    // So is a card of that size, and the deck is not built.
    EXPECT_EQ(Fresh(QStringLiteral("CARDSIZE=500,500")),
              (QStringList{"The card is too large: 59055 x 59055 pixels, more than the program can hold",
                           "Deck not valid"}));
}

// A first card after the last leaves no cards. The entry is still made, but it adds nothing to the
// canvas, which keeps the width of one card, and the deck stays valid.
TEST_F(DisplayChecks, AGridOfNoCardsHasNoSize)
{
    Validate(QStringLiteral("DISPLAY=a.png,5,1"));
    ASSERT_EQ(deck.Script().DisplayCount(), 1);
    EXPECT_EQ(Entry(0).GridColumns, 0);
    EXPECT_EQ(Entry(0).TotalWidth, 0);
    EXPECT_DOUBLE_EQ(deck.Script().CanvasWidth, 6);
    EXPECT_TRUE(deck.Window.Validated);
    // Every card of the integers is far too many: refused, not wrapped round.
    Validate(QStringLiteral("DISPLAY=b.png,-2147483648,2147483647"));
    // The span holds 4294967296 cards, more than an int can count. 46341 is the square root of
    // 2147483647 rounded up, so the grid is the one for the largest int and not for a wrapped
    // count.
    EXPECT_EQ(Entry(0).GridColumns, 46341);
    EXPECT_FALSE(deck.Window.Validated);
}

} // namespace
