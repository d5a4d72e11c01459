// The checks of the bitmap-effect directives, and the HTML size factors
// that FACTORS puts in force during the validation.
#include "engine/CheckCaseSupport.h"
#include "support/TestSupport.h"

namespace {

const TCheckCase kEffectCases[] = {
    // A corner keyword takes a level; colours take none; a mixture is no
    // colour sequence.
    {"CHROMAKEY",
     "CHROMAKEY=topleft,10\n"
     "CHROMAKEY=#FF0000|#00FF00,xyz\n"
     "CHROMAKEY=TOPLEFT,1x0\n"
     "CHROMAKEY=topleft|#FFFFFF\n",
     "3: Invalid expression <1x0>\n"
     "4: Invalid parameter <TOPLEFT|#FFFFFF>\n"},
    {"COLORCHANGE",
     "COLORCHANGE=1,0,0,2,2,#FF0000|#00FF00,#0000FF@90,10,S 1|2,mask.png,schema,0.5,20\n"
     "COLORCHANGE=x,0,0,0,2,#FF0000@90,#q,1%,Q,,,1|2,x\n",
     "2: Warning: The element width is zero\n"
     "2: Wrong range <x>\n"
     "2: Invalid color <#FF0000@90>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid integer expression <1%>\n"
     "2: Invalid COLORCHANGE flags <Q>, only "
     "S/V/H/R/L/B/I/N/C/A/P/O/D/E/T/F/W/M/X/Y/1/2/3/4/5/6/7/8/9/0 are accepted\n"
     "2: Invalid expression <1|2>\n"
     "2: Invalid integer expression <x>\n"},
    // The outline takes a gradient but no sequence.
    {"CONTOUR",
     "CONTOUR=1,0,0,2,2,#FF0000#00FF00@45,,O,,,,C L,,\n"
     "CONTOUR=1,0,0,2,0,#FF0000|#00FF00,2cm,X,,y,,Q,x\n",
     "2: Warning: The element height is zero\n"
     "2: Invalid color <#FF0000|#00FF00>\n"
     "2: Invalid expression <2cm>\n"
     "2: Invalid pattern <X>, only O/D/S are accepted\n"
     "2: Invalid expression <y>\n"
     "2: Invalid CONTOUR flags <Q>, only C/L are accepted\n"
     "2: Invalid expression <x>\n"},
    // Both ranges of "source|destination" are checked; the destination's
    // size warning comes with the source's, before the range.
    {"COPY",
     "COPY=1-3|4-6,0,0,1,1\n"
     "COPY=1-3|x,0,0,1,1cm,0,0,0,1,5%,Q\n",
     "2: Warning: The element width is zero\n"
     "2: Wrong range <x>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid expression <5%>\n"
     "2: Invalid COPY flags <Q>, only H/V are accepted\n"},
    {"FACTORS", "FACTORS=abc,x,\n", ""},
    // The range alone resets the transformation; an empty corner is skipped.
    {"TRANSFORM",
     "TRANSFORM=1\n"
     "TRANSFORM=1,0,0,1,0,1,1,,1\n"
     "TRANSFORM=x,0,0,1,0,1cm,1,0,1,5%\n",
     "3: Wrong range <x>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <5%>\n"},
    {"LAYERDRAW",
     "LAYERDRAW=1,a|b,50@90,0,0,45,100,100\n"
     "LAYERDRAW=x,a,50@9x,0,1|2,1%\n",
     "2: Wrong range <x>\n"
     "2: Invalid expression <50@9x>\n"
     "2: Invalid expression <1|2>\n"
     "2: Invalid expression <1%>\n"},
    // No range; the alpha drops "%" before its check; no "|" among the flags.
    {"LAYER",
     "LAYER\n"
     "LAYER=50%@90,0,0,45,name,100,100,C\n"
     "LAYER=1@2@3,0,1|2,1%,n,0,0,C|C\n",
     "3: Invalid expression <1@2@3>\n"
     "3: Invalid expression <1|2>\n"
     "3: Invalid expression <1%>\n"
     "3: Invalid LAYER flags <C|C>, only C are accepted\n"},
    {"LIMIT",
     "LIMIT=1,on\n"
     "LIMIT=1,yes\n"
     "LIMIT=x,\n",
     "2: Invalid flag for text <YES>, only ON/OFF are accepted\n"
     "3: Wrong range <x>\n"
     "3: Invalid flag for text <>, only ON/OFF are accepted\n"},
};

INSTANTIATE_TEST_SUITE_P(Effects, DirectiveCheckCases, ::testing::ValuesIn(kEffectCases), CaseName);

// Whatever the system's decimal separator; a value that is no number keeps
// the factor it had; braces are evaluated; the next validation starts at 1.
TEST_F(CheckRun, FactorsTakeEffectInTheValidation)
{
    CommaLocaleScope comma;
    Validate(QStringLiteral("FACTORS=1.2\nFACTORS=abc,{1+1},0.5\n"));
    EXPECT_DOUBLE_EQ(deck.Script().HtmlBackgroundFactor, 1.2);
    EXPECT_DOUBLE_EQ(deck.Script().HtmlFontFactor, 2);
    EXPECT_DOUBLE_EQ(deck.Script().HtmlImageFactor, 0.5);
    Validate(QStringLiteral("CARDS=1\n"));
    EXPECT_DOUBLE_EQ(deck.Script().HtmlBackgroundFactor, 1);
    EXPECT_DOUBLE_EQ(deck.Script().HtmlFontFactor, 1);
}

} // namespace
