// The checks of the font and text directives: fonts looked up among the
// installed ones after the FONTCHANGE replacements, missing fonts listed,
// and the form font that FONT sets. "NoSuchFontQ" stands for a font that is
// installed nowhere; Arial resolves to its metric-compatible stand-in.
#include "engine/CheckCaseSupport.h"

namespace {

const TCheckCase kFontTextCases[] = {
    // Braced parts are left to the build; the style takes no sequence here.
    {"FONT",
     "FONT=Arial,12,B,#000000\n"
     "FONT={f},{s},{b},,,1,1,2,2,0,45\n"
     "FONT=NoSuchFontQ,1cm,B|I,#q,#q,1|2,0,x,(1),2%,5%\n",
     "3: Unknown font <NoSuchFontQ>\n"
     "3: Invalid size <1cm>\n"
     "3: Invalid style (B/I/U/S/T/N/C/R/H/Q/E/Z/F/V/P/O/D/G/A/X/Y/L) <B|I>\n"
     "3: Invalid color <#q>\n"
     "3: Invalid color <#q>\n"
     "3: Invalid expression <1|2>\n"
     "3: Invalid expression <x>\n"
     "3: Invalid expression <2%>\n"
     "3: Invalid expression <5%>\n"},
    {"FONTALIAS",
     "FONTALIAS=1,off\n"
     "FONTALIAS=x,maybe\n",
     "2: Wrong range <x>\n"
     "2: Invalid font aliasing value <maybe>, only ON/OFF are accepted\n"},
    {"FONTCHANGE",
     "FONTCHANGE=OfficeFaceQ,Arial\n"
     "FONTCHANGE=OfficeFaceQ,NoSuchFontQ\n",
     "2: Unknown font <NoSuchFontQ>\n"},
    // Fonts and sizes are sequences, with no exemption for braces.
    {"FONTRANGE",
     "FONTRANGE=1,Arial|DejaVu Sans,10|12,B|I,#000000,#FFFFFF\n"
     "FONTRANGE=x,Arial|NoSuchFontQ,{s},B|K,#q,,1cm,0,x,0,1%,2%\n",
     "2: Wrong range <x>\n"
     "2: Unknown font <Arial|NoSuchFontQ>\n"
     "2: Invalid size <{s}>\n"
     "2: Invalid style (B/I/U/S/T/N/C/R/H/Q/E/Z/F/V/P/O/D/G/A/X/Y/L) <B|K>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid expression <x>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid expression <2%>\n"},
    // The range comes before the size warning; an empty position is
    // skipped, an empty alignment is not.
    {"TEXT",
     "TEXT=1,\"x\"\n"
     "TEXT=1,\"x\",,0,2,2,left|right,wwtop,45,50@90,0.1,0.2,10,1,1\n"
     "TEXT=x,\"x\",2cm,0,0,1,,top\n"
     "TEXT=1,\"x\",0,0,1,1,center,middle,1%,50@@,1cm,x,1%,1%,y\n",
     "3: Wrong range <x>\n"
     "3: Warning: The element width is zero\n"
     "3: Invalid expression <2cm>\n"
     "3: Invalid alignment <>, only LEFT/CENTER/RIGHT are accepted\n"
     "4: Invalid alignment <middle>, only TOP/CENTER/BOTTOM/WORDWRAP/CHARWRAP/WWTOP/WWCENTER/WWBOTTOM are accepted\n"
     "4: Invalid expression <1%>\n"
     "4: Invalid expression <50@@>\n"
     "4: Invalid expression <1cm>\n"
     "4: Invalid expression <x>\n"
     "4: Invalid expression <1%>\n"
     "4: Invalid expression <1%>\n"
     "4: Invalid expression <y>\n"},
    // Its style admits sequences.
    {"TEXTFONT",
     "TEXTFONT=1,\"x\",0,0,2,2,center,center,0,100,Arial,12,B|I,#000000,#FFFFFF\n"
     "TEXTFONT=1,\"x\",0,0,2,2,center,center,,,NoSuchFontQ,1cm,K,#q,,1cm,x,1%,y,1%,2%\n",
     "2: Unknown font <NoSuchFontQ>\n"
     "2: Invalid size <1cm>\n"
     "2: Invalid style (B/I/U/S/T/N/C/R/H/Q/E/Z/F/V/P/O/D/G/A/X/Y/L) <K>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid expression <x>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid expression <y>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid expression <2%>\n"},
    {"TEXTLIMIT",
     "TEXTLIMIT=1\n"
     "TEXTLIMIT=1,on,OFF\n"
     "TEXTLIMIT=x,yes,\n",
     "3: Wrong range <x>\n"
     "3: Invalid flag for text <YES>, only ON/OFF are accepted\n"
     "3: Invalid flag for HTML <>, only ON/OFF are accepted\n"},
};

INSTANTIATE_TEST_SUITE_P(FontsTexts, DirectiveCheckCases, ::testing::ValuesIn(kFontTextCases), CaseName);

TEST_F(CheckRun, FontSetsTheFormFontPartByPart)
{
    EXPECT_EQ(Validate(QStringLiteral("FONT=Arial,12,B,#000000\n")), QStringList());
    EXPECT_EQ(deck.Script().FormFontName, QStringLiteral("Arial"));
    EXPECT_EQ(deck.Script().FormFontSize, 12);
    EXPECT_EQ(deck.Script().FormFontColor, 0u);
    EXPECT_EQ(deck.Script().FormFontBackColor, 0xFFFFFFu);

    // A failing part keeps what the last line set; a size that is no
    // integer sets 10.
    Validate(QStringLiteral("FONT=DejaVu Serif,14,,#0000FF,#00FF00\n"
                            "FONT=NoSuchFontQ,2*7\n"
                            "FONT=Arial,1cm,,#q\n"));
    EXPECT_EQ(deck.Script().FormFontName, QStringLiteral("Arial"));
    EXPECT_EQ(deck.Script().FormFontSize, 10);
    EXPECT_EQ(deck.Script().FormFontColor, 0xFF0000u); // blue: red is the low byte
    EXPECT_EQ(deck.Script().FormFontBackColor, 0x00FF00u);

    Validate(QStringLiteral("FONT={name},{size}\n"));
    EXPECT_EQ(deck.Script().FormFontName, QStringLiteral("{name}"));
    EXPECT_EQ(deck.Script().FormFontSize, 10);

    // Every validation starts from Arial 10, black on white.
    Validate(QStringLiteral("CARDS=1\n"));
    EXPECT_EQ(deck.Script().FormFontName, QStringLiteral("Arial"));
    EXPECT_EQ(deck.Script().FormFontColor, 0u);
}

TEST_F(CheckRun, FontChangeAppliesToTheLinesAfterIt)
{
    EXPECT_EQ(Validate(QStringLiteral("FONT=OfficeFaceQ,12\n"
                                      "FONTCHANGE=OfficeFaceQ,Arial\n"
                                      "FONT=officefaceq,12\n"
                                      "TEXTFONT=1,\"x\",0,0,1,1,left,top,0,100,OfficeFaceQ\n")),
              (QStringList{"1: Unknown font <OfficeFaceQ>"}));
    // The name as written, not its replacement.
    EXPECT_EQ(deck.Script().FormFontName, QStringLiteral("officefaceq"));
    EXPECT_EQ(deck.Script().MapFontName(QStringLiteral("OfficeFaceQ")), QStringLiteral("Arial"));
}

TEST_F(CheckRun, AFontChangeToAMissingFontRecordsNoReplacement)
{
    EXPECT_EQ(Validate(QStringLiteral("FONTCHANGE=OfficeFaceQ,NoSuchFontQ\nFONT=OfficeFaceQ,12\n")),
              (QStringList{"1: Unknown font <NoSuchFontQ>", "2: Unknown font <OfficeFaceQ>"}));
    EXPECT_EQ(deck.Script().MissingFonts.ToStringList(), (QStringList{"NoSuchFontQ", "OfficeFaceQ"}));
}

TEST_F(CheckRun, MissingFontsAreListedOncePerValidation)
{
    Validate(QStringLiteral("FONT=NoSuchFontQ,12\n"
                            "TEXTFONT=1,\"x\",0,0,1,1,left,top,0,100,nosuchfontq\n"
                            "HTMLFONT=big,NoSuchFontQ,12,B,#000000\n"
                            "FONTRANGE=1,Arial|OtherFaceQ,12\n"));
    EXPECT_EQ(deck.Script().MissingFonts.ToStringList(), (QStringList{"NoSuchFontQ", "Arial|OtherFaceQ"}));
    Validate(QStringLiteral("FONT=Arial,12\n"));
    EXPECT_EQ(deck.Script().MissingFonts.Count(), 0);
}

} // namespace
