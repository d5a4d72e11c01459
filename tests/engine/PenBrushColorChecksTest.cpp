// The checks of the pen, brush and colour directives: keywords quoted
// upper-cased, BRUSH's custom picture looked for, and the colour kinds that
// each parameter admits.
#include "engine/CheckCaseSupport.h"

namespace {

const TCheckCase kPenBrushColorCases[] = {
    // A plain style ends the check; a missing custom picture is reported
    // after the file test's own line.
    {"BRUSH",
     "BRUSH=1,square\n"
     "BRUSH=1,SOLID,x,y,z\n"
     "BRUSH=1,dots\n"
     "BRUSH=1,custom\n"
     "BRUSH=1,CUSTOM,pic.png,1,1,ARTP\n"
     "BRUSH=x,CUSTOM,missing.png,2cm,1,Q\n",
     "3: Invalid style <DOTS>, only SOLID/DIAGLEFT/DIAGRIGHT/CROSS/SQUARE/HORIZONTAL/VERTICAL/CUSTOM are accepted\n"
     "4: You must specify a custom brush image, width and height\n"
     "6: Wrong range <x>\n"
     "6: Missing image file <missing.png>\n"
     "6: Invalid image <missing.png>\n"
     "6: Invalid expression <2cm>\n"
     "6: Invalid BRUSH flags <Q>, only A/R/T/P are accepted\n"},
    {"EDGE",
     "EDGE=1,dash,,round,miter\n"
     "EDGE=1,CUSTOM\n"
     "EDGE=1,custom,OX\n"
     "EDGE=1,DASH,OX,pointy,\n"
     "EDGE=x,wavy,x,,slanted\n",
     "2: You must specify a custom edge pattern\n"
     "3: Invalid pattern <OX>, only O/D/S are accepted\n"
     "4: Invalid tip <POINTY>, only ROUND/SQUARE/FLAT are accepted\n"
     "5: Wrong range <x>\n"
     "5: Invalid style <WAVY>, only SOLID/INSIDE/DOT/DASH/DASHDOT/DASHDOTDOT/NULL/CUSTOM are accepted\n"
     "5: Invalid join <SLANTED>, only ROUND/BEVEL/MITER are accepted\n"},
    // A gradient fills, but the border is plain colours only.
    {"FILL",
     "FILL=1,1,1,#FF0000#0000FF@90,#000000|#FFFFFF,B A\n"
     "FILL=x,1cm,1,#q,#FF0000#0000FF@90,C\n",
     "2: Wrong range <x>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid color <#FF0000#0000FF@90>\n"
     "2: Invalid FILL flags <C>, only B/A are accepted\n"},
    {"GRADIENTS",
     "GRADIENTS=1,1\n"
     "GRADIENTS=1,2,45,N F,0.5,0.5,#FF0000,1,0,0,map\n"
     "GRADIENTS=x,1%,1|2,Q,x1,0.5,#q,1%\n",
     "3: Wrong range <x>\n"
     "3: Invalid expression <1%>\n"
     "3: Invalid expression <1|2>\n"
     "3: Invalid GRADIENTS flags <Q>, only N/F/M/A/P/D are accepted\n"
     "3: Invalid expression <x1>\n"
     "3: Invalid color <#q>\n"
     "3: Invalid expression <1%>\n"},
    // Brightness, contrast and saturation are written in capitals.
    {"COLOR",
     "COLOR=1,,&FF00FF\n"
     "COLOR=x,#q,&ff00ff\n",
     "2: Wrong range <x>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid Brightness/Contrast/Saturation <&ff00ff>\n"},
    {"COLORS",
     "COLORS=1,#ZZ0000+10,,#FF0000\u00e750,>5.5=,<1-2%,r1,r2\n"
     "COLORS=x,#FF0000,#q\n",
     "2: Wrong range <x>\n"
     "2: Invalid color <#q>\n"},
};

INSTANTIATE_TEST_SUITE_P(PensBrushesColors, DirectiveCheckCases, ::testing::ValuesIn(kPenBrushColorCases), CaseName);

// A missing custom picture leaves the line in the build; a parameter error
// comments it out.
TEST_F(CheckRun, AMissingBrushPictureKeepsTheLine)
{
    Validate(QStringLiteral("BRUSH=1,CUSTOM,missing.png,1,1\nBRUSH=1,dots\n"));
    EXPECT_EQ(deck.Script().Lines.ToStringList(), (QStringList{"BRUSH=1,CUSTOM,missing.png,1,1", ";BRUSH=1,dots"}));
    EXPECT_EQ(deck.Script().FaultyLines.Count(), 2);
    EXPECT_TRUE(deck.Window.Validated);
}

// A script with a SAVE line may make its pictures during the build.
TEST_F(CheckRun, NoPictureIsLookedForBesideASaveLine)
{
    EXPECT_EQ(Validate(QStringLiteral("BRUSH=1,CUSTOM,missing.png,1,1\nSAVE=1,out.png\n")), QStringList());
}

} // namespace
