// The checks of the HTML and rich-text directives, the rich-text mark of the
// drawing ones, and the HTML language.
#include "engine/CheckCaseSupport.h"

namespace {

// Rows work as script and complete log, so the lines missing from a log are the accepted ones.
// HTMLTEXT warns of the zero width before it reports the range, the reverse of TEXT. A missing
// HTMLIMAGE or HTMLBORDER picture gives two messages, one for the file and one for the image,
// while HTMLFILE and RTFFILE say nothing of a missing document. Braces put a value off until the
// build: HTMLKEY takes {Q} but refuses a bare Q. In HTMLMARGINS the sequence 1|2 passes as an
// expression next to the refused 1%.
const TCheckCase kHtmlRtfCases[] = {
    // Unlike TEXT an empty position fails; the angle is a number.
    {"HTMLTEXT",
     "HTMLTEXT=1,\"<b>x</b>\",0,0,2,2,#FFFFFF,45,eb,50\n"
     "HTMLTEXT=x,\"x\",,0,0,2,#q,{a},EB9,1@2@3\n",
     "2: Warning: The element width is zero\n"
     "2: Wrong range <x>\n"
     "2: Invalid expression <>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid HTMLTEXT flags <EB9>, only T/H/V/A/E/I/K/2/4/8/R/B/F/M/S/L/W/O/C/N/Z/X/Q/Y/P/J/G/U/D are accepted\n"
     "2: Invalid expression <1@2@3>\n"},
    // The memory flags are taken, and the line says they change nothing.
    {"HTMLTEXT_ZXQ",
     "HTMLTEXT=1,\"x\",0,0,2,2,,0,ET\n"
     "HTMLTEXT=1,\"x\",0,0,2,2,,0,EZ\n"
     "HTMLTEXT=1,\"x\",0,0,2,2,,0,qe\n",
     "2: Warning: HTMLTEXT flags Z, X and Q change nothing here: the browser always reads the document from a "
     "private temporary file\n"
     "3: Warning: HTMLTEXT flags Z, X and Q change nothing here: the browser always reads the document from a "
     "private temporary file\n"},
    // The file is first looked for by the build.
    {"HTMLFILE",
     "HTMLFILE=1,missing.html,0,0,2,2\n"
     "HTMLFILE=1,x.html,0,0,2,2,,1%,Z\n",
     "2: Invalid expression <1%>\n"
     "2: Invalid HTMLFILE flags <Z>, only T/H/V/A/E/I/2/4/8/R/B/W/O/C/N are accepted\n"},
    {"RTFTEXT",
     "RTFTEXT=1,\"x\",0,0,2,2,#FFFFFF,(45),t h\n"
     "RTFTEXT=1,\"x\",0,0,2,2,,0,A,x\n",
     "2: Invalid RTFTEXT flags <A>, only T/H/V are accepted\n"
     "2: Invalid expression <x>\n"},
    {"RTFFILE",
     "RTFFILE=1,missing.rtf,0,0,2,2\n"
     "RTFFILE=1,x.rtf,0,0,2cm,2,,0,A\n",
     "2: Invalid expression <2cm>\n"
     "2: Invalid RTFFILE flags <A>, only T/H/V are accepted\n"},
    {"HTMLFONT",
     "HTMLFONT=big,Arial,12,B 1,#000000,justify|left\n"
     "HTMLFONT={font},{name},{size},{style},#000000\n"
     "HTMLFONT=big,NoSuchFontQ,1cm,B9,#q,middle,1cm,,x,#FF0000@2,,y,,#q,z,1@2@3\n",
     "3: Unknown font <NoSuchFontQ>\n"
     "3: Invalid size <1cm>\n"
     "3: Invalid style (B/I/U/S/O/N/R/C/T/A/M/Q/D/L/G/E/J/H/Y/Z/K/W/V/F/X/P/1/2) <B9>\n"
     "3: Invalid color <#q>\n"
     "3: Invalid alignment <middle>, only LEFT/CENTER/RIGHT/JUSTIFY are accepted\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <x>\n"
     "3: Invalid color <#FF0000@2>\n"
     "3: Invalid expression <y>\n"
     "3: Invalid color <#q>\n"
     "3: Invalid expression <z>\n"
     "3: Invalid expression <1@2@3>\n"},
    {"HTMLFONTSTEP",
     "HTMLFONTSTEP=1,0.5,10,2\n"
     "HTMLFONTSTEP=x,,1%\n",
     "2: Wrong range <x>\n"
     "2: Invalid expression <>\n"
     "2: Invalid expression <1%>\n"},
    {"HTMLIMAGE",
     "HTMLIMAGE=1,logo,pic.png,1,1,P F,,0.1,,,,50\n"
     "HTMLIMAGE=x,  ,missing.png,1cm,1,K,1@2@3,x,,,,1%,font,,1%\n",
     "2: Wrong range <x>\n"
     "2: Image name can't be empty\n"
     "2: Missing image file <missing.png>\n"
     "2: Invalid image <missing.png>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid HTMLIMAGE flags <K>, only P/F/T/M/B/L/R/E/I/C/D/H/A/X/G/U/Q/Z/N/S are accepted\n"
     "2: Invalid expression <1@2@3>\n"
     "2: Invalid margin <x>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid expression <1%>\n"},
    {"HTMLKEY",
     "HTMLKEY=1,key,text,font,C|R\n"
     "HTMLKEY=1,key,text,font,{Q}\n"
     "HTMLKEY=x,key,text,font,Q\n",
     "3: Wrong range <x>\n"
     "3: Invalid HTMLKEY flags (C/R/F/Z/D) <Q>\n"},
    {"HTMLLANG", "HTMLLANG=\"de\"\n", ""},
    // Only the paragraph alignment may be empty.
    {"HTMLMARGINS",
     "HTMLMARGINS=p,1,1,1,1,,1.5,2,2,100,100,0\n"
     "HTMLMARGINS=p,1,,1,1,middle,x,y,z,1%,1|2,q\n",
     "2: Invalid margin <>\n"
     "2: Invalid alignment <middle>, only TOP/CENTER/BOTTOM are accepted\n"
     "2: Invalid line spacing <x>\n"
     "2: Invalid cell width <y>\n"
     "2: Invalid cell height <z>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid expression <q>\n"},
    // The type is quoted upper-cased; the border colour takes no gradient,
    // the background does.
    {"HTMLBORDER",
     "HTMLBORDER=box,dotted|dashed,#000000,1,0,0,0,0,0.2,#FF0000@50,50,,,pic.png,2\n"
     "HTMLBORDER=box,dots,#FF0000@50,x,,0,0,0,q,#q,,1cm,1cm,missing.png,1%\n",
     "2: Invalid HTML border <DOTS>, only RECTANGLE/DOTTED/DASHED/DOUBLE/GROOVE/RIDGE/INSET/OUTSET/NONE are accepted\n"
     "2: Invalid color <#FF0000@50>\n"
     "2: Invalid thickness <x>\n"
     "2: Invalid margin <>\n"
     "2: Invalid corner rounding <q>\n"
     "2: Invalid color <#q>\n"
     "2: Invalid min. height <1cm>\n"
     "2: Invalid max. height <1cm>\n"
     "2: Missing image file <missing.png>\n"
     "2: Invalid image <missing.png>\n"
     "2: Invalid expression <1%>\n"},
};

// Adds these rows to the shared directive suite. The prefix HtmlRtf keeps them apart from other
// tables run through the same suite and has to stay unique there.
INSTANTIATE_TEST_SUITE_P(HtmlRtf, DirectiveCheckCases, ::testing::ValuesIn(kHtmlRtfCases), CaseName);

// Each of the four drawing directives marks the deck, even with errors; a
// refused count does not, and the next validation starts unmarked.
TEST_F(CheckRun, DrawingRichTextMarksTheDeck)
{
    // The HTMLFILE line has the width 1cm, which is an error, and must set the mark all the same:
    // marking does not wait for the checks to succeed.
    for (const char* line : {"HTMLTEXT=1,x,0,0,1,1", "HTMLFILE=1,x,0,0,1cm,1", "RTFTEXT=1,x,0,0,1,1",
                             "RTFFILE=1,x,0,0,1,1"}) {
        Validate(QString::fromLatin1(line));
        EXPECT_TRUE(deck.Script().UsesRichText) << line;
        // Clears the mark between the directives. Without this step a mark left by one line could
        // hide that the next one sets none.
        Validate(QStringLiteral("CARDS=1\n"));
        EXPECT_FALSE(deck.Script().UsesRichText);
    }
    // Four parameters are too few, so the line is refused before it can mark the deck. The mark is
    // known to be off at this point, because the loop's last validation cleared it.
    Validate(QStringLiteral("HTMLTEXT=1,x,0,0\n"));
    EXPECT_FALSE(deck.Script().UsesRichText);
}

TEST_F(CheckRun, HtmlLangSetsTheLanguageUntilTheNextValidation)
{
    // Both lines are valid and the later one wins, so the result is de. Quotes around the value
    // are optional.
    Validate(QStringLiteral("HTMLLANG=\"fr\"\nHTMLLANG=de\n"));
    EXPECT_EQ(deck.Script().HtmlLanguage, QStringLiteral("de"));
    // Run alone because the first script overwrites its quoted value; here the language must come
    // out as fr, without the quotes.
    Validate(QStringLiteral("HTMLLANG=\"fr\"\n"));
    EXPECT_EQ(deck.Script().HtmlLanguage, QStringLiteral("fr"));
    // A script that names no language must not inherit fr from the validation before it.
    Validate(QStringLiteral("CARDS=1\n"));
    EXPECT_EQ(deck.Script().HtmlLanguage, QString());
}

} // namespace
