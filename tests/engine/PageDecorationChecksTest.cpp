// The page decoration directives: their messages in order, the labels of
// the deck's report, the page texts and shapes with the page font of their
// line, the page picture and the page break.
#include "engine/DeckCheckRun.h"
#include "toolkit/CommandIds.h"

namespace {

const TCheckCase kPageDecorationCases[] = {
    // The page range of a label is no card range: it passes empty.
    {"HEADER",
     "HEADER=1-3,Page {page}\n"
     "HEADER=,title,left\n"
     "HEADER=3-,text,middle\n"
     "HEADER=1,text,\n",
     "3: Wrong range <3->\n"
     "3: Invalid alignment <middle>, only LEFT/CENTER/RIGHT are accepted\n"
     "4: Invalid alignment <>, only LEFT/CENTER/RIGHT are accepted\n"},
    {"FOOTER",
     "FOOTER=1-3,text\n"
     "FOOTER=x,text,Right\n",
     "2: Wrong range <x>\n"},
    {"PAGEFONT",
     "PAGEFONT=Arial,12,bi,#FF0000\n"
     "PAGEFONT=liberation serif,12.5,,\n"
     "PAGEFONT=No Such Font Family Here,12pt,bx,#q\n",
     "3: Unknown font <No Such Font Family Here>\n"
     "3: Invalid size <12pt>\n"
     "3: Invalid style (B/I/U/S) <bx>\n"
     "3: Invalid color <#q>\n"},
    {"PAGETEXT",
     "PAGETEXT=1,1,5,1,EO,Title\n"
     "PAGETEXT=50%,0,100%,10%,,Title,90\n"
     "PAGETEXT=1cm,x,,5,EX,Title,x\n",
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <x>\n"
     "3: Invalid expression <>\n"
     "3: Invalid PAGETEXT flags <EX>, only E/O are accepted\n"},
    // Letters outside the set fail, 0 among them; the page range is not tested.
    {"PAGESHAPE",
     "PAGESHAPE=1,1,5,1,TRBL,#FF0000\n"
     "PAGESHAPE=0,0,100%,100%,q 12345f,,2-x\n"
     "PAGESHAPE=1cm,x,,5,E0,#q\n",
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <x>\n"
     "3: Invalid expression <>\n"
     "3: Invalid PAGESHAPE flags <E0>, only E/O/T/R/B/L/H/V/D/G/A/I/S/M/1/2/3/4/5/F/Q are accepted\n"
     "3: Invalid color <#q>\n"},
    // A missing picture does not comment the line out: the flags are
    // reported too.
    {"PAGEIMAGE",
     "PAGEIMAGE=pic.png,pe\n"
     "PAGEIMAGE=missing.png,px\n",
     "2: Missing image file <missing.png>\n"
     "2: Invalid image <missing.png>\n"
     "2: Invalid PAGEIMAGE flags (P/E/O) <px>\n"},
    {"PAGEBREAK", "PAGEBREAK=a|a|b\n", ""},
};

// Joins the validating fixture with a table row, so each instance has its own deck and reads its
// script through GetParam.
class PageDecorationCheckCases : public DeckCheckRun, public ::testing::WithParamInterface<TCheckCase> {};

TEST_P(PageDecorationCheckCases, LogsItsMessagesInOrder)
{
    // The whole logs are compared, so an extra, missing or reordered message fails the row as
    // surely as a wrong text.
    EXPECT_EQ(Validate(QString::fromUtf8(GetParam().Script)), Lines(GetParam().Log));
}

INSTANTIATE_TEST_SUITE_P(PageDecorations, PageDecorationCheckCases, ::testing::ValuesIn(kPageDecorationCases),
                         CaseName);

// The readers hand out references into the deck of the fixture, not copies. Each validation fills
// that deck anew, so a test has to finish with a label, text or shape before it validates again
// and must then fetch it afresh.
class PageDecorations : public DeckCheckRun {
protected:
    const TDeckReport::TLabels& Headers(TLabelAlign align) const { return deck.Script().Report.HeaderLabels(align); }
    const TDeckReport::TLabels& Footers(TLabelAlign align) const { return deck.Script().Report.FooterLabels(align); }
    // The result is dereferenced at once, so the index has to exist. Tests that expect several
    // entries assert the count first.
    const TObjText& Text(int i) const { return *deck.Script().PageTexts.ObjectAs<TObjText>(i); }
    const TObjShape& Shape(int i) const { return *deck.Script().PageShapes.ObjectAs<TObjShape>(i); }
};

TEST_F(PageDecorations, ACountOutsideTheCatalogueGivesTheSyntaxMessage)
{
    // The counts lie on both sides of what the directives take: HEADER with one parameter has too
    // few, FOOTER with four too many. PAGEBREAK fails on its comma, because bars do not separate
    // parameters: a|a|b in the table is a single one.
    ExpectSyntaxMessages({{Cmd::HEADER, "HEADER=1"},
                 {Cmd::FOOTER, "FOOTER=1,a,LEFT,b"},
                 {Cmd::PAGEFONT, "PAGEFONT=Arial,10,B"},
                 {Cmd::PAGETEXT, "PAGETEXT=1,1,1,1,E"},
                 {Cmd::PAGESHAPE, "PAGESHAPE=1,1,1,1,E,#000000,1,2"},
                 {Cmd::PAGEIMAGE, "PAGEIMAGE=pic.png,P,x"},
                 {Cmd::PAGEBREAK, "PAGEBREAK=a,b"}});
    // A refused line must not store anything, neither the picture name nor the break sequence.
    EXPECT_TRUE(deck.Script().Report.PageImage().isEmpty());
    EXPECT_TRUE(deck.Script().PageBreakText.isEmpty());
}

TEST_F(PageDecorations, LabelsGoToTheListOfTheirAlignmentWithThePageFontOfTheirLine)
{
    // The order of the lines matters. FOOTER and the first HEADER stand before PAGEFONT and the
    // second HEADER after it, so the labels show which font was current at their own line.
    Validate(QStringLiteral("FOOTER=1-3,Page {P}\nHEADER=,Title,left\nPAGEFONT=Arial,14,bu,#0000FF\n"
                            "HEADER=2,Second,RIGHT\nHEADER=3-,x,middle"));
    // The footer gives no alignment and lands in the centre list. The assertion ends the test
    // before [0] could read an empty list.
    ASSERT_EQ(Footers(TLabelAlign::Center).size(), 1u);
    const TPageLabel& footer = Footers(TLabelAlign::Center)[0];
    EXPECT_EQ(footer.Range, "1-3");
    EXPECT_EQ(footer.Text, "Page {P}");
    EXPECT_EQ(footer.FontName, "Arial");
    // Size 10, no style and black are the page font before any PAGEFONT line; the later size 14
    // must not reach back to this label.
    EXPECT_EQ(footer.FontSize, 10);
    EXPECT_EQ(footer.FontStyle, 0);
    EXPECT_EQ(footer.FontColor, 0u);
    ASSERT_EQ(Headers(TLabelAlign::Left).size(), 1u);
    // An empty range is kept as empty text and is not replaced by a default range.
    EXPECT_TRUE(Headers(TLabelAlign::Left)[0].Range.isEmpty());
    ASSERT_EQ(Headers(TLabelAlign::Right).size(), 1u);
    const TPageLabel& right = Headers(TLabelAlign::Right)[0];
    EXPECT_EQ(right.FontSize, 14);
    EXPECT_EQ(right.FontStyle, kStyleBold | kStyleUnderline);
    EXPECT_EQ(right.FontColor, MakeColor(0, 0, 255));
    // The header aligned to middle is dropped, not moved to the centre.
    EXPECT_TRUE(Headers(TLabelAlign::Center).empty());

    // Every validation starts without labels.
    Validate(QStringLiteral("CARDS=1"));
    EXPECT_TRUE(Footers(TLabelAlign::Center).empty() && Headers(TLabelAlign::Right).empty());
}

TEST_F(PageDecorations, PageFontKeepsWhatPassed)
{
    // Each PAGETEXT takes over the page font as it stands at its line, so the texts serve as
    // probes for the two PAGEFONT lines above them.
    Validate(QStringLiteral("PAGEFONT=Arial,12,IU,#FF0000\nPAGETEXT=1,1,1,1,,a\n"
                            "PAGEFONT=No Such Font Family Here,12.5,bx,\nPAGETEXT=1,1,1,1,,b"));
    ASSERT_EQ(deck.Script().PageTexts.Count(), 2);
    EXPECT_EQ(Text(0).FontName, "Arial");
    EXPECT_EQ(Text(0).Size, 12);
    EXPECT_EQ(Text(0).Style, kStyleItalic | kStyleUnderline);
    EXPECT_EQ(Text(0).Colour, MakeColor(255, 0, 0));
    // An unknown font is listed as missing and Arial stays; 12.5 is no
    // integer size; the wrong style keeps the last one; no colour is black.
    EXPECT_EQ(Text(1).FontName, "Arial");
    // The size falls back to 10 and not to the 12 of the earlier line, unlike the style, which is
    // carried over. The table shows that 12.5 gives no message even so.
    EXPECT_EQ(Text(1).Size, 10);
    EXPECT_EQ(Text(1).Style, kStyleItalic | kStyleUnderline);
    EXPECT_EQ(Text(1).Colour, 0u);
    EXPECT_EQ(deck.Script().MissingFonts.ToStringList(), QStringList{"No Such Font Family Here"});

    // The parameters are taken one by one: the faulty size 12pt gives 10, while the bold style
    // after it on the same line still counts.
    Validate(QStringLiteral("PAGEFONT=Arial,12pt,b,#FF0000\nPAGETEXT=1,1,1,1,,a"));
    EXPECT_EQ(Text(0).Size, 10);
    EXPECT_EQ(Text(0).Style, kStyleBold);
}

TEST_F(PageDecorations, PageTextsAndShapesAreMeasuredOnThePageAsOriented)
{
    // Percentages refer to the default page of 21 x 29.7 cm: 50% across is 10.5 and 10% down is
    // 2.97. The flags and the text come with blanks around them, which must be gone afterwards,
    // and the flags are stored in capitals.
    Validate(QStringLiteral("PAGETEXT=50%,10%,2,1, eo ,  Title  ,45\nPAGETEXT=1,1,1,1,,t,x\n"
                            "PAGESHAPE=50%,50%,1,1,tr,#00FF00\nPAGESHAPE=1,1,1,1,L,,2-4\nPAGESHAPE=x,1,1,1,L,"));
    ASSERT_EQ(deck.Script().PageTexts.Count(), 2);
    EXPECT_EQ(deck.Script().PageTexts[0], "EO");
    EXPECT_DOUBLE_EQ(Text(0).Left, 10.5);
    EXPECT_DOUBLE_EQ(Text(0).Top, 2.97);
    EXPECT_DOUBLE_EQ(Text(0).Width, 2);
    EXPECT_EQ(Text(0).Text, "Title");
    EXPECT_EQ(Text(0).Angle, 45);
    // An angle that is no number becomes 0 and the text is still kept.
    EXPECT_EQ(Text(1).Angle, 0);
    // Three PAGESHAPE lines leave two shapes, because the one with the invalid position x is not
    // added.
    ASSERT_EQ(deck.Script().PageShapes.Count(), 2);
    EXPECT_EQ(deck.Script().PageShapes[0], "TR");
    EXPECT_DOUBLE_EQ(Shape(0).Left, 10.5);
    EXPECT_DOUBLE_EQ(Shape(0).Top, 14.85);
    EXPECT_EQ(Shape(0).Colour, MakeColor(0, 255, 0));
    // A shape has no text of its own; this field carries its page range.
    EXPECT_EQ(Shape(1).Text, "2-4");
    EXPECT_TRUE(Shape(0).Text.isEmpty());

    // LANDSCAPE exchanges the sides although PAGE still names 21 first, so 50% is now 14.85 across
    // and 10.5 down.
    Validate(QStringLiteral("PAGE=21,29.7,LANDSCAPE,HV\nPAGESHAPE=50%,50%,1,1,,"));
    EXPECT_DOUBLE_EQ(Shape(0).Left, 14.85);
    EXPECT_DOUBLE_EQ(Shape(0).Top, 10.5);
    Validate(QStringLiteral("CARDS=1"));
    EXPECT_EQ(deck.Script().PageShapes.Count() + deck.Script().PageTexts.Count(), 0);
}

TEST_F(PageDecorations, PageImageIsSetBeforeItsTests)
{
    Validate(QStringLiteral("PAGEIMAGE=pic.png,pe"));
    EXPECT_EQ(deck.Script().Report.PageImage(), "pic.png");
    EXPECT_TRUE(deck.Script().Report.PageImageProportional());
    EXPECT_TRUE(deck.Script().Report.PageImageSkipEven());
    EXPECT_FALSE(deck.Script().Report.PageImageSkipOdd());

    // The second line replaces the picture name although the file is missing. Its wrong flags are
    // refused as a whole: the p of px does not count, and the o of the first line stays in force.
    Validate(QStringLiteral("PAGEIMAGE=pic.png,o\nPAGEIMAGE=missing.png,px"));
    EXPECT_EQ(deck.Script().Report.PageImage(), "missing.png");
    EXPECT_TRUE(deck.Script().Report.PageImageSkipOdd());
    EXPECT_FALSE(deck.Script().Report.PageImageProportional());
    // Only the flags comment the line out.
    EXPECT_TRUE(deck.Script().Lines[1].startsWith(QLatin1Char(';')));
    Validate(QStringLiteral("PAGEIMAGE=missing.png"));
    // A missing picture alone sets HasErrors but leaves the script line as it was.
    EXPECT_FALSE(deck.Script().Lines[0].startsWith(QLatin1Char(';')));
    EXPECT_TRUE(deck.Script().HasErrors);

    // A script with SAVE lines may write the picture itself.
    EXPECT_TRUE(Fresh(QStringLiteral("SAVE=1,missing.png\nPAGEIMAGE=missing.png")).isEmpty());
    // The picture and its flags do not outlive a validation, so a script without PAGEIMAGE ends
    // with neither.
    Validate(QStringLiteral("CARDS=1"));
    EXPECT_TRUE(deck.Script().Report.PageImage().isEmpty());
    EXPECT_FALSE(deck.Script().Report.PageImageSkipOdd());
}

TEST_F(PageDecorations, PageBreakKeepsTheLastExpandedSequence)
{
    // The second line replaces the first and does not add to it. The braces are worked out before
    // storing, so x{1+1} becomes x2, while the bar stays in the text.
    Validate(QStringLiteral("PAGEBREAK=a|b\nPAGEBREAK=x{1+1}|y"));
    EXPECT_EQ(deck.Script().PageBreakText, "x2|y");
    Validate(QStringLiteral("CARDS=1"));
    EXPECT_TRUE(deck.Script().PageBreakText.isEmpty());
}

} // namespace
