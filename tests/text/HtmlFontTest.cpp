// HTMLFONT, HTMLBORDER, HTMLMARGINS and HTMLFONTSTEP: the CSS texts they
// store with a font tag, to the character, since the document builder
// searches and concatenates them.
#include "HtmlTestSupport.h"

#include "text/GameIconRenderer.h"
#include "toolkit/Formatting.h"

#include <QFile>

namespace {

// Each test feeds command lines to Run and reads back what they left, through Style for the
// finished style text, through Fonts() for the other fields of a tag, or through deck.Run for the
// font step. A tag is created by an HTMLFONT line, so that line comes first wherever borders or
// margins are checked, since those attach to an existing tag. Tags are found without regard to
// case and numbered in the order of their definition, so At(0) is the first one defined in the
// test. Several tests run one table of lines against the same tag, which also shows that a new
// line leaves nothing of the previous one behind. Expected texts are compared whole in most
// places, so doubled and trailing spaces count.
class HtmlFont : public HtmlDeck {};

// Font size 12: 37.5 pixels at 300 dpi, 16.59 CSS pixels, written 17.
const QString kHead = QStringLiteral("style=\"font:17px 'Arial'; color: #000000; font-weight:normal; "
                                     "font-style:normal; text-decoration:none; ");

// The fields of a line are tag, font, size, switches, colour and alignment. An empty colour gives
// the #000000 in kHead. An alignment field that is filled turns the element from span to div, even
// for "middle", which adds no style text of its own.
TEST_F(HtmlFont, StyleFlagsAndAlignments)
{
    // The order of the declarations in Style is fixed by the code that builds them, not by the
    // order of the letters in Params. A new switch therefore needs its text at the right place in
    // the expected string.
    const struct {
        const char* Params;
        const char* Style; // after kHead, without the closing quote
        const char* Element;
    } cases[] = {
        {"t,Arial,12", "", "span"},
        {"t,Arial,12,,,center", "text-align:center; height:100vh; ", "div"},
        {"t,Arial,12,GJ,,CENTER", "text-align:center; height:100vh; text-align-last: right; ", "div"},
        {"t,Arial,12,EJ,,justify", "text-align:justify; height:100vh; text-align-last: center; ", "div"},
        {"t,Arial,12,J,,middle", "", "div"},
        {"t,Arial,12,WV", "text-transform: uppercase; ", "span"},
        {"t,Arial,12,VF", "text-transform: lowercase; ", "span"},
        {"t,Arial,12,CHYZ",
         "word-break: break-all; -ms-hyphens: auto; -ms-hyphens: manual; white-space: nowrap; ", "span"},
        {"t,Arial,12,AX", "font-variant: small-caps; overflow: auto; ", "span"},
    };
    // All lines define the same tag t, so each pass replaces the font of the pass before. Looking
    // it up as T checks at the same time that the lookup ignores case.
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(Cmd::HTMLFONT, QString::fromLatin1(c.Params)));
        EXPECT_EQ(Style(QStringLiteral("t")), kHead + QString::fromLatin1(c.Style) + QLatin1Char('"')) << c.Params;
        EXPECT_EQ(Fonts().At(Fonts().IndexOf(QStringLiteral("T"))).Element, QString::fromLatin1(c.Element))
            << c.Params;
    }
    EXPECT_EQ(Fonts().Count(), 1); // the same tag replaced, whatever its case
}

// Covers the parts of the head that the flags test leaves at their defaults: weight, slant,
// decoration, colour, and how the point size is rounded.
TEST_F(HtmlFont, WeightStyleDecorationColourAndSize)
{
    ASSERT_TRUE(Run(Cmd::HTMLFONT, QStringLiteral("b,Times New Roman,12,BIUS,#FF0000")));
    EXPECT_EQ(Style(QStringLiteral("b")),
              QStringLiteral("style=\"font:17px 'Times New Roman'; color: #FF0000; font-weight:bold; "
                             "font-style:italic; text-decoration:underline; text-decoration:line-through; \""));
    // The size is kept as a number beside the style text, and both have to agree: 12 x 3.125 /
    // 2.26 = 16.59, rounded to 17.
    EXPECT_EQ(Fonts().Size(0), 17);

    // D keeps the decimals, L truncates, K marks the size for the base size.
    Run(Cmd::HTMLFONT, QStringLiteral("b,Arial,13,L")); // 40.625 px / 2.26 = 17.98
    EXPECT_TRUE(Style(QStringLiteral("b")).startsWith(QStringLiteral("style=\"font:17px ")));
    // Without L the same 17.98 is rounded to 18, so this pair of lines tells truncation from
    // rounding. Size 12 would show it too, with 16 against 17.
    Run(Cmd::HTMLFONT, QStringLiteral("b,Arial,13,"));
    EXPECT_TRUE(Style(QStringLiteral("b")).startsWith(QStringLiteral("style=\"font:18px ")));
    Run(Cmd::HTMLFONT, QStringLiteral("b,Arial,13,D"));
    // The expected number is computed with CssNumber instead of typed in, so the test follows that
    // function's number of decimals.
    EXPECT_TRUE(Style(QStringLiteral("b")).startsWith(QStringLiteral("style=\"font:") + CssNumber(13 * 3.125 / 2.26)
                                                      + QStringLiteral("px ")));
    Run(Cmd::HTMLFONT, QStringLiteral("b,Arial,12,K"));
    // The marks are three opening and three closing guillemets directly around the number, before
    // the px. The number inside is still the rounded one.
    EXPECT_TRUE(Style(QStringLiteral("b")).startsWith(QStringLiteral("style=\"font:\u00AB\u00AB\u00AB17\u00BB\u00BB\u00BBpx ")));

    // A gradient colour clips its background to the letters.
    Run(Cmd::HTMLFONT, QStringLiteral("g,Arial,12,,#FF0000#0000FF@0"));
    // The angle written is the angle given less 90: @0 becomes -90deg here, and @45 becomes -45deg
    // in the border test. The plain color declaration is replaced by transparent, since an opaque
    // letter colour would hide the clipped background.
    EXPECT_EQ(Style(QStringLiteral("g")),
              QStringLiteral("style=\"font:17px 'Arial'; background-image: linear-gradient(-90deg, #FF0000, #0000FF); "
                             "background-clip: text; color: transparent; font-weight:normal; font-style:normal; "
                             "text-decoration:none; \""));
}

TEST_F(HtmlFont, FontNameOfTheGameIconsWrittenInCapitalsStaysWithoutTheFont)
{
    // The expectation holds for a machine without the font, so the test is skipped where it is
    // installed instead of failing there.
    if (GameIconsFontInstalled())
        GTEST_SKIP() << "the game-icons font is installed";
    Run(Cmd::HTMLFONT, QStringLiteral("i,GAME-ICONS-NET,12"));
    EXPECT_TRUE(Style(QStringLiteral("i")).startsWith(QStringLiteral("style=\"font:17px 'GAME-ICONS-NET'; ")));
}

// After the alignment come shadow x, y and blur, shadow colour, outline colour and outline width.
// Both effects share one text-shadow property, because a second declaration of it would override
// the first in CSS; their order inside the list decides which is painted on top, the first being
// topmost.
TEST_F(HtmlFont, ShadowsAndOutlineRings)
{
    // 0.254 cm = 30 card pixels = 30 / (3.125 x 1.002) CSS pixels.
    const QString s30 = CssNumber(30 / (3.125 * 1.002));
    const QString s15 = CssNumber(15 / (3.125 * 1.002));
    // Eight copies of the letters, shifted by one pixel to each side and corner, make up the
    // outline. The third value of each entry is a blur of 0. The irregular spaces belong to the
    // stored text.
    const QString ring = QStringLiteral("-1px -1px 0 #00FF00,  0px -1px 0 #00FF00,  1px -1px 0 #00FF00, "
                                        "-1px  0px 0 #00FF00,  1px  0px 0 #00FF00, -1px  1px 0 #00FF00,  "
                                        "0px  1px 0 #00FF00,  1px  1px 0 #00FF00");
    // An empty blur is left out of the entry, as in the second case, while 0.254 is written as a
    // third length. With M the lists are walked together and a shorter one starts again: the third
    // shadow takes the single y value and, after #FF0000 and #0000FF, the first colour once more.
    const struct {
        const char* Params;
        QString Shadow;
    } cases[] = {
        // All zero: only the outline ring (a zero width gives 1 pixel).
        {"t,Arial,12,,,,0,0,0,#FF0000,#00FF00,0", QStringLiteral("text-shadow: ") + ring + QStringLiteral("; ")},
        // One shadow after the ring, or before it with O.
        {"t,Arial,12,,,,0.254,0.127,,#FF0000,#00FF00",
         QStringLiteral("text-shadow: ") + ring + QStringLiteral(", ") + s30 + QStringLiteral("px ") + s15
             + QStringLiteral("px #FF0000; ")},
        {"t,Arial,12,O,,,0.254,0.127,0.254,#FF0000,#00FF00",
         QStringLiteral("text-shadow: ") + s30 + QStringLiteral("px ") + s15 + QStringLiteral("px ") + s30
             + QStringLiteral("px #FF0000, ") + ring + QStringLiteral("; ")},
        // M: three x values, one y, two colours alternating.
        {"t,Arial,12,M,,,0.254|0|0.127,0.127,,#FF0000|#0000FF",
         QStringLiteral("text-shadow: ") + s30 + QStringLiteral("px ") + s15 + QStringLiteral("px #FF0000, 0px ") + s15
             + QStringLiteral("px #0000FF, ") + s15 + QStringLiteral("px ") + s15 + QStringLiteral("px #FF0000; ")},
        // No shadow and no outline colour: nothing.
        {"t,Arial,12,,,,0,0", QString()},
    };
    for (const auto& c : cases) {
        Run(Cmd::HTMLFONT, QString::fromLatin1(c.Params));
        EXPECT_EQ(Style(QStringLiteral("t")), kHead + c.Shadow + QLatin1Char('"')) << c.Params;
    }
}

// The outline width is converted to whole CSS pixels unless D is given, and further outline
// colours add wider rings around the first.
TEST_F(HtmlFont, OutlineWidthAndMultiOutline)
{
    // 0.0508 cm = 6 pixels = 1.92 CSS pixels: rounded 2, truncated 1, or as it is with D.
    Run(Cmd::HTMLFONT, QStringLiteral("t,Arial,12,Q,,,0,0,0,,#FF0000|#0000FF,0.0508"));
    const QString style = Style(QStringLiteral("t"));
    // With Q and two colours the first ring lies at 2 pixels and the second at twice that, 4
    // pixels. The text starts with the top left corner of the inner ring and ends with the bottom
    // right corner of the outer one, which the closing semicolon proves.
    EXPECT_TRUE(style.contains(QStringLiteral("text-shadow: -2px -2px 0 #FF0000, "))) << style.toStdString();
    EXPECT_TRUE(style.contains(QStringLiteral(" 4px  4px 0 #0000FF; "))) << style.toStdString();
    // Each shadow of a ring contains this piece once, so two rings of eight entries give 16.
    EXPECT_EQ(style.count(QStringLiteral("px 0 #")), 16);

    Run(Cmd::HTMLFONT, QStringLiteral("t,Arial,12,LR,,,0,0,0,,#FF0000,0.0508"));
    // One colour with R still gives 16 entries, twice the eight of a plain ring. L cuts the width
    // of 1.92 to 1, which is why the list starts at -1px.
    EXPECT_EQ(Style(QStringLiteral("t")).count(QStringLiteral("px 0 #FF0000")), 16);
    EXPECT_TRUE(Style(QStringLiteral("t")).contains(QStringLiteral("text-shadow: -1px -1px 0 #FF0000")));
}

// Covers the last fields of the line: indent, highlight, letter spacing, angle and free CSS, in
// that order. The free CSS comes last in the style, so it can override what the other fields
// wrote.
TEST_F(HtmlFont, IndentHighlightSpacingAngleAndCss)
{
    // A negative indent makes a hanging one: the padding moves the whole text in by 10% and the
    // negative text-indent pulls the first line back by the same amount. 0.254 cm is 30 card
    // pixels, and 10% of 300. The free CSS is quoted, and its trailing space is kept.
    Run(Cmd::HTMLFONT, QStringLiteral("t,Arial,12,,,,0,0,0,,,,-0.254,#FFFF00,0.254,-15,\"border: none; \""));
    EXPECT_EQ(Style(QStringLiteral("t")),
              kHead + QStringLiteral("padding-left: 10%; text-indent: -10%; background-color: #FFFF00; letter-spacing: ")
                  + CssNumber(30 / (3.125 * 1.002))
                  + QStringLiteral("px; -ms-transform: rotate(-15deg); border: none; \""));
    const THtmlFontTag& tag = Fonts().At(0);
    EXPECT_EQ(tag.Highlight, QStringLiteral("#FFFF00"));
    EXPECT_EQ(tag.Css, QStringLiteral("border: none; "));

    // A positive indent moves the first line alone, so no padding is written: 0.508 cm is 60
    // pixels, or 20%.
    Run(Cmd::HTMLFONT, QStringLiteral("t,Arial,12,,,,0,0,0,,,,0.508"));
    EXPECT_EQ(Style(QStringLiteral("t")), kHead + QStringLiteral("text-indent: 20%; \""));
}

// Switches that have no CSS of their own are kept as the texts 0 and 1 in the tag's fields, for
// later stages to read.
TEST_F(HtmlFont, SwitchesAndListKindsAreStoredWithTheTag)
{
    Run(Cmd::HTMLFONT, QStringLiteral("TD,Arial,12,NTDP12"));
    const THtmlFontTag& tag = Fonts().At(0);
    EXPECT_EQ(tag.TableTag, QStringLiteral("1"));
    // The flags are texts, so the plus signs join them and one comparison checks four fields.
    EXPECT_EQ(tag.NoResize + tag.Cell + tag.KeepDecimals + tag.Proportional, QStringLiteral("1111"));
    // With both 1 and 2 in the switches the list kind is U; 2 alone gives O, as the next line
    // shows.
    EXPECT_EQ(tag.ListKind, QStringLiteral("U"));
    Run(Cmd::HTMLFONT, QStringLiteral("o,Arial,12,2"));
    EXPECT_EQ(Fonts().At(1).ListKind, QStringLiteral("O"));
    EXPECT_EQ(Fonts().At(1).TableTag + Fonts().At(1).Cell, QStringLiteral("00"));
}

// Lengths are divided by 3.125 here, without the 1.002 used for shadows: 0.254 cm is 30 pixels and
// becomes 9.6px.
TEST_F(HtmlFont, BorderTexts)
{
    Run(Cmd::HTMLFONT, QStringLiteral("b,Arial,12"));
    // BorderExtent is the width that border and paddings take from the text, in card pixels: both
    // side borders plus left and right padding. A border of 0.254 gives 2 x 30 = 60. The second
    // case has no border width but paddings of 15 on the left and 30 on the right, so 45. The
    // paddings are given in the order top, left, right, bottom, followed by the corner radius.
    const struct {
        const char* Params;
        const char* Border;
        const char* Extent;
    } cases[] = {
        {"b,DOTTED|dashed,#ff0000|#00ff00,0.254|0.127",
         " border-style: dotted dashed; border-color: #FF0000 #00FF00; border-width: 9.6px 4.8px; ", "60"},
        {"b,RECTANGLE,,,0.254,0.127,0.254,0.508,0.127",
         " border-style: solid; border-color: #000000; border-width: 0px; padding-top: 9.6px; padding-left: 4.8px; "
         "padding-right: 9.6px; padding-bottom: 19.2px; border-radius: 4.8px; ",
         "45"},
        {"b,INSET,#000000,0.127,,,,,,#FF0000,50",
         " border-style: inset; border-color: #000000; border-width: 4.8px; background: rgba(255, 0, 0, 0.5); ",
         "30"},
        {"b,NONE,#000000,0,,,,,,#FF0000",
         " border-style: none; border-color: #000000; border-width: 0px; background: #FF0000; ", "0"},
        {"b,NONE,#000000,0,,,,,,#FF0000#00FF00@45,,0.254,0.508",
         " border-style: none; border-color: #000000; border-width: 0px; background-image: "
         "linear-gradient(-45deg, #FF0000, #00FF00); min-height: 9.6px; max-height: 19.2px; ",
         "0"},
    };
    // Each line replaces the border text as a whole, so a padding or background of the case before
    // must not show up in the next one.
    for (const auto& c : cases) {
        Run(Cmd::HTMLBORDER, QString::fromLatin1(c.Params));
        EXPECT_EQ(Fonts().At(0).Border, QString::fromLatin1(c.Border)) << c.Params;
        EXPECT_EQ(Fonts().At(0).BorderExtent, QString::fromLatin1(c.Extent)) << c.Params;
    }
}

// The sign of the slice chooses the mode: -20 is written as 20% round, and an empty field as 100%
// stretch. The first line names the picture without a folder and expects the full path in the CSS,
// the second gives the full path itself.
TEST_F(HtmlFont, BorderImageSliceAndMode)
{
    const QString picture = folder.filePath(QStringLiteral("frame.png"));
    QImage(4, 4, QImage::Format_RGB32).save(picture);
    Run(Cmd::HTMLFONT, QStringLiteral("b,Arial,12"));
    Run(Cmd::HTMLBORDER, QStringLiteral("b,RECTANGLE,#000000,0,,,,,,,,,,frame.png,-20"));
    EXPECT_TRUE(Fonts().At(0).Border.endsWith(QStringLiteral("border-image: url(") + picture
                                              + QStringLiteral(") 20% round; ")))
        << Fonts().At(0).Border.toStdString();
    Run(Cmd::HTMLBORDER, QStringLiteral("b,RECTANGLE,#000000,0,,,,,,,,,,") + picture);
    EXPECT_TRUE(Fonts().At(0).Border.endsWith(QStringLiteral(") 100% stretch; ")));
}

TEST_F(HtmlFont, BorderAndMarginsOfAnUnknownTagWarnAndStoreNothing)
{
    // Takes out the lines logged so far, so the comparison below sees the two warnings alone.
    NewLogLines();
    Run(Cmd::HTMLBORDER, QStringLiteral("nope,RECTANGLE,#000000,1"));
    Run(Cmd::HTMLMARGINS, QStringLiteral("nope,1,1,1,1"));
    EXPECT_EQ(NewLogLines(), QStringList({QStringLiteral("Warning - HTMLFONT tag not found <nope>"),
                                          QStringLiteral("Warning - HTMLFONT tag not found <nope>")}));
    // The two commands must not create the tag they fail to find.
    EXPECT_EQ(Fonts().Count(), 0);
}

// Besides the margins text, a vertical alignment produces a wrapper div that positions the whole
// text on the card. The highlight and free CSS of the font line are carried into it, so the
// background covers the whole block.
TEST_F(HtmlFont, MarginsAndTheirWrappers)
{
    Run(Cmd::HTMLFONT, QStringLiteral("m,Arial,12,,,,0,0,0,,,,,#FFFF00,,,\"color: red; \""));
    const QString end = QStringLiteral("; background-color: #FFFF00;  color: red; \">");
    // The width is what the side margins leave: 100 - 10 - 10 = 80%. For CENTER the top is the
    // middle of the free area, (10 + 100 - 20) / 2 = 45%, and translatey moves the block up by
    // half its own height. Bottom anchors the block at the lower margin of 20% instead. Without an
    // alignment there is no wrapper, and VAlign is 0 as for top.
    const struct {
        const char* Alignment;
        QString Wrapper;
        const char* VAlign;
    } cases[] = {
        {"CENTER",
         QStringLiteral("<div style=\"position:  absolute; width: 80%; top: 45%; left: 0%; transform: translatey(-50%); "
                        "margin-left: 10%; margin-right: 10%") + end,
         "1"},
        {"top",
         QStringLiteral("<div style=\"position:  absolute; width: 80%; top: 10%; left: 0%; margin-left: 10%; "
                        "margin-right: 10%") + end,
         "0"},
        {"Bottom",
         QStringLiteral("<div style=\"position:  absolute; width: 80%; bottom: 20%; left: 0%; margin-left: 10%; "
                        "margin-right: 10%") + end,
         "2"},
        {"", QString(), "0"},
    };
    for (const auto& c : cases) {
        Run(Cmd::HTMLMARGINS, QStringLiteral("m,0.254,0.254,0.254,0.508,") + QString::fromLatin1(c.Alignment));
        const THtmlFontTag& tag = Fonts().At(0);
        EXPECT_EQ(tag.Margins,
                  QStringLiteral("  margin-top: 10%;  margin-left: 10%;  margin-right: 10%;  margin-bottom: 20%; "));
        EXPECT_EQ(tag.Wrapper, c.Wrapper) << c.Alignment;
        EXPECT_EQ(tag.MeasureWrapper, c.Wrapper) << c.Alignment;
        EXPECT_EQ(tag.VAlign, QString::fromLatin1(c.VAlign)) << c.Alignment;
        // The vertical margins are also kept in card pixels, 30 and 60, beside their percentages.
        EXPECT_EQ(tag.TopMarginPx + QLatin1Char('/') + tag.BottomMarginPx, QStringLiteral("30/60"));
        if (!c.Wrapper.isEmpty()) {
            // PlainWrapper has no absolute position and starts at the top margin for each
            // alignment, so it is the same text in all three cases.
            EXPECT_EQ(tag.PlainWrapper, QStringLiteral("<div style=\"width: 80%; top: 10%; left: 0%; margin-left: 10%; "
                                                       "margin-right: 10%") + end);
        }
    }
}

TEST_F(HtmlFont, MarginsLineSpacingAndTransform)
{
    Run(Cmd::HTMLFONT, QStringLiteral("m,Arial,12"));
    Run(Cmd::HTMLFONT, QStringLiteral("d,Arial,12,D"));
    // Margins left empty are left out of the text, while a given 0 is written as 0%. The 120 is
    // the line spacing, the 150 the horizontal scale in percent and the 30 the angle.
    Run(Cmd::HTMLMARGINS, QStringLiteral("m,0,,,,,120,,,150,,30"));
    EXPECT_EQ(Fonts().At(0).LineHeight, QStringLiteral("line-height: 120%; "));
    EXPECT_EQ(Fonts().At(0).Transform, QStringLiteral("-ms-transform: scalex(1.5) rotate(30deg); ; "));
    EXPECT_EQ(Fonts().At(0).Margins, QStringLiteral("  margin-top: 0%; "));
    Run(Cmd::HTMLMARGINS, QStringLiteral("d,0,,,,,120"));
    // The font's D switch changes the unit: the same 120 that gives 120% for tag m is written as
    // the factor 1.2 for tag d.
    EXPECT_EQ(Fonts().At(1).LineHeight, QStringLiteral("line-height: 1.2; "));
    Run(Cmd::HTMLMARGINS, QStringLiteral("d,0,,,,,-0.254"));
    // A negative spacing is a length instead of a percentage: 0.254 cm, 30 pixels, divided by
    // 3.125.
    EXPECT_EQ(Fonts().At(1).LineHeight, QStringLiteral("line-height: 9.6px; "));
}

// The T switch of the font line makes the tag a cell. The wrapper then holds declarations for the
// cell instead of a div, and there is no wrapper for measuring.
TEST_F(HtmlFont, MarginsOfACellTagArePaddingsWithAlignmentAndSize)
{
    Run(Cmd::HTMLFONT, QStringLiteral("c,Arial,12,T"));
    Run(Cmd::HTMLMARGINS, QStringLiteral("c,0.254,,,,CENTER,,50%,0.254"));
    const THtmlFontTag& tag = Fonts().At(0);
    EXPECT_EQ(tag.Margins, QStringLiteral("  padding-top: 10%; "));
    // 0.254 cm / 3.27 = 9.17 pixels, whole: 9.
    EXPECT_EQ(tag.Wrapper, QStringLiteral("vertical-align: middle;  width: 50%; height: 9px; "));
    EXPECT_TRUE(tag.MeasureWrapper.isEmpty());
}

// With all four margins empty the line is not taken as a definition, so the line spacing of 120
// given with it is dropped too. The test above passes a top margin of 0 to get its spacing stored.
TEST_F(HtmlFont, MarginsWithOnlyAnAlignmentStoreNothing)
{
    Run(Cmd::HTMLFONT, QStringLiteral("m,Arial,12"));
    Run(Cmd::HTMLMARGINS, QStringLiteral("m,,,,,CENTER,120"));
    EXPECT_TRUE(Fonts().At(0).Margins.isEmpty());
    EXPECT_TRUE(Fonts().At(0).LineHeight.isEmpty());
    EXPECT_FALSE(Fonts().HasMargins(QStringLiteral("m")));
}

TEST_F(HtmlFont, RedefiningAFontKeepsItsBorderAndMargins)
{
    Run(Cmd::HTMLFONT, QStringLiteral("m,Arial,12"));
    Run(Cmd::HTMLBORDER, QStringLiteral("m,RECTANGLE,#000000,0.254"));
    Run(Cmd::HTMLMARGINS, QStringLiteral("m,0.254"));
    // The capital M reaches the tag defined as m. The bold weight checked below proves that the
    // font itself was replaced while border and margins stayed.
    Run(Cmd::HTMLFONT, QStringLiteral("M,Arial,20,B"));
    EXPECT_TRUE(Fonts().HasMargins(QStringLiteral("m")));
    EXPECT_FALSE(Fonts().At(0).Border.isEmpty());
    EXPECT_TRUE(Style(QStringLiteral("m")).contains(QStringLiteral("font-weight:bold; ")));
}

// Values are set one by one: fields missing at the end of the line keep what an earlier line
// stored. Run returns whether the line applied to the card given as its last argument.
TEST_F(HtmlFont, FontStepSetsWhatIsGivenForTheCardsOfItsRange)
{
    EXPECT_TRUE(Run(Cmd::HTMLFONTSTEP, QStringLiteral("1-2,0.5,80,4")));
    EXPECT_EQ(deck.Run.HtmlFontStep, 0.5);
    EXPECT_EQ(deck.Run.HtmlFontWidthMin, 80);
    EXPECT_EQ(deck.Run.HtmlFontAdjustMulti, 4);
    EXPECT_TRUE(Run(Cmd::HTMLFONTSTEP, QStringLiteral("1-2,2")));
    EXPECT_EQ(deck.Run.HtmlFontStep, 2);
    EXPECT_EQ(deck.Run.HtmlFontWidthMin, 80);
    EXPECT_EQ(deck.Run.HtmlFontAdjustMulti, 4);
    // Card 1 lies outside the range 3, so the step stays 2.
    EXPECT_FALSE(Run(Cmd::HTMLFONTSTEP, QStringLiteral("3,7"), 1));
    EXPECT_EQ(deck.Run.HtmlFontStep, 2);
    // A list gives one value per card: card 2 of the range 1-4 takes the second entry, 3.
    EXPECT_TRUE(Run(Cmd::HTMLFONTSTEP, QStringLiteral("1-4,1|3"), 2));
    EXPECT_EQ(deck.Run.HtmlFontStep, 3);
}

} // namespace
