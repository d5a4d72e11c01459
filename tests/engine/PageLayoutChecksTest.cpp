// The page layout directives: the table of passing and failing lines with
// their messages in order, the page settings each line leaves on the deck,
// and the extra cards of DUPLEX and FOLD, which follow the page grid.
#include "engine/DeckCheckRun.h"
#include "deck/THintView.h"
#include "deck/TValidationView.h"
#include "toolkit/CommandIds.h"

namespace {

const TCheckCase kPageLayoutCases[] = {
    {"PAGE",
     "PAGE=21,29.7,PORTRAIT,HV,#FFFFFF|#FF0000,1-3,#FF0000,0.5,0.5,0.5,0.5\n"
     "PAGE=x,1cm,sideways,HX,#q,3-,#k,1cm,x,2mm,y\n",
     "2: Invalid expression <x>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid orientation <SIDEWAYS>, only LANDSCAPE/PORTRAIT are accepted\n"
     "2: Invalid PAGE  flags <HX>, only H/V/D/E/O/M/L/R/T/B/U are accepted\n"
     "2: Invalid color <#q>\n"
     "2: Wrong range <3->\n"
     "2: Invalid color <#k>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid expression <x>\n"
     "2: Invalid expression <2mm>\n"
     "2: Invalid expression <y>\n"},
    {"MARGINS",
     "MARGINS=1,1,1,1\n"
     "MARGINS=1,1,1,1,0.5,0.5,(1+1)/4,0\n"
     "MARGINS=1cm,1,x,1,y\n",
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <x>\n"
     "3: Invalid expression <y>\n"},
    {"GAP",
     "GAP=0.2,0.2\n"
     "GAP=0.2,0.2,ON,OFF,CROSS,#FF0000,10%,2,0.1\n"
     "GAP=x,0.2,on2,maybe,star,#q,1cm,2+1,2mm\n",
     "3: Invalid expression <x>\n"
     "3: Invalid gap mid-line flag <on2>, only ON/OFF/HOR/VER are accepted\n"
     "3: Invalid gap fill flag <maybe>, only ON/OFF are accepted\n"
     "3: Invalid middle guideline <star>, only "
     "NONE/SOLID/DOTTED/DASHED/MARK/MARKDOT/MARKDASH/CROSS/CROSSDOT/CROSSDASH/LINE/LINEDOT/LINEDASH are accepted\n"
     "3: Invalid color <#q>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid integer expression <2+1>\n"
     "3: Invalid expression <2mm>\n"},
    // An empty thickness is no expression.
    {"BORDER",
     "BORDER=NONE\n"
     "BORDER=rounded,#0000FF,0.5,cross,#FF0000,0.3,0.1,0.1,2,0.1,0.1,5%\n"
     "BORDER=oval,#q,1cm,star,#k,1mm,x,y,2+1,1cm,2cm,3cm\n"
     "BORDER=MARK,,\n",
     "3: Invalid border <OVAL>, only RECTANGLE/ROUNDED/MARK/NONE are accepted\n"
     "3: Invalid color <#q>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid guidelines <star>, only "
     "NONE/SOLID/DOTTED/DASHED/MARK/MARKDOT/MARKDASH/CROSS/CROSSDOT/CROSSDASH/LINE/LINEDOT/LINEDASH are accepted\n"
     "3: Invalid color <#k>\n"
     "3: Invalid expression <1mm>\n"
     "3: Invalid expression <x>\n"
     "3: Invalid expression <y>\n"
     "3: Invalid integer expression <2+1>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <2cm>\n"
     "3: Invalid expression <3cm>\n"
     "4: Invalid expression <>\n"},
    // The zero width is warned about before the range is checked.
    {"BLEED",
     "BLEED=1,0,0,6,9\n"
     "BLEED=1-2,-0.5,-0.5,110%,110%|100%,1,1,4,7\n"
     "BLEED=3-,0,0,0,x,1cm,0,1,2mm\n",
     "3: Warning: The element width is zero\n"
     "3: Wrong range <3->\n"
     "3: Invalid expression <x>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <2mm>\n"},
    // A wrong range is reported by the range check and again as wrong.
    {"DUPLEX",
     "DUPLEX=1-9,10-18\n"
     "DUPLEX=\"1-2\"|\"3-4\",\"5-6\"|\"7-8\",2\n"
     "DUPLEX=,3-\n"
     "DUPLEX=1-2,3-4,x\n"
     "DUPLEX=1-2|x,5-6|7-8\n",
     "3: Wrong range <3->\n"
     "3: Invalid empty range\n"
     "3: Wrong range <3->\n"
     "4: Invalid expression <x>\n"
     "5: Wrong range <x>\n"},
    // FOLD ranges are checked after the last line, on the last FOLD line.
    {"FOLD",
     "FOLD=1-4,3-\n"
     "TEXT=1,\"x\",0,0,1,1\n"
     "FOLD=5-8,9-12,1,HX\n",
     "3: Wrong range <3->\n"
     "3: Invalid FOLD flags <HX>, only H/V/A/R are accepted\n"},
    {"FOLD_flags",
     "FOLD=1-4,5-8,1,HZ\n",
     "1: Invalid FOLD flags <HZ>, only H/V/A/R are accepted\n"},
};

// googletest builds one test per row and takes the names from CaseName; they have to differ and
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PageLayout, DirectiveCheckCases, ::testing::ValuesIn(kPageLayoutCases), CaseName);

// A parameter count the catalogue refuses gets only the syntax message and
// changes nothing.
TEST_F(DeckCheckRun, ACountOutsideTheCatalogueGivesTheSyntaxMessage)
{
    // Each line misses the accepted count by its number of parameters or by having none: MARGINS
    // has three where four pass, BLEED six where five pass, and BORDER= is empty where BORDER=NONE
    // passes.
    ExpectSyntaxMessages({{Cmd::PAGE, "PAGE=10,10"},     {Cmd::MARGINS, "MARGINS=1,1,1"}, {Cmd::GAP, "GAP=1"},
                 {Cmd::BORDER, "BORDER="},      {Cmd::BLEED, "BLEED=1,0,0,1,1,1"}, {Cmd::DUPLEX, "DUPLEX=1-3"},
                 {Cmd::FOLD, "FOLD=1-3"}});
    Validate(QStringLiteral("PAGE=10,10"));
    // The width stays at the default 21, so the 10 of the refused line was never taken over.
    EXPECT_EQ(deck.Script().PageWidth, 21);
}

TEST_F(DeckCheckRun, PageSetsSizeOrientationFlagsAndColours)
{
    // With UNIT=mm the sizes are converted to centimetres: 210 becomes 21, and the outer two of
    // the edges 5,6,7,8 become 0.5 for the left and 0.8 for the bottom. The orientation and the
    // flags are given in small letters to show that case does not matter.
    Validate(QStringLiteral("UNIT=mm\nPAGE=210,297,landscape,hvu,#FF0000|#00FF00,1-2,#0000FF,5,6,7,8"));
    EXPECT_DOUBLE_EQ(deck.Script().PageWidth, 21);
    EXPECT_DOUBLE_EQ(deck.Script().PageHeight, 29.7);
    EXPECT_FALSE(deck.Script().PagePortrait);
    EXPECT_TRUE(deck.Script().PageCenterH);
    EXPECT_TRUE(deck.Script().PageCenterV);
    EXPECT_TRUE(deck.Script().PageEdgesOverGuides);
    // Flags that are not given stay off: hvu holds no M.
    EXPECT_FALSE(deck.Script().PageMirrorMargins);
    EXPECT_EQ(deck.Script().PaperColor, "#FF0000|#00FF00");
    EXPECT_EQ(deck.Script().NoBorderRange, "1-2");
    EXPECT_TRUE(deck.Script().PageEdgeActive);
    EXPECT_EQ(deck.Script().PageEdgeColor, "#0000FF");
    EXPECT_DOUBLE_EQ(deck.Script().PageEdgeLeft, 0.5);
    EXPECT_DOUBLE_EQ(deck.Script().PageEdgeBottom, 0.8);
    EXPECT_FALSE(deck.Script().HasErrors);
}

TEST_F(DeckCheckRun, PageHalfWithoutGuidesTakesTheFirstOfLeftRightTopBottom)
{
    // The order of the letters does not decide. TR gives the right half although T comes first,
    // and BT gives the top half, since left, right, top and bottom are tried in that order. U and
    // HV name no half.
    const struct {
        const char* Flags;
        quint8 Half;
    } cases[] = {{"LTU", kHalfLeft}, {"TR", kHalfRight}, {"BT", kHalfTop}, {"B", kHalfBottom}, {"HV", kHalfNone}};
    for (const auto& c : cases) {
        Validate(QStringLiteral("PAGE=21,29.7,PORTRAIT,") + QLatin1String(c.Flags));
        // The flags are added to the failure text because all cases share this one line.
        EXPECT_EQ(deck.Script().PageNoGuidesHalf, c.Half) << c.Flags;
    }
}

TEST_F(DeckCheckRun, WrongPageFlagsClearEveryFlag)
{
    // The first line switches on every flag tested below, so the second has something to clear.
    // One wrong letter is enough: H is valid in itself, yet HX leaves even the horizontal centring
    // off.
    Validate(QStringLiteral("PAGE=21,29.7,PORTRAIT,HVDEOMLU\nPAGE=21,29.7,PORTRAIT,HX"));
    EXPECT_FALSE(deck.Script().PageCenterH || deck.Script().PageCenterV || deck.Script().PageCenterIgnoreEdges || deck.Script().PageNoGuidesEven
                 || deck.Script().PageNoGuidesOdd || deck.Script().PageMirrorMargins || deck.Script().PageEdgesOverGuides);
    EXPECT_EQ(deck.Script().PageNoGuidesHalf, kHalfNone);
    // Only the second PAGE line counts as faulty; the first stays valid.
    EXPECT_EQ(deck.Script().FaultyLines.Count(), 1);
}

TEST_F(DeckCheckRun, EmptyPaperColourIsWhiteAndEmptyEdgeColourTurnsEdgesOff)
{
    // The first line sets a red paper, a red edge colour and a left edge of 1. The second leaves
    // these parameters empty or out, which must reset them instead of keeping the red and the 1.
    Validate(QStringLiteral("PAGE=21,29.7,PORTRAIT,,#FF0000,,#FF0000,1\nPAGE=21,29.7,PORTRAIT,,,,"));
    EXPECT_EQ(deck.Script().PaperColor, "#FFFFFF");
    EXPECT_FALSE(deck.Script().PageEdgeActive);
    EXPECT_EQ(deck.Script().PageEdgeColor, "#FFFFFF");
    // Edges not given are none.
    EXPECT_EQ(deck.Script().PageEdgeLeft, 0);
    EXPECT_FALSE(deck.Script().HasErrors);
}

TEST_F(DeckCheckRun, PageMarksItsLineAndAdvisesCentringOnce)
{
    // Hints have to be switched on before validating, otherwise the list would stay empty whatever
    // the script holds.
    host.Window<THintView>().SetHintsEnabled(true);
    Validate(QStringLiteral("CARDS=3\nPAGE=21,29.7,landscape\nPAGE=21,29.7,PORTRAIT,H"));
    // Neither PAGE line centres both ways, since one has no flags and the other only H, but the
    // hint appears once for the whole script.
    EXPECT_EQ(host.Window<THintView>().ShownHints(), QList<int>{20});
    const auto mark = host.Window<TValidationView>().BookmarkAt(1);
    EXPECT_EQ(mark.Line, 2);
    EXPECT_EQ(mark.Column, 6);
}

TEST_F(DeckCheckRun, CentredPagesNeedNoHintAndABuildThreadsCopyShowsNone)
{
    // Hints are on here as well, so the empty list comes from the flags HV and not from a disabled
    // view.
    host.Window<THintView>().SetHintsEnabled(true);
    Validate(QStringLiteral("PAGE=21,29.7,PORTRAIT,HV"));
    EXPECT_TRUE(host.Window<THintView>().ShownHints().isEmpty());
    // Without the GUI attached nothing may be shown. The script that follows has two reasons for a
    // hint, a page that is not centred and a second BORDER line.
    deck.Window.SetGuiAttached(false);
    Validate(QStringLiteral("PAGE=21,29.7,PORTRAIT\nBORDER=NONE\nBORDER=NONE"));
    EXPECT_TRUE(host.Window<THintView>().ShownHints().isEmpty());
}

TEST_F(DeckCheckRun, MarginsAreKeptInCentimetres)
{
    // 10 mm has to arrive as 1 on all four sides, because the deck stores centimetres whatever the
    // unit of the script.
    Validate(QStringLiteral("UNIT=mm\nMARGINS=10,10,10,10"));
    for (double margin : {deck.Script().MarginLeft, deck.Script().MarginRight, deck.Script().MarginTop, deck.Script().MarginBottom})
        EXPECT_DOUBLE_EQ(margin, 1);
    // Offsets not given keep their values.
    EXPECT_EQ(deck.Script().MarginOddX, 0);
    // The unit of the previous script is gone, so 2 now means 2 cm. The eight values are the four
    // margins followed by four offsets, the last of which is the vertical one for even pages.
    Validate(QStringLiteral("MARGINS=1,2,3,4,0.1,0.2,0.3,0.4"));
    EXPECT_DOUBLE_EQ(deck.Script().MarginRight, 2);
    EXPECT_DOUBLE_EQ(deck.Script().MarginEvenY, 0.4);
}

TEST_F(DeckCheckRun, GapGuidesFollowTheBorderLineBeforeIt)
{
    // GAP names no guide here, only ON, and therefore takes the type, the colour and the cross
    // size from the BORDER line. BORDER has to stand above GAP for this. ON draws the middle line
    // both ways.
    Validate(QStringLiteral("BORDER=RECTANGLE,#00FF00,0.1,CROSS,#FF0000,0.4\nGAP=0.2,0.2,ON"));
    EXPECT_EQ(deck.Script().GapGuideType, kGuideCross);
    EXPECT_EQ(deck.Script().GapGuideColor, "#FF0000");
    EXPECT_EQ(deck.Script().GapCrossSize, "0.4");
    EXPECT_TRUE(deck.Script().GapLineH && deck.Script().GapLineV);
    EXPECT_DOUBLE_EQ(deck.Script().GapX, 0.2);

    // Without a BORDER line the guide is solid. HOR switches on the horizontal line only, and the
    // count and thickness read -1 as long as GAP does not give them.
    Validate(QStringLiteral("GAP=0.2,0.2,HOR"));
    EXPECT_EQ(deck.Script().GapGuideType, kGuideSolid);
    EXPECT_TRUE(deck.Script().GapLineH);
    EXPECT_FALSE(deck.Script().GapLineV);
    EXPECT_EQ(deck.Script().GapGuideCount, -1);
    EXPECT_EQ(deck.Script().GapGuideThickness, -1);

    // OFF draws no line and chooses no guide.
    Validate(QStringLiteral("GAP=0.2,0.2,OFF,ON,,,,3,0.05"));
    // Compare HOR above, where the same lack of a guide parameter led to a solid line. The fill
    // flag, count and thickness are still read when the middle line is OFF.
    EXPECT_EQ(deck.Script().GapGuideType, kGuideNone);
    EXPECT_TRUE(deck.Script().GapFill);
    EXPECT_EQ(deck.Script().GapGuideCount, 3);
    EXPECT_DOUBLE_EQ(deck.Script().GapGuideThickness, 0.05);
}

TEST_F(DeckCheckRun, BorderSetsItsGuidesAndTheirDefaults)
{
    // With three parameters the guides stay off but already take the border colour. The thickness
    // is kept as text, just as it was written.
    Validate(QStringLiteral("BORDER=ROUNDED,#0000FF,0.5"));
    EXPECT_EQ(deck.Script().BorderType, kBorderRounded);
    EXPECT_EQ(deck.Script().BorderColor, MakeColor(0, 0, 255));
    EXPECT_EQ(deck.Script().BorderGuideColor, "#0000FF");
    EXPECT_EQ(deck.Script().BorderThickness, "0.5");
    EXPECT_EQ(deck.Script().BorderGuideType, kGuideNone);

    // Seven parameters: the vertical guide offset is the horizontal one.
    Validate(QStringLiteral("BORDER=MARK,#000000,0.1,LINEDASH,#FF0000,0.2,0.3"));
    // The sixth parameter, 0.2, is the mark size and the seventh, 0.3, serves both guide offsets.
    // The gap offsets are separate and remain 0.
    EXPECT_EQ(deck.Script().BorderType, kBorderMark);
    EXPECT_EQ(deck.Script().BorderGuideType, kGuideLineDash);
    EXPECT_EQ(deck.Script().BorderMarkSize, "0.2");
    EXPECT_DOUBLE_EQ(deck.Script().BorderGuideOffsetX, 0.3);
    EXPECT_DOUBLE_EQ(deck.Script().BorderGuideOffsetY, 0.3);
    EXPECT_DOUBLE_EQ(deck.Script().BorderGapOffsetY, 0);

    // Ten parameters: the eighth now gives the vertical guide offset its own 0.4, and the tenth,
    // 0.5, serves both gap offsets in the same way as the seventh did before. The guide thickness
    // is not given and is 0.
    Validate(QStringLiteral("BORDER=NONE,#000000,0.1,NONE,#000000,0.2,0.3,0.4,2,0.5"));
    EXPECT_DOUBLE_EQ(deck.Script().BorderGuideOffsetY, 0.4);
    EXPECT_EQ(deck.Script().BorderGuideCount, 2);
    EXPECT_DOUBLE_EQ(deck.Script().BorderGapOffsetX, 0.5);
    EXPECT_DOUBLE_EQ(deck.Script().BorderGapOffsetY, 0.5);
    EXPECT_EQ(deck.Script().BorderGuideThickness, 0);
    // Twelve parameters leave nothing to fill in: the eleventh parts the vertical gap offset from
    // the horizontal one, 0.6 against 0.5, and the twelfth is the thickness.
    Validate(QStringLiteral("BORDER=NONE,#000000,0.1,NONE,#000000,0.2,0.3,0.4,2,0.5,0.6,0.1"));
    EXPECT_DOUBLE_EQ(deck.Script().BorderGapOffsetY, 0.6);
    EXPECT_DOUBLE_EQ(deck.Script().BorderGuideThickness, 0.1);
    EXPECT_FALSE(deck.Script().HasErrors);
}

TEST_F(DeckCheckRun, ASecondBorderLineIsHinted)
{
    host.Window<THintView>().SetHintsEnabled(true);
    Validate(QStringLiteral("BORDER=NONE"));
    EXPECT_TRUE(host.Window<THintView>().ShownHints().isEmpty());
    Validate(QStringLiteral("BORDER=NONE\nBORDER=RECTANGLE"));
    // The hint only informs: the second BORDER line is still carried out and its type is the one
    // that remains.
    EXPECT_EQ(host.Window<THintView>().ShownHints(), QList<int>{10});
    EXPECT_EQ(deck.Script().BorderType, kBorderRectangle);
}

TEST_F(DeckCheckRun, BleedWarnsAboutAZeroWidthAndStaysValid)
{
    // The fourth parameter is the width. A zero there is logged with the word Warning, but it
    // neither sets HasErrors nor enters the line among the faulty ones.
    EXPECT_EQ(Fresh(QStringLiteral("BLEED=1,0,0,0,1")), QStringList{"1: Warning: The element width is zero"});
    EXPECT_FALSE(deck.Script().HasErrors);
    EXPECT_EQ(deck.Script().FaultyLines.Count(), 0);
}

// Fronts and backs: the default card (6 x 9) fits 3 x 3 on a portrait A4
// sheet and 4 x 2 on a landscape one. Fronts fill whole pages, backs whole
// rows.
struct TPairCase {
    const char* Script;
    // The total the deck must reach, including the extra cards that DUPLEX or FOLD add behind the
    // cards of the script.
    int CardCount;
};

// Gives each pair case its own deck, so no page or card size carries over from one row to the
// next.
class PairedCardCount : public DeckCheckRun, public ::testing::WithParamInterface<TPairCase> {};

TEST_P(PairedCardCount, FollowsThePageGrid)
{
    Validate(QString::fromLatin1(GetParam().Script));
    // The script is printed on failure because these instances carry no names that would tell the
    // rows apart.
    EXPECT_EQ(deck.Script().CardCount, GetParam().CardCount) << GetParam().Script;
}

// A sum reads as the cards in the ranges, then the placed fronts, then the placed backs.
// DUPLEX=1-5,6-10 names 10 cards; its 5 fronts fill a page of 9 and its 5 backs two rows of 3,
// which gives 10 + 9 + 6 = 25. On the landscape page of 4 x 2 both become 8. With FOLD the 3
// fronts and 3 backs of 1-3,4-6 each grow to the half page of 4. A wrong range or copy count adds
// no pairs, so only the named cards remain.
const TPairCase kPairCases[] = {
    // 18 cards, fronts 9, backs 9.
    {"DUPLEX=1-9,10-18", 36},
    {"DUPLEX=1-9,10-18,2", 54},
    // No backs: nothing is rounded.
    {"DUPLEX=1-9,0", 18},
    {"DUPLEX=1-5,6-10", 10 + 9 + 6},
    {"PAGE=21,29.7,LANDSCAPE\nDUPLEX=1-5,6-10", 10 + 8 + 8},
    // A quoted list pairs range by range: 4 + 4 fronts with 4 backs each.
    {"DUPLEX=\"1-2\"|\"3-4\",\"5-6\"|\"7-8\"", 8 + 9 + 6},
    // CARDS does not hold for a deck with DUPLEX.
    {"CARDS=50\nDUPLEX=1-9,10-18", 36},
    {"DUPLEX=1-9,10-18,x", 18},
    {"DUPLEX=3-,1-9", 9},
    // Folded pairs are rounded to half pages (4 of 9).
    {"FOLD=1-3,4-6", 6 + 4 + 4},
    {"FOLD=1-4,5-8\nFOLD=9-12,13-16,2", 16 + 12 + 12},
    {"FOLD=1-4,0", 4 + 4},
    // A page of one card has no halves: nothing is rounded.
    {"CARDSIZE=20,28\nFOLD=1-3,4-6", 6 + 3 + 3},
    {"CARDSIZE=20,28\nDUPLEX=1-3,4-6", 6 + 3 + 3},
};

// Without a name function googletest numbers the instances by their place in the table, so
// inserting a row renumbers those after it.
INSTANTIATE_TEST_SUITE_P(PageGrid, PairedCardCount, ::testing::ValuesIn(kPairCases));

TEST_F(DeckCheckRun, FoldLinesJoinTheirRangesAndCopies)
{
    // Copies repeat each card in place, 9,9,10,10, and not the range as a whole. Both lists
    // therefore keep the same length, here 4 + 4 x 2 = 12, and equal positions form a pair. The
    // copies of the lines are joined with a bar, while the flags are those of the last line.
    Validate(QStringLiteral("FOLD=1-4,5-8\nFOLD=9-12,13-16,2,VR"));
    EXPECT_EQ(deck.Script().FoldRangeA, "1,2,3,4,9,9,10,10,11,11,12,12");
    EXPECT_EQ(deck.Script().FoldRangeB, "5,6,7,8,13,13,14,14,15,15,16,16");
    EXPECT_EQ(deck.Script().FoldCopies, "1|2");
    EXPECT_EQ(deck.Script().FoldFlags, "VR");
    EXPECT_FALSE(deck.Script().FoldHorizontal);
    EXPECT_TRUE(deck.Script().FoldReverse);
    EXPECT_FALSE(deck.Script().HasErrors);
}

TEST_F(DeckCheckRun, FoldOrientationFollowsThePageUnlessAFlagGivesIt)
{
    // The default page is portrait, which folds vertically when no flag is given.
    Validate(QStringLiteral("FOLD=1-3,4-6"));
    EXPECT_FALSE(deck.Script().FoldHorizontal);
    Validate(QStringLiteral("PAGE=21,29.7,LANDSCAPE\nFOLD=1-3,4-6"));
    EXPECT_TRUE(deck.Script().FoldHorizontal);
    // The landscape page of the script before is gone, so the horizontal fold on this portrait
    // page comes from H alone.
    Validate(QStringLiteral("FOLD=1-3,4-6,1,H"));
    EXPECT_TRUE(deck.Script().FoldHorizontal);
}

TEST_F(DeckCheckRun, FoldAdjustsTheGapUntilThePageHoldsAnEvenNumberOfRows)
{
    // Three rows of 9 cm fit on 29.7 cm, an odd number that a horizontal fold cannot halve. A
    // widens the vertical gap until only two rows fit and leaves the horizontal gap alone.
    Validate(QStringLiteral("FOLD=1-3,4-6,1,HA"));
    EXPECT_EQ(deck.Script().PageRows(), 2);
    EXPECT_GT(deck.Script().GapY, 0);
    EXPECT_EQ(deck.Script().GapX, 0);
    // Two columns are even already.
    Validate(QStringLiteral("CARDSIZE=9,6\nFOLD=1-3,4-6,1,VA"));
    // With V the columns have to be even. Two cards of 9 cm fit across 21 cm, so the gap stays 0
    // although A is given.
    EXPECT_EQ(deck.Script().PageColumns(), 2);
    EXPECT_EQ(deck.Script().GapX, 0);
}

} // namespace

namespace {

// A card of no size holds one card per page: nothing divides by zero and
// the gap adjustment ends.
TEST_F(DeckCheckRun, ACardOfNoSizeStillCountsItsPairs)
{
    // The A flag matters here: the page has one row, an odd number that no wider gap can make
    // even, so the adjustment needs an end of its own.
    Validate(QStringLiteral("CARDSIZE=0,0\nFOLD=1-3,4-6,1,HA\nDUPLEX=7-8,9-10"));
    EXPECT_EQ(deck.Script().PageColumns(), 1);
    EXPECT_EQ(deck.Script().PageRows(), 1);
    // The highest card is 10. DUPLEX adds 2 fronts and 2 backs, FOLD 3 and 3, and with one card to
    // a page none of them is rounded, which makes 20.
    EXPECT_EQ(deck.Script().CardCount, 10 + 2 + 2 + 3 + 3);
}

} // namespace
