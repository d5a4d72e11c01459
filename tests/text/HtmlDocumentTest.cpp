// The document builder: font tags become styled elements in order of their
// first appearance, with the base size, the font delta, margin wrappers and
// borders, lists, the table pass and the style blocks, to the character.
#include "HtmlTestSupport.h"

#include "text/html/HtmlDocument.h"

namespace {

// The style is kept as the whole attribute, trailing space included, because the builder's output
// is compared to the character. The font name stands in single quotes since the attribute itself
// is closed by a double quote. The expected documents reuse the constant wherever a tag's style
// passes through unchanged.
const QString kSize20 = QStringLiteral("style=\"font:20px 'Arial'; \"");

// Holds the state a build reads and changes: the font table, the base size and the language.
// Googletest makes a new fixture for each test, but builds within one test share it, so the base
// and any narrowed wrapper left by one build are seen by the next.
class HtmlDocument : public ::testing::Test {
protected:
    // Registers a font tag, reading its size out of the style so that the two cannot disagree. The
    // style must hold "font:" followed by a size and "px ".
    void Define(const QString& name, const QString& style, const QString& element = QStringLiteral("span"),
                THtmlFontSwitches switches = {})
    {
        bool ok = false;
        const qsizetype at = style.indexOf(QStringLiteral("font:"));
        // Skips the five characters of "font:" and reads up to "px ", so "font:20px 'Arial'" gives
        // 20. A size wrapped in the last-size marks is not a number: the conversion fails and the
        // font is defined with size 0.
        const double size = style.mid(at + 5, style.indexOf(QStringLiteral("px "), at) - at - 5).toDouble(&ok);
        fonts.Define(name, style, element, QString(), QString(), switches, ok ? size : 0);
    }

    // The defaults are a final build without a font delta on a box 300 pixels wide. The width
    // matters only where a border in pixels is turned into a percentage, and the main tag where a
    // font shrinks in proportion to it.
    THtmlBuildResult Build(const QString& text, bool finalBuild = true, double delta = 0, int width = 300,
                           const QString& mainTag = QString())
    {
        return ExpandHtmlFontTags({fonts, base, language}, text, mainTag, finalBuild, width, delta);
    }

    THtmlFontTable fonts;
    // The build writes this as well as reading it: a sized tag leaves its size here for last-size
    // tags after it. Tests that need a fresh start set it back to 0.
    double base = 0;
    // While no language is set, the documents come without an html element around them.
    QString language;
};

// Covers the three ways a tag is written out: as its element, as a list and as a table rule. The
// opening and closing tags of "big" differ in case on purpose, since font tags match in either.
// The list switch overrides the element: "item" is defined as a div but becomes a ul.
TEST_F(HtmlDocument, TwoFontTagsAListAndATable)
{
    Define(QStringLiteral("big"), QStringLiteral("style=\"font:20px 'Arial'; color: #FF0000; \""));
    Define(QStringLiteral("item"), QStringLiteral("style=\"font:10px 'Arial'; \""), QStringLiteral("div"),
           {.ListUnordered = true});
    // A table tag is not expanded in the text, where the td stays as it was. Its style comes out
    // separately as a CSS rule from HtmlTableStyles.
    Define(QStringLiteral("td"), QStringLiteral("style=\"font:8px 'Arial'; color: #000000; \""),
           QStringLiteral("span"), {.TableTag = true});
    const QString text = QStringLiteral("<BIG>Title</big><item>one<br>two</item>"
                                        "<table><tr><td>a</td></tr></table>");
    const THtmlBuildResult built = Build(text);
    EXPECT_EQ(built.Document,
              QStringLiteral("<span style=\"font:20px 'Arial'; color: #FF0000; \">Title</span>"
                             "<ul style=\"font:10px 'Arial'; \"><li>one</li><li>two</li></ul>"
                             "<table><tr><td>a</td></tr></table>"));
    EXPECT_FALSE(built.BelowZero);
    EXPECT_FALSE(built.ImageFactorSet);
    EXPECT_EQ(HtmlTableStyles(fonts, 0),
              QStringLiteral("<style type=\"text/css\">td {font:8px 'Arial'; color: #000000; }</style>"));
    // The delta is taken off the size in the rule too: 8 - 2 gives 6px.
    EXPECT_EQ(HtmlTableStyles(fonts, 2),
              QStringLiteral("<style type=\"text/css\">td {font:6px 'Arial'; color: #000000; }</style>"));
}

TEST_F(HtmlDocument, OrderedListsJoinTheirLines)
{
    // The span is replaced by an ol, and the line breaks, in either case, divide the text into
    // items and vanish.
    Define(QStringLiteral("steps"), kSize20, QStringLiteral("span"), {.ListOrdered = true});
    EXPECT_EQ(Build(QStringLiteral("<steps>a<br>b<BR>c</steps>")).Document,
              QStringLiteral("<ol ") + kSize20 + QStringLiteral("><li>a</li><li>b</li><li>c</li></ol>"));
}

TEST_F(HtmlDocument, TheFirstTagInTheTextGivesTheBaseSizeALastSizeTagTakes)
{
    Define(QStringLiteral("main"), kSize20);
    // The marks around 12 make this a last-size tag: it takes the base size if one is already set,
    // and otherwise the 12 between the marks. No mark may reach the document.
    Define(QStringLiteral("last"), QStringLiteral("style=\"font:\u00AB\u00AB\u00AB12\u00BB\u00BB\u00BBpx 'Arial'; \""));
    EXPECT_EQ(Build(QStringLiteral("<main>a</main><last>b</last>")).Document,
              QStringLiteral("<span ") + kSize20 + QStringLiteral(">a</span><span style=\"font:20px 'Arial'; \">b</span>"));
    // The base outlives the build, which is why it has to be cleared before the second order is
    // tried.
    EXPECT_EQ(base, 20);

    // Met first, the last-size tag keeps its own size, which becomes the base.
    base = 0;
    EXPECT_EQ(Build(QStringLiteral("<last>b</last><main>a</main>")).Document,
              QStringLiteral("<span style=\"font:12px 'Arial'; \">b</span><span ") + kSize20
                  + QStringLiteral(">a</span>"));
    // The 12 was only the base until "main" was met; its plain 20 is what remains at the end.
    EXPECT_EQ(base, 20);
}

// A positive delta makes fonts smaller and a negative one larger. Each row gives the document,
// whether some font would have dropped below zero, and the factor for images.
TEST_F(HtmlDocument, FontDelta)
{
    Define(QStringLiteral("a"), kSize20);
    Define(QStringLiteral("small"), QStringLiteral("style=\"font:4px 'Arial'; \""));
    Define(QStringLiteral("fixed"), kSize20, QStringLiteral("span"), {.NoResize = true});
    Define(QStringLiteral("prop"), QStringLiteral("style=\"font:10px 'Arial'; \""), QStringLiteral("span"),
           {.Proportional = true});
    const struct {
        double Delta;
        const char* Text;
        const char* Document;
        bool BelowZero;
        double ImageFactor;
    } cases[] = {
        {5, "<a>x</a>", "<span style=\"font:15px 'Arial'; \">x</span>", false, 0.75},
        {-5, "<a>x</a>", "<span style=\"font:25px 'Arial'; \">x</span>", false, 1.25},
        // Too large for one tag: that one keeps its size, the other shrinks.
        {5, "<small>x</small><a>y</a>",
         "<span style=\"font:4px 'Arial'; \">x</span><span style=\"font:15px 'Arial'; \">y</span>", true, 0.75},
        {5, "<fixed>x</fixed>", "<span style=\"font:20px 'Arial'; \">x</span>", false, 1},
        // Proportional to the main tag: 10 / 20 of the delta.
        {4, "<prop>x</prop>", "<span style=\"font:8px 'Arial'; \">x</span>", false, 0.6},
        // Its secondary entry is never found in the table: the plain delta.
        {4, "<prop_secondary_font>x</prop_secondary_font>", "<span style=\"font:6px 'Arial'; \">x</span>", false, 0.6},
    };
    // The rows share one font table and whatever base size the row before left behind, so their
    // order is part of the test.
    for (const auto& c : cases) {
        // Names "a" as the main tag for every row, including the proportional ones, whose text
        // does not contain it.
        const THtmlBuildResult built = Build(QString::fromLatin1(c.Text), true, c.Delta, 300, QStringLiteral("a"));
        EXPECT_EQ(built.Document, QString::fromLatin1(c.Document)) << c.Text << " " << c.Delta;
        EXPECT_EQ(built.BelowZero, c.BelowZero) << c.Text;
        // The factor is the reduced size over the old one, (20 - 5) / 20 = 0.75. It follows the
        // full delta even for a proportional font: (10 - 4) / 10 = 0.6, although that text only
        // shrinks to 8. A font that is not resized sets no factor, which counts here as 1.
        EXPECT_DOUBLE_EQ(built.ImageFactorSet ? built.ImageFactor : 1, c.ImageFactor) << c.Text;
    }
}

TEST_F(HtmlDocument, SecondaryEntriesLoseTheFullHeight)
{
    // One definition also serves the tag with "_secondary_font" added to the name. Only
    // height:100vh is dropped from its style; the alignment stays.
    Define(QStringLiteral("c"), QStringLiteral("style=\"font:20px 'Arial'; text-align:center; height:100vh; \""),
           QStringLiteral("div"));
    EXPECT_EQ(Build(QStringLiteral("<c>a</c><c_secondary_font>b</C_SECONDARY_FONT>")).Document,
              QStringLiteral("<div style=\"font:20px 'Arial'; text-align:center; height:100vh; \">a</div>"
                             "<div style=\"font:20px 'Arial'; text-align:center; \">b</div>"));
}

TEST_F(HtmlDocument, MarginWrapperNarrowedByTheBorder)
{
    // The margins go into the style of the font's own element, while the wrapper becomes a div
    // inside it.
    Define(QStringLiteral("box"), kSize20);
    THtmlFontMargins margins;
    margins.Margins = QStringLiteral("  margin-top: 10%; ");
    margins.Wrapper = QStringLiteral("<div style=\"position:  absolute; width: 80%; top: 10%; left: 0%; "
                                     "margin-left: 10%; margin-right: 10%;  \">");
    margins.MeasureWrapper = margins.Wrapper;
    margins.PlainWrapper = QStringLiteral("<div style=\"width: 80%; top: 10%; left: 0%; margin-left: 10%; "
                                          "margin-right: 10%;  \">");
    margins.VAlign = QStringLiteral("0");
    margins.TopMarginPx = QStringLiteral("30");
    margins.BottomMarginPx = QStringLiteral("0");
    fonts.SetMargins(QStringLiteral("box"), margins);
    // The last argument is the border's room in pixels, which the build turns into a share of the
    // box width. It only happens to equal the top margin of 30 set above.
    fonts.SetBorder(QStringLiteral("box"), QStringLiteral(" border-width: 2px; "), QStringLiteral("30"));

    // Final build: 30 of 300 pixels take 10 % off the wrapper, which holds the border.
    EXPECT_EQ(Build(QStringLiteral("<box>x</box>")).Document,
              QStringLiteral("<span style=\"font:20px 'Arial';   margin-top: 10%;  \">"
                             "<div style=\"position:  absolute; width: 70%; top: 10%; left: 0%; margin-left: 10%; "
                             "margin-right: 10%;   border-width: 2px; \">x</div></span>"));
    // The build records the replaced width in the font table itself, so the checks below depend on
    // the final build having run first.
    const THtmlFontTag& tag = fonts.At(0);
    EXPECT_EQ(tag.WidthBefore, QStringLiteral("width: 80%"));
    EXPECT_EQ(tag.WidthAfter, QStringLiteral("width: 70%"));

    // The measuring operations see the narrowed wrapper.
    const QString measured = QStringLiteral("<div style=\"position:  absolute; width: 70%; top: 10%; left: 0%; "
                                            "margin-left: 10%; margin-right: 10%;  \">x");
    EXPECT_TRUE(fonts.HasAlignedWrapper(measured, QStringLiteral("0")));
    EXPECT_FALSE(fonts.HasAlignedWrapper(measured, QStringLiteral("1")));
    EXPECT_EQ(fonts.AlignedTopMargin(measured), 30);
    // The absolute wrapper is exchanged for the plain one, which must have been narrowed to 70% as
    // well; the text after the wrapper is left alone.
    EXPECT_EQ(fonts.SwapAlignedWrappers(measured, QStringLiteral("0")),
              QStringLiteral("<div style=\"width: 70%; top: 10%; left: 0%; margin-left: 10%; margin-right: 10%;  \">x"));

    // The first build of an iteration has no wrapper: the border stays in the style.
    EXPECT_EQ(Build(QStringLiteral("<box>x</box>"), false).Document,
              QStringLiteral("<span style=\"font:20px 'Arial';   margin-top: 10%;    border-width: 2px; \">x</span>"));
}

// In CSS a later transform declaration replaces an earlier one, so the wrapper's shift and the
// font's own scaling must end up in a single declaration, the shift first. Centred text in a
// vertically centred wrapper turns about 50% 50%. Empty percentages such as "margin-left: %" pass
// through as they are.
TEST_F(HtmlDocument, WrapperWithATransformGetsItsOrigin)
{
    Define(QStringLiteral("c"), QStringLiteral("style=\"font:20px 'A'; text-align:center; \""), QStringLiteral("div"));
    THtmlFontMargins margins;
    margins.Margins = QStringLiteral(" margin-top: 10%; ");
    margins.Wrapper = QStringLiteral("<div style=\"position:  absolute; width: 100%; top: 45%; left: 0%; "
                                     "transform: translatey(-50%); margin-left: %; margin-right: %;  \">");
    margins.VAlign = QStringLiteral("1");
    margins.Transform = QStringLiteral("-ms-transform: scalex(1.5) ; ");
    fonts.SetMargins(QStringLiteral("c"), margins);
    EXPECT_EQ(Build(QStringLiteral("<c>x</c>")).Document,
              QStringLiteral("<div style=\"font:20px 'A'; text-align:center;  margin-top: 10%;  \">"
                             "<div style=\"position:  absolute; width: 100%; top: 45%; left: 0%; margin-left: %; "
                             "margin-right: %;  -ms-transform-origin: 50% 50%; -ms-transform: translatey(-50%) "
                             "scalex(1.5) ; \">x</div></div>"));
}

// With no wrapper to carry it, the transform joins the element's own style. Right-aligned text at
// the top puts the origin at 100% 0%, its upper right corner.
TEST_F(HtmlDocument, TransformWithoutWrapperGoesIntoTheStyle)
{
    Define(QStringLiteral("r"), QStringLiteral("style=\"font:20px 'A'; text-align:right; \""), QStringLiteral("div"));
    THtmlFontMargins margins;
    margins.Margins = QStringLiteral(" margin-top: 0%; ");
    margins.Transform = QStringLiteral("-ms-transform: rotate(30deg); ; ");
    fonts.SetMargins(QStringLiteral("r"), margins);
    EXPECT_EQ(Build(QStringLiteral("<r>x</r>")).Document,
              QStringLiteral("<div style=\"font:20px 'A'; text-align:right;  margin-top: 0%;   -ms-transform-origin: "
                             "100% 0%; -ms-transform: rotate(30deg); ; \">x</div>"));
}

// Unlike font tags, cell tags must match in case, so the upper-case pair stays untouched. The
// element given in the definition is ignored: a cell is written as td.
TEST_F(HtmlDocument, CellTagsRespectCaseAndCloseAsTd)
{
    Define(QStringLiteral("cell"), kSize20, QStringLiteral("span"), {.Cell = true});
    double factor = 1;
    EXPECT_EQ(ExpandHtmlCellTags(fonts, QStringLiteral("<cell>a</cell><CELL>b</CELL>"), 5, &factor),
              QStringLiteral("<td style=\"font:15px 'Arial'; \">a</td><CELL>b</CELL>"));
    // The 20px font shrinks by 5, so images in cells get 15 / 20.
    EXPECT_DOUBLE_EQ(factor, 0.75);
    // The builder leaves cell tags to the table pass.
    EXPECT_EQ(Build(QStringLiteral("<cell>a</cell>")).Document, QStringLiteral("<cell>a</cell>"));
}

// Both builds wrap the document in the html element with the language. The first build also takes
// absolute positions out of markup the text brings itself; the two spaces after "position:" are
// part of what is matched.
TEST_F(HtmlDocument, LanguageAndAbsolutePositionsOfTheFirstBuild)
{
    language = QStringLiteral("it");
    EXPECT_EQ(Build(QStringLiteral("<div style=\"position:  absolute; top: 0\">x</div>"), false).Document,
              QStringLiteral("<html lang=\"it\"><div style=\"top: 0\">x</div></html>"));
    EXPECT_EQ(Build(QStringLiteral("plain")).Document, QStringLiteral("<html lang=\"it\">plain</html>"));
}

TEST_F(HtmlDocument, MergeWrapper)
{
    QString before;
    QString after;
    // Without a wrapper a plain div is made to hold the border. It has no width to narrow, so the
    // 5 has no effect and neither width is reported.
    EXPECT_EQ(MergeHtmlWrapper(QString(), QStringLiteral(" border: 1px; "), QStringLiteral("5"), &before, &after),
              QStringLiteral("<div style=\"margin: 0; padding: 0;  border: 1px; \">"));
    EXPECT_TRUE(before.isEmpty());
    // A border without room keeps the width.
    EXPECT_EQ(MergeHtmlWrapper(QStringLiteral("<div style=\"width: 80%; \">"), QStringLiteral("b; "),
                               QStringLiteral("0"), &before, &after),
              QStringLiteral("<div style=\"width: 80%; b; \">"));
    // The room is already a percentage here, not pixels: 80 - 2.5 gives 77.5. Fractions are kept.
    EXPECT_EQ(MergeHtmlWrapper(QStringLiteral("<div style=\"width: 80%; \">"), QString(), QStringLiteral("2.5"),
                               &before, &after),
              QStringLiteral("<div style=\"width: 77.5%; \">"));
    EXPECT_EQ(after, QStringLiteral("width: 77.5%"));
}

// The style block is read from the run's canvas font, so this test needs a whole deck and not just
// a font table.
class HtmlParagraph : public HtmlDeck {};

// Each font flag adds its own declaration, and italic, left unset, is written out as normal. The
// font name may stand in double quotes here because the rule is in a style block, not in an
// attribute.
TEST_F(HtmlParagraph, StyleBlockFromTheCardFont)
{
    deck.Run.CanvasFont.Name = QStringLiteral("Times New Roman");
    deck.Run.CanvasFont.Size = 20; // 20 / 2.26 = 8.85: 9
    deck.Run.CanvasFont.Bold = true;
    deck.Run.CanvasFont.Underline = true;
    deck.Run.CanvasFont.StrikeOut = true;
    deck.Run.FontColor = QStringLiteral("#112233");
    EXPECT_EQ(HtmlParagraphStyle(deck.Run),
              QStringLiteral("<style type=\"text/css\">p {font:9px \"Times New Roman\"; color: #112233; "
                             "font-weight:bold; font-style:normal; text-decoration:underline; "
                             "text-decoration:line-through; }</style>"));
}

} // namespace
