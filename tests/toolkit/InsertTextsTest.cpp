/*
 * Checks the script lines made from a user's choices (fonts, icon keys, images, folders, missing
 * labels and fonts) and the conversion of TEXT lines to HTMLTEXT. The results are plain texts
 * compared whole, so commas, quotes and line ends count as much as the values. The file names are
 * only strings here: not even the test with a temporary folder creates a file in it.
 */
#include "toolkit/InsertTexts.h"

#include "support/TextHelpers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(InsertTextsTest, FontLines)
{
    // Number 0 gives a FONT line, a number above it an HTMLFONT line named after that number.
    TFontChoice font{S("Arial"), 12, true, false, false, false, 0};
    EXPECT_EQ(Str(FontLine(font, 0)), "FONT=\"Arial\",12,B,#000000");
    font = {S("DejaVu Sans"), 9, true, true, true, true, 0x0000FF}; // red in the program's colour order
    EXPECT_EQ(Str(FontLine(font, 1)), "HTMLFONT=font1,\"DejaVu Sans\",9,BIUS,#FF0000");
    // With no style set the field is empty but its comma stays, so the colour keeps its place.
    font.Bold = font.Italic = font.Underline = font.StrikeOut = false;
    EXPECT_EQ(Str(FontLine(font, 2)), "HTMLFONT=font2,\"DejaVu Sans\",9,,#FF0000");
}

TEST(InsertTextsTest, IconKeysFromALabel)
{
    // The number is the length of a key: at 1, AB gives A and B; at 2, xyab gives xy and ab. A
    // shorter rest such as q is a key too, and of ab and AB the first form stays.
    EXPECT_EQ(Str(IconKeyLines(S("AB|CD"), 1)), "ICON=,A,A.png\nICON=,B,B.png\nICON=,C,C.png\nICON=,D,D.png\n");
    // Pieces trimmed, repeats (in any case) dropped, sorted without case.
    EXPECT_EQ(Str(IconKeyLines(S("xyab|AB|Cd| q"), 2)),
              "ICON=,ab,ab.png\nICON=,Cd,Cd.png\nICON=,q,q.png\nICON=,xy,xy.png\n");
    EXPECT_EQ(Str(IconKeyLines(S("ab"), 0)), "ICON=,a,a.png\nICON=,b,b.png\n"); // below 1 counts as 1
}

TEST(InsertTextsTest, HtmlImagesFromALabel)
{
    // A key keeps its delimiters while the file name drops them. Keys that differ only in case
    // count once, in the form met first.
    EXPECT_EQ(Str(HtmlImageLines(S("Pay {coin} and {Gem}, then {COIN}|{gem}"), S("{"), S("}"), S("20"), S("20"),
                                 S("N"))),
              "HTMLIMAGE=,{coin},coin.png,20,20,N\nHTMLIMAGE=,{Gem},Gem.png,20,20,N\n");
    // An opening delimiter that is never closed gives no key.
    EXPECT_EQ(Str(HtmlImageLines(S("no keys { here"), S("{"), S("}"), S("1"), S("1"), QString())), "");
    EXPECT_EQ(Str(HtmlImageLines(S("<>x<>"), S("<"), S(">"), S("1"), S("1"), QString())), "HTMLIMAGE=,<>,.png,1,1,\n");
}

// MissingLabelNames takes the name between the brackets of a message and keeps the order of first
// mention; messages with no brackets, empty ones or an unclosed one give nothing.
TEST(InsertTextsTest, FolderMissingLabelsAndFonts)
{
    EXPECT_EQ(Str(FolderLabelText(S("art"), {S("/d/art/a.png"), S("/d/art/b.png")})),
              "{[art]=\"\n/d/art/a.png|\n/d/art/b.png\"}");
    EXPECT_EQ(Str(FolderLabelText(QString(), {})), "{[folder]=\"\n");
    EXPECT_EQ(Str(MissingLabelLines({S("Name")})),
              "[name]=name1|name2|name3|name4|name5|name6|name7|name8|name9|name10\n");
    // Every label pass of the validation may list the same label again.
    EXPECT_EQ(MissingLabelNames({S("Missing: [HERO]"), S("buy milk"), S("Missing: [GEM_2]"), S("Missing: [HERO]"),
                                 S("Missing: []"), S("Missing: [open")}),
              QStringList({S("HERO"), S("GEM_2")}));
    EXPECT_EQ(Str(MissingFontLines({S("Garamond"), S("Fira")})), "FONTCHANGE=Garamond,Arial\nFONTCHANGE=Fira,Arial\n");
    EXPECT_TRUE(LoremIpsumText().startsWith(S("\"Lorem ipsum dolor sit amet,")));
    EXPECT_TRUE(LoremIpsumText().endsWith(S("id est laborum.\"")));
}

TEST(InsertTextsTest, ChosenFilesInTheDeckFolderAreWrittenByName)
{
    QTemporaryDir folder;
    const QString inside = folder.filePath(S("pic.png"));
    EXPECT_EQ(Str(ChosenFileName(inside, folder.path())), "pic.png");
    EXPECT_EQ(Str(ChosenFileName(inside, folder.path() + S("/"))), "pic.png");
    // Only a file directly in the folder is shortened. One in a subfolder keeps its full path,
    // since its bare name would not tell where it lies.
    const QString nested = folder.filePath(S("sub/pic.png"));
    EXPECT_EQ(ChosenFileName(nested, folder.path()), nested);
}

// The alignments of a TEXT move to the font it uses: right ends the HTMLFONT line as RIGHT, and
// wwbottom ends HTMLMARGINS as BOTTOM. Both lines are written once per FONT, so in the last case
// the second TEXT shares font1 and its own right,bottom is lost.
TEST(InsertTextsTest, ConvertTextToHtml)
{
    // What the script leaves out gets a default: CENTER for the vertical alignment, #FFFFFF when
    // the FONT has no fifth parameter, and 0 and 100 when the TEXT has no closing numbers. With no
    // FONT before it, a TEXT is converted without a font name at its end.
    struct Case {
        const char* name;
        const char* script;
        const char* converted;
    } const cases[] = {
        {"a FONT of four and a TEXT of ten parameters",
         "FONT=Arial,12,BV,#000000\nTEXT=1-3,[name],1,2,3,4,right,wwbottom,90,50",
         "HTMLFONT=font1,Arial,12,B,#000000,RIGHT\nHTMLMARGINS=font1,0,0,0,0,BOTTOM\n"
         "HTMLTEXT=1-3,[name],1,2,3,4,#FFFFFF,90,ER,50,font1"},
        {"a framed TEXT with a background and quoted text",
         "FONT=Arial,10,TF,#112233,#FFEE00\nTEXT=1,\"a, b\",<F1>,left",
         "HTMLFONT=font1,Arial,10,,#112233,LEFT\nHTMLMARGINS=font1,0,0,0,0,CENTER\n"
         "HTMLTEXT=1,\"a, b\",<F1>,#FFEE00,0,EFB,100,font1"},
        {"text needing quotes, no FONT before",
         "TEXT=2,two words,0,0,5,5", "HTMLTEXT=2,\"two words\",0,0,5,5,#FFFFFF,0,E,100"},
        {"short TEXT lines and other lines stay",
         "CARDS=3\nTEXT=1,a,0\nFONT=Arial,12", "CARDS=3\nTEXT=1,a,0\nFONT=Arial,12"},
        {"only the first TEXT after a FONT sets its alignments",
         "FONT=A,1,,#000000\nTEXT=1,a,0,0,1,1,left,top\nTEXT=2,b,0,0,1,1,right,bottom",
         "HTMLFONT=font1,A,1,,#000000,LEFT\nHTMLMARGINS=font1,0,0,0,0,TOP\n"
         "HTMLTEXT=1,a,0,0,1,1,#FFFFFF,0,E,100,font1\nHTMLTEXT=2,b,0,0,1,1,#FFFFFF,0,E,100,font1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Str(ConvertTextToHtml(S(c.script))), c.converted);
    }
}

} // namespace
