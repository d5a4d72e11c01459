// How a TEXT or TEXTFONT line is read for a card: text, box, format,
// angle, path values and factors, as tables of the lines' forms.
#include "TextTestSupport.h"

#include "text/TextFormat.h"

#include <cmath>

namespace {

using namespace TextFormat;

// Each test passes the parameters of TEXT or TEXTFONT lines through Read and compares the fields
// of the job it returns. Read works on a deck of 236 x 118 pixel cards and takes the font switches
// from deck.Run, so a test sets those before it reads a line. Control also runs the other way: a
// TEXTFONT line leaves its font, switches and colours in deck.Run for later lines. Parameters
// count by position, so the runs of commas in the tables decide which value is meant.
class TextLine : public TextDeck {};

// Left and top have no flag of their own, so "left,top" leaves just SingleLine and NoPrefix. A
// line without the two words reads like "center,center". SingleLine comes with a known vertical
// word, so "nowhere" leaves NoPrefix alone.
TEST_F(TextLine, AlignmentWordsGiveTheFormatAndCodes)
{
    const struct {
        const char* Params;
        TTextFormat Format;
        int HCode;
        int VCode;
        // Not derived from HCode: the unknown word "middle" gives kAlignLeft but kPathCentred.
        int PathAlign;
        // The wrap words share one Format and the same codes, so this field alone tells wwcenter
        // and wwbottom from wordwrap and wwtop.
        TWrapShift Shift;
    } cases[] = {
        {"1,\"A\"", Center | SingleLine | VCenter | NoPrefix, kAlignCenter, kAlignMiddle, kPathCentred,
         TWrapShift::None},
        {"1,\"A\",0,0,6,3,left,top", SingleLine | NoPrefix, kAlignLeft, kAlignTop, kPathFromStart, TWrapShift::None},
        {"1,\"A\",0,0,6,3,right,bottom", Right | SingleLine | Bottom | NoPrefix, kAlignRight, kAlignBottom,
         kPathReversed, TWrapShift::None},
        {"1,\"A\",0,0,6,3,center,center", Center | SingleLine | VCenter | NoPrefix, kAlignCenter, kAlignMiddle,
         kPathCentred, TWrapShift::None},
        {"1,\"A\",0,0,6,3,Left,wordwrap", WordBreak | NoPrefix, kAlignLeft, kAlignTop, kPathFromStart,
         TWrapShift::None},
        {"1,\"A\",0,0,6,3,left,wwtop", WordBreak | NoPrefix, kAlignLeft, kAlignTop, kPathFromStart, TWrapShift::None},
        {"1,\"A\",0,0,6,3,left,wwcenter", WordBreak | NoPrefix, kAlignLeft, kAlignTop, kPathFromStart,
         TWrapShift::Centre},
        {"1,\"A\",0,0,6,3,left,wwbottom", WordBreak | NoPrefix, kAlignLeft, kAlignTop, kPathFromStart,
         TWrapShift::Bottom},
        {"1,\"A\",0,0,6,3,left,charwrap", VCenter | NoPrefix, kAlignLeft, kAlignMiddle, kPathFromStart,
         TWrapShift::None},
        {"1,\"A\",0,0,6,3,middle,nowhere", NoPrefix, kAlignLeft, kAlignTop, kPathCentred, TWrapShift::None},
        // A line break turns a single line into broken lines.
        {"1,\"A#LINE#BREAK#B\",0,0,6,3,left,top", WordBreak | NoPrefix, kAlignLeft, kAlignTop, kPathFromStart,
         TWrapShift::None},
    };
    // The parameters are printed on failure because they identify the row.
    for (const auto& c : cases) {
        const TTextJob job = Read(QString::fromLatin1(c.Params));
        EXPECT_EQ(job.Format, c.Format) << c.Params;
        EXPECT_EQ(job.HCode, c.HCode) << c.Params;
        EXPECT_EQ(job.VCode, c.VCode) << c.Params;
        EXPECT_EQ(job.PathAlign, c.PathAlign) << c.Params;
        EXPECT_EQ(job.Shift, c.Shift) << c.Params;
    }
}

TEST_F(TextLine, NoClipSwitchAddsItsFlag)
{
    // The switch adds to the flags of the alignment words and replaces none of them: the rest
    // equals the "left,top" row above.
    deck.Run.FontNoClip = true;
    EXPECT_EQ(Read(QStringLiteral("1,\"A\",0,0,6,3,left,top")).Format, NoClip | SingleLine | NoPrefix);
}

TEST_F(TextLine, TextIsExpandedDecodedAndPicked)
{
    const struct {
        const char* Params;
        int Card;
        QString Text;
        QString Drawn;
        bool Wide;
    } cases[] = {
        {"1-4,\"A#LINE#BREAK#B\"", 1, QStringLiteral("A\rB"), QStringLiteral("A\rB"), false},
        {"1-4,\"a\\13\\b\"", 1, QStringLiteral("a\rb"), QStringLiteral("a\rb"), false},
        {"1-4,\"x|y\"", 2, QStringLiteral("y"), QStringLiteral("y"), false},
        {"1-4,\"{1+1}\"", 1, QStringLiteral("2"), QStringLiteral("2"), false},
        {"1-4,\"&lt;&#65;&amp;&gt;\"", 1, QStringLiteral("<A&>"), QStringLiteral("<A&>"), false},
        // Hexadecimal entities are drawn as the wide text; the other
        // entities stay in it.
        {"1-4,\"&#x263A;&amp;\"", 1, QStringLiteral("&#x263A;&"), QStringLiteral("\u263A&amp;"), true},
    };
    for (const auto& c : cases) {
        const TTextJob job = Read(QString::fromLatin1(c.Params), false, c.Card);
        EXPECT_EQ(job.Text, c.Text) << c.Params;
        EXPECT_EQ(job.Drawn, c.Drawn) << c.Params;
        EXPECT_EQ(job.Wide, c.Wide) << c.Params;
    }
}

// "center,top" would otherwise give a single line. The breaks put between the characters need
// WordBreak, so SingleLine has to go, as it does for #LINE#BREAK#.
TEST_F(TextLine, VerticalSwitchPutsEveryCharacterOnALine)
{
    deck.Run.FontVertical = true;
    const TTextJob job = Read(QStringLiteral("1,\"ABC\",0,0,6,3,center,top"));
    EXPECT_EQ(job.Drawn, QStringLiteral("A\rB\rC"));
    EXPECT_TRUE(job.Format & WordBreak);
    EXPECT_FALSE(job.Format & SingleLine);
}

// The shape of the box sets the row length: six characters make two rows of three in a 6 x 3 box,
// and three rows of two in a 2 x 3 box. These rows are joined by CR LF, whereas the vertical
// switch uses a bare CR.
TEST_F(TextLine, CharacterWrapMakesANearSquareBlock)
{
    EXPECT_EQ(Read(QStringLiteral("1,\"ABCDEF\",0,0,6,3,center,charwrap")).Drawn, QStringLiteral("ABC\r\nDEF"));
    EXPECT_EQ(Read(QStringLiteral("1,\"ABCDEF\",0,0,2,3,center,charwrap")).Drawn, QStringLiteral("AB\r\nCD\r\nEF"));
}

// Centimetres become whole pixels at 100 / 2.54 = 39.37 per cm: 1 gives 39, 0.5 gives 20 and a
// width of 2 gives 79, so the right edge is 39 + 79 = 118. A negative size sets its mirror flag
// and leaves the box where the positive size puts it. Sizes and positions may be expressions in
// braces.
TEST_F(TextLine, BoxInPixelsWithMirroringFromNegativeSizes)
{
    const struct {
        const char* Params;
        TRect Box;
        bool MirrorX;
        bool MirrorY;
    } cases[] = {
        {"1,\"A\",1,0.5,2,1", {39, 20, 118, 59}, false, false},
        {"1,\"A\",1,0.5,-2,1", {39, 20, 118, 59}, true, false},
        {"1,\"A\",1,0.5,2,-1", {39, 20, 118, 59}, false, true},
        {"1,\"A\",{1/2},0,{2*2},1", {20, 0, 177, 39}, false, false},
    };
    for (const auto& c : cases) {
        const TTextJob job = Read(QString::fromLatin1(c.Params));
        EXPECT_EQ(job.Box, c.Box) << c.Params;
        EXPECT_EQ(job.MirrorX, c.MirrorX) << c.Params;
        EXPECT_EQ(job.MirrorY, c.MirrorY) << c.Params;
    }
}

// Angles are brought into 0 to 360: -800 + 3 * 360 = 280. A diagonal switch applies when the angle
// is missing or empty, and a given angle such as 45 wins over it. The second diagonal is the first
// one negated: 360 - 18.5078 = 341.4922.
TEST_F(TextLine, AngleFromItsParameterOrTheDiagonals)
{
    const struct {
        const char* Params;
        bool Diag1;
        bool Diag2;
        double Angle;
    } cases[] = {
        {"1,\"A\",0,0,6,2,center,center", false, false, 0},
        {"1,\"A\",0,0,6,2,center,center,30", false, false, 30},
        {"1,\"A\",0,0,6,2,center,center,-90", false, false, 270},
        {"1,\"A\",0,0,6,2,center,center,-800", false, false, 280},
        {"1,\"A\",0,0,6,2,center,center,{10*3}", false, false, 30},
        // The slope of the box in pixels (236 x 79): about 18.43 degrees.
        {"1,\"A\",0,0,6,2,center,center", true, false, 18.5078},
        {"1,\"A\",0,0,6,2,center,center,", true, false, 18.5078},
        {"1,\"A\",0,0,6,2,center,center", false, true, 341.4922},
        {"1,\"A\",0,0,6,2,center,center,45", true, false, 45},
    };
    // Both switches are set for every row, since deck.Run keeps its values from one reading to the
    // next. The slope comes from the rounded pixels, atan(79 / 236) = 18.508, and the tolerance of
    // 0.01 is tight enough to tell it from the 18.435 of an exact 3 to 1 box.
    for (const auto& c : cases) {
        deck.Run.FontDiag1 = c.Diag1;
        deck.Run.FontDiag2 = c.Diag2;
        EXPECT_NEAR(Read(QString::fromLatin1(c.Params)).Angle, c.Angle, 0.01) << c.Params;
    }
}

// The outline opens the way to the offset, and for TEXT the offset opens the way to the angle:
// with an empty offset the 10 after it is not read. An outline of 0 still counts as given, while
// an empty one does not. An offset that is not read stays at 25.
TEST_F(TextLine, OutlineOffsetAndLetterAngleAreReadOnlyBehindAnOutline)
{
    const struct {
        const char* Params;
        bool TextFont;
        bool Outline;
        // In pixels: 0.1 cm is 3.94 and rounds to 4.
        int Width;
        bool OffsetGiven;
        int Offset;
        bool AngleGiven;
        double Angle;
    } cases[] = {
        {"1,\"A\",0,0,6,3,center,center,0,100,,40,10", false, false, 0, false, 25, false, 0},
        {"1,\"A\",0,0,6,3,center,center,0,100,0,40,10", false, true, 0, true, 40, true, 10},
        {"1,\"A\",0,0,6,3,center,center,0,100,0.1,,10", false, true, 4, false, 25, false, 0},
        {"1,\"A\",0,0,6,3,center,center,0,100,0.1,30", false, true, 4, true, 30, false, 0},
        // TEXTFONT counts a present inset and angle as given, even empty.
        {"1,\"A\",0,0,6,3,center,center,0,100,Arial,10,,,,0.1,,", true, true, 4, true, 0, true, 0},
        {"1,\"A\",0,0,6,3,center,center,0,100,Arial,10,,,,,40,5", true, false, 0, false, 25, false, 0},
    };
    for (const auto& c : cases) {
        const TTextJob job = Read(QString::fromLatin1(c.Params), c.TextFont);
        EXPECT_EQ(job.OutlineGiven, c.Outline) << c.Params;
        EXPECT_EQ(job.OutlineWidth, c.Width) << c.Params;
        EXPECT_EQ(job.OffsetGiven, c.OffsetGiven) << c.Params;
        EXPECT_EQ(job.CircleOffset, c.Offset) << c.Params;
        EXPECT_EQ(job.LetterAngleGiven, c.AngleGiven) << c.Params;
        EXPECT_EQ(job.LetterAngle, c.Angle) << c.Params;
    }
}

// Factors are percentages that default to 100 when the parameter is absent. Alpha is given in
// percent and kept as 0 to 255: 50 gives 127.5, stored as 127, and an empty one means 255.
TEST_F(TextLine, FactorsAndAlpha)
{
    const struct {
        const char* Params;
        double Width;
        double Height;
        int Alpha;
    } cases[] = {
        {"1,\"A\",0,0,6,3", 100, 100, 255},
        {"1,\"A\",0,0,6,3,center,center,0,50,,,,50,200", 50, 200, 127},
        {"1,\"A\",0,0,6,3,center,center,0,,,,,{25*2}", 50, 100, 255},
        // A present but empty factor counts as 0.
        {"1,\"A\",0,0,6,3,center,center,0,,,,,", 0, 100, 255},
    };
    for (const auto& c : cases) {
        const TTextJob job = Read(QString::fromLatin1(c.Params));
        EXPECT_EQ(job.WidthFactor, c.Width) << c.Params;
        EXPECT_EQ(job.HeightFactor, c.Height) << c.Params;
        EXPECT_EQ(job.Draw.StartAlpha, c.Alpha) << c.Params;
    }
}

// The deck values differ from the defaults, so a TEXTFONT reading that took them over would show
// up in the second part.
TEST_F(TextLine, TextSpacingAndArcComeFromTheDeckForTextAndFromTheLineForTextFont)
{
    deck.Run.FontCircleArc = 2;
    deck.Run.FontDefaultSpacing = false;
    deck.Run.FontCharSpace = 7;
    TTextJob job = Read(QStringLiteral("1,\"A\",0,0,6,3"));
    EXPECT_EQ(job.Arc, 2);
    EXPECT_FALSE(job.DefaultSpacing);
    EXPECT_EQ(job.CharSpace, 7);

    job = Read(QStringLiteral("1,\"A\",0,0,6,3,center,center,0,100,Arial,10,E"), true);
    EXPECT_EQ(job.Arc, 1);
    EXPECT_TRUE(job.DefaultSpacing);
    // The arc from the letter E belongs to this job alone; the deck keeps its own.
    EXPECT_EQ(deck.Run.FontCircleArc, 2);

    // An empty spacing takes the last width.
    job = Read(QStringLiteral("1,\"A\",0,0,6,3,center,center,0,100,Arial,10,,,,,,,"), true);
    EXPECT_FALSE(job.DefaultSpacing);
    // 236 is the box width of 6 cm in pixels.
    EXPECT_EQ(job.CharSpace, 236);
}

TEST_F(TextLine, TextFontSetsFontSwitchesAndColoursForTheLinesAfterIt)
{
    // Set beforehand to show that TEXTFONT leaves alone the switches it has no letter for.
    deck.Run.FontAutoShrink = true;
    const TTextJob job = Read(QStringLiteral("1,\"A\",0,0,6,3,center,center,0,100,Times New Roman,{5*2},BTO,#FF0000,#00FF00"),
                              true);
    (void)job;
    EXPECT_EQ(deck.Run.CanvasFont.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(deck.Run.CanvasFont.Size, 10);
    EXPECT_TRUE(deck.Run.CanvasFont.Bold);
    EXPECT_TRUE(deck.Run.FontHollow);
    EXPECT_FALSE(deck.Run.FontTransparent); // hollow switches it off
    EXPECT_TRUE(deck.Run.FontAutoShrink);   // not one of TEXTFONT's letters
    EXPECT_EQ(deck.Run.FontColor, QStringLiteral("#FF0000"));
    EXPECT_EQ(deck.Run.FontBackColor, QStringLiteral("#00FF00"));
    // Calling back() on an empty vector is undefined, so the test must stop here if no rectangle
    // was recorded.
    ASSERT_FALSE(deck.Run.ElementRects.empty());
    EXPECT_EQ(deck.Run.ElementRects.back(), (TRect{0, 0, 236, 118}));
}

} // namespace
