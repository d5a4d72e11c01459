// The checks of the picture directives: parameter texts, picture files
// (missing ones reported without commenting the line out, or replaced by
// placeholder pictures when the setting asks), and MOSAIC's folder.
#include "engine/CheckCaseSupport.h"
#include "shell/TDMBase.h"

#include <QFileInfo>

namespace {

const TCheckCase kPictureCases[] = {
    // The picture is looked for without its HTML tags; of a sequence only
    // the missing file is listed, the whole parameter quoted.
    {"IMAGE",
     "IMAGE=1,pic.png,0,0,2,2\n"
     "IMAGE=1,<b>pic.png</b>,0,0,2,2,45,T A,50@90,1,1\n"
     "IMAGE=x,<i>missing.png|pic.png</i>,0,0,0,2,1%,K,1@2@3,1cm,1\n",
     "3: Warning: The element width is zero\n"
     "3: Wrong range <x>\n"
     "3: Missing image file <missing.png>\n"
     "3: Invalid image <missing.png|pic.png>\n"
     "3: Invalid expression <1%>\n"
     "3: Invalid IMAGE flags <K>, only T/A/P/D/G/X/H/V/N/R/C/U/E/S/W/I/J/O are accepted\n"
     "3: Invalid expression <1@2@3>\n"
     "3: Invalid expression <1cm>\n"},
    // The filter and the blend are quoted upper-cased.
    {"IMAGEFILTER",
     "IMAGEFILTER=lanczos,blendadd,mask.png\n"
     "IMAGEFILTER=bicubic,mix\n",
     "2: Invalid filter <BICUBIC>, only NEAREST/DRAFT/LINEAR/COSINE/SPLINE/LANCZOS/MITCHELL are accepted\n"
     "2: Invalid blend <MIX>, only SOLID/ADD/SUB/MOD/DIV/DARKEN/LIGHTEN/SCREEN/DODGE/BURN/DIFFERENCE/EXCLUSION/"
     "AVERAGE/SCALE/BLENDADD/BLENDMOD are accepted\n"},
    {"IMAGELIMIT",
     "IMAGELIMIT=1,0,0,2,2,#FFFFFF,10\n"
     "IMAGELIMIT=x,1cm,0,2,0,#FF0000@9,1|2\n",
     "2: Warning: The element height is zero\n"
     "2: Wrong range <x>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid color <#FF0000@9>\n"
     "2: Invalid integer expression <1|2>\n"},
    {"IMAGESIZE",
     "IMAGESIZE=1,pic.png\n"
     "IMAGESIZE=x,missing.png\n",
     "2: Wrong range <x>\n"
     "2: Missing image file <missing.png>\n"
     "2: Invalid image <missing.png>\n"},
    // The picture comes last, after every parameter error.
    {"ICON",
     "ICON=1,A,pic.png,1,1,0,0,50,45,x,3\n"
     "ICON=x, ,missing.png,1%,x,y,z,1@2@3,1%,b,n\n",
     "2: Wrong range <x>\n"
     "2: Icon key can't be empty\n"
     "2: Invalid width factor <1%>\n"
     "2: Invalid height factor <x>\n"
     "2: Invalid horizontal offset <y>\n"
     "2: Invalid vertical offset <z>\n"
     "2: Invalid expression <1@2@3>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid expression <n>\n"
     "2: Missing image file <missing.png>\n"
     "2: Invalid image <missing.png>\n"},
    {"ICONCASE",
     "ICONCASE=1,on\n"
     "ICONCASE=x,yes\n",
     "2: Wrong range <x>\n"
     "2: Invalid case value <yes>, only ON/OFF are accepted\n"},
    // The size warning stands after the factors; frames in P16 size the
    // icons themselves.
    {"ICONS",
     "ICONS=1,AB,0,0,2,2,1,1\n"
     "ICONS=1,AB,0,0,0,2,1,1,0,T,left,top,50,2,1,1,frame\n"
     "ICONS=x,AB,0,0,0,2,1cm,1,1%,K,middle,left,1@2@3,x,1%,y,,1%,b,z\n",
     "3: Wrong range <x>\n"
     "3: Invalid expression <1cm>\n"
     "3: Invalid expression <1%>\n"
     "3: Invalid ICONS flags <K>, only T/A/R/N/P/C/D/V/W/H/L/X/G/O/Q/E/U are accepted\n"
     "3: Invalid alignment <middle>, only LEFT/CENTER/RIGHT are accepted\n"
     "3: Invalid alignment <left>, only TOP/CENTER/BOTTOM are accepted\n"
     "3: Invalid expression <1@2@3>\n"
     "3: Invalid key length <x>\n"
     "3: Invalid width factor <1%>\n"
     "3: Invalid height factor <y>\n"
     "3: Warning: The element width is zero\n"
     "3: Invalid expression <1%>\n"
     "3: Invalid layout width <z>\n"},
    // The PDF file is first read by the build.
    {"LOADPDF",
     "LOADPDF=1,missing.pdf,0,0,2,2,1,300,90,I E\n"
     "LOADPDF=x,f.pdf,1cm,0,2,0,xyz,q,1%,K\n",
     "2: Warning: The element height is zero\n"
     "2: Wrong range <x>\n"
     "2: Invalid expression <1cm>\n"
     "2: Page number not valid: xyz\n"
     "2: DPI value not valid: q\n"
     "2: Angle not valid: <1%>\n"
     "2: Invalid LOADPDF flags <K>, only I/E are accepted\n"},
    // The folder is looked for first, from the script's folder.
    {"MOSAIC",
     "MOSAIC=1,images\\*.png,0,0,2,2,1,H,100\n"
     "MOSAIC=1,,0,0,2,2\n"
     "MOSAIC=1,*.png,0,0,2,2\n"
     "MOSAIC=x,nofolder\\*.png,1cm,0,0,2,1%,Q,z\n",
     "4: Folder not found: nofolder\\\n"
     "4: Warning: The element width is zero\n"
     "4: Wrong range <x>\n"
     "4: Invalid expression <1cm>\n"
     "4: Page number not valid: 1%\n"
     "4: Invalid MOSAIC flags <Q>, only H/V/S are accepted\n"
     "4: Zoom not valid: z\n"},
    {"PATTERN",
     "PATTERN=1,pic.png,3,0,0,2,2,1,1,45,T,left,top,50\n"
     "PATTERN=x,missing.png,1%,1cm,0,2,0,1,1,1%,Q,middle,middle,1@2@3\n",
     "2: Warning: The element height is zero\n"
     "2: Wrong range <x>\n"
     "2: Missing image file <missing.png>\n"
     "2: Invalid image <missing.png>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid PATTERN flags <Q>, only T/A/R/N/P/D/V are accepted\n"
     "2: Invalid alignment <middle>, only LEFT/CENTER/RIGHT are accepted\n"
     "2: Invalid alignment <middle>, only TOP/CENTER/BOTTOM are accepted\n"
     "2: Invalid expression <1@2@3>\n"},
    {"VECTOR",
     "VECTOR=1,vec.svg,0,0,2,2,45,50,I\n"
     "VECTOR=x,missing.svg,1cm,0,0,2,1%,x,Q,from,to\n",
     "2: Warning: The element width is zero\n"
     "2: Wrong range <x>\n"
     "2: Missing image file <missing.svg>\n"
     "2: Invalid image <missing.svg>\n"
     "2: Invalid expression <1cm>\n"
     "2: Invalid expression <1%>\n"
     "2: Invalid expression <x>\n"
     "2: Invalid VECTOR flags <Q>, only I/E are accepted\n"},
};

INSTANTIATE_TEST_SUITE_P(Pictures, DirectiveCheckCases, ::testing::ValuesIn(kPictureCases), CaseName);

// A missing picture leaves the line for the build, which meets the file
// again; the deck stays valid.
TEST_F(CheckRun, AMissingPictureKeepsTheLine)
{
    Validate(QStringLiteral("IMAGE=1,missing.png,0,0,1,1\nIMAGE=1,pic.png,2cm,0,1,1\n"));
    EXPECT_EQ(deck.Script().Lines.ToStringList(), (QStringList{"IMAGE=1,missing.png,0,0,1,1", ";IMAGE=1,pic.png,2cm,0,1,1"}));
    EXPECT_TRUE(deck.Window.Validated);
    EXPECT_TRUE(deck.Script().HasErrors);
}

// With placeholders on, a missing picture is written as one and passes;
// the next line naming it finds it. Vector pictures get none.
TEST_F(CheckRun, PlaceholdersStandInForMissingPictures)
{
    settings.Module.Main.UsePlaceholders = true;
    EXPECT_EQ(Validate(QStringLiteral("IMAGE=1,missing.png,0,0,1,1\n"
                                      "PATTERN=1,missing.png,3,0,0,2,2,1,1\n"
                                      "VECTOR=1,missing.svg,0,0,2,2\n")),
              (QStringList{"1: Create placeholder image for file <missing.png>",
                           "3: Missing image file <missing.svg>", "3: Invalid image <missing.svg>"}));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("missing.png"))));
}

// A script with a SAVE line may make its pictures during the build; MOSAIC's
// folder is still looked for.
TEST_F(CheckRun, PicturesOfAScriptWithSaveAreNotLookedFor)
{
    EXPECT_EQ(Validate(QStringLiteral("IMAGE=1,missing.png,0,0,1,1\n"
                                      "ICON=1,A,missing.png\n"
                                      "HTMLIMAGE=1,logo,missing.png,1,1\n"
                                      "HTMLBORDER=box,none,#000000,1,0,0,0,0,0,,,,,missing.png\n"
                                      "MOSAIC=1,nofolder/*.png,0,0,2,2\n"
                                      "SAVE=1,out.png\n")),
              (QStringList{"5: Folder not found: nofolder/"}));
}

// Names in braces and web addresses are known only when the card is built.
TEST_F(CheckRun, PerCardPictureNamesAreNotLookedFor)
{
    EXPECT_EQ(Validate(QStringLiteral("IMAGE=1,{name}.png,0,0,1,1\n"
                                      "IMAGE=1,https://example.org/a.png,0,0,1,1\n")),
              QStringList());
}

} // namespace
