// HTMLTEXT through the in-process engine: the document it builds, the
// engine's property names and body, and cards drawn with bold, italic,
// colours, a centred block, a list, an inline picture and a turn, measured
// against the layout expected; the rectangle TEXTLIMIT reads.
#include "HtmlTestSupport.h"

#include "text/html/HtmlEngine.h"
#include "text/html/HtmlEngineCall.h"
#include "text/html/HtmlText.h"

namespace {

TEST(HtmlTextEngines, PropertyNamesAndBodyPerEngine)
{
    const QString document = QStringLiteral("<span style=\"-ms-hyphens: auto; -ms-transform: rotate(5deg); "
                                            "-ms-transform-origin: 0% 0%; height:100vh; "
                                            "-ms-interpolation-mode: nearest-neighbor; "
                                            "background-clip: text; color: transparent; \">x</span>");
    const struct {
        int Engine;
        const char* Style;
        const char* Body;
    } cases[] = {
        {0,
         "hyphens: auto; transform: rotate(5deg); transform-origin: 0% 0%; image-rendering: crisp-edges; "
         "background-clip: text; color: transparent; ",
         ""},
        {1,
         "hyphens: auto; display: inline-block; transform: rotate(5deg); transform-origin: 0% 0%; height:100vh; "
         "image-rendering: crisp-edges; background-clip: text; color: transparent; ",
         "<body style=\"height:100vh; \" bgcolor=\"#FFFFFF\";>"},
        {2,
         "-ms-hyphens: auto; -ms-transform: rotate(5deg); -ms-transform-origin: 0% 0%; "
         "-ms-interpolation-mode: nearest-neighbor; background-clip: text; color: transparent; ",
         "<body bgcolor=\"#FFFFFF\";>"},
        {3,
         "-webkit-hyphens: auto; display: inline-block; -webkit-transform: rotate(5deg); -webkit-transform-origin: "
         "0% 0%; image-rendering: crisp-edges; -webkit-background-clip: text; -webkit-text-fill-color: transparent; ",
         "<body style=\"overflow: hidden; \" bgcolor=\"#FFFFFF\";>"},
    };
    for (const auto& c : cases) {
        const QString inner = QStringLiteral("<span style=\"") + QString::fromLatin1(c.Style) + QStringLiteral("\">x</span>");
        EXPECT_EQ(HtmlForEngine(document, c.Engine), inner) << c.Engine;
        const QString body = QString::fromLatin1(c.Body);
        EXPECT_EQ(HtmlBody(inner, c.Engine, QStringLiteral("#FFFFFF")),
                  body.isEmpty() ? inner : body + inner + QStringLiteral("</body>"))
            << c.Engine;
    }
}

TEST(HtmlTextFonts, MainAndSecondaryTags)
{
    EXPECT_EQ(WrapHtmlFontTags(QStringLiteral("a<br>b<BR>"), QStringLiteral("m"), QStringLiteral("s"),
                               QStringLiteral("<br>"), false),
              QStringLiteral("<m><s_secondary_font>a</s_secondary_font><s_secondary_font>b</s_secondary_font></m>"));
    EXPECT_EQ(WrapHtmlFontTags(QStringLiteral("a|b"), QString(), QStringLiteral("x|y"), QStringLiteral("|"), true),
              QStringLiteral("<x_secondary_font>a</x_secondary_font><y_secondary_font>b</y_secondary_font>"));
    EXPECT_EQ(WrapHtmlFontTags(QStringLiteral("a"), QString(), QString(), QStringLiteral("<br>"), false),
              QStringLiteral("a"));
}

class HtmlText : public HtmlDeck {
protected:
    // The card's pixels of that colour (within a tolerance of each channel).
    static TRect ColourBounds(const QImage& card, QRgb colour, int tolerance = 60)
    {
        TRect bounds{card.width(), card.height(), -1, -1};
        bool any = false;
        for (int y = 0; y < card.height(); ++y)
            for (int x = 0; x < card.width(); ++x) {
                const QRgb p = card.pixel(x, y);
                if (std::abs(qRed(p) - qRed(colour)) > tolerance || std::abs(qGreen(p) - qGreen(colour)) > tolerance
                    || std::abs(qBlue(p) - qBlue(colour)) > tolerance)
                    continue;
                any = true;
                bounds.Left = std::min(bounds.Left, x);
                bounds.Top = std::min(bounds.Top, y);
                bounds.Right = std::max(bounds.Right, x + 1);
                bounds.Bottom = std::max(bounds.Bottom, y + 1);
            }
        return any ? bounds : TRect();
    }
};

TEST_F(HtmlText, DocumentOfTheLine)
{
    Run(Cmd::HTMLFONT, QStringLiteral("big,Arial,12,B,#FF0000"));
    THtmlDocumentRequest request;
    request.MainTag = QStringLiteral("big");
    request.LayoutWidth = 300;
    deck.Run.CanvasFont.Size = 20;
    const QString document = BuildHtmlDocument(deck.Run, WrapHtmlFontTags(QStringLiteral("Hi"), QStringLiteral("big"),
                                                                          QString(), QStringLiteral("<br>"), false),
                                               request);
    EXPECT_EQ(document,
              QStringLiteral("<style type=\"text/css\">p {font:9px Arial; color: #000000; font-weight:normal; "
                             "font-style:normal; text-decoration:none; }</style>"
                             "<span style=\"font:17px 'Arial'; color: #FF0000; font-weight:bold; font-style:normal; "
                             "text-decoration:none; \">Hi</span>"));
}

TEST_F(HtmlText, PreparationOfTheText)
{
    EXPECT_EQ(PrepareHtmlText(deck.Run, QStringLiteral("  a#LINE#BREAK#b\\65\\"), 1, 1),
              QStringLiteral("&nbsp;&nbsp;a<br>bA"));
}

TEST_F(HtmlText, BoldColouredTextStartsAtTheBodyMarginAndGivesTheTextRectangle)
{
    Run(Cmd::TEXTLIMIT, QStringLiteral("1-4,OFF,ON"));
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<b><font color=red>Hello</font></b> <i>world</i>\","
                                                  "0,0,2.54,2.54,#FFFFFF,0,A")));
    const QImage card = Card();
    Save(card, QStringLiteral("html-bold"));
    // The body's 8 CSS pixels of margin are 25 card pixels.
    const TRect red = ColourBounds(card, qRgb(255, 0, 0));
    ASSERT_GT(red.Width(), 0);
    EXPECT_NEAR(red.Left, 25, 3);
    EXPECT_NEAR(red.Top, 30, 8);
    const TRect ink = InkBounds(card);
    EXPECT_GT(ink.Right, red.Right + 20); // the italic word after it
    // The text rectangle: its content's width and height from the card's corner.
    const TRect text = deck.Run.TextRect;
    EXPECT_EQ(text.Left, 0);
    EXPECT_EQ(text.Top, 0);
    EXPECT_NEAR(text.Right, ink.Right + 25, 15);
    EXPECT_NEAR(text.Bottom, ink.Bottom + 25, 20);
    // TEXTLIMIT's HTML switch gave its edges to expressions, in centimetres.
    TCardContext context(engine.CardServices(), deck.Script(), deck.Run, surface, 1);
    EXPECT_NEAR(context.Evaluate(QStringLiteral("TR")), text.Right * 2.54 / 300, 0.002);
    EXPECT_NEAR(context.Evaluate(QStringLiteral("TB")), text.Bottom * 2.54 / 300, 0.002);
}

TEST_F(HtmlText, CentredBlockListAndInlinePicture)
{
    const QString picture = folder.filePath(QStringLiteral("dot.png"));
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(qRgb(0, 0, 255));
    dot.save(picture);
    Run(Cmd::HTMLFONT, QStringLiteral("mid,Arial,8,,#000000,center"));
    Run(Cmd::HTMLFONT, QStringLiteral("list,Arial,8,1"));
    // 0.762 cm is 90 pixels; a third of it, 30 CSS pixels, is 93 card pixels.
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(dot),dot.png,0.762,0.762"));

    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<mid>Mid</mid>\",0,0,2.54,1,#FFFFFF,0,A")));
    QImage card = Card();
    Save(card, QStringLiteral("html-centre"));
    TRect ink = InkBounds(card);
    EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 150, 6);

    Clear();
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<list>one<br>two</list>\",0,0,2.54,2.54,#FFFFFF,0,A")));
    card = Card();
    Save(card, QStringLiteral("html-list"));
    ink = InkBounds(card);
    // Two items, each after its bullet, indented beyond the body margin.
    EXPECT_GT(ink.Left, 25 + 10);
    EXPECT_GT(ink.Height(), 2 * 20);

    Clear();
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"A (dot) B\",0,0,2.54,2.54,#FFFFFF,0,A")));
    card = Card();
    Save(card, QStringLiteral("html-picture"));
    const TRect blue = ColourBounds(card, qRgb(0, 0, 255));
    ASSERT_GT(blue.Width(), 0);
    EXPECT_NEAR(blue.Width(), 93, 4);
    EXPECT_NEAR(blue.Height(), 93, 4);
    EXPECT_GT(blue.Left, 25 + 10); // after the letter A
}

TEST_F(HtmlText, MeasuredTextOfACentredMarginTagIsCentredInItsRectangle)
{
    Run(Cmd::HTMLFONT, QStringLiteral("m,Arial,8"));
    Run(Cmd::HTMLMARGINS, QStringLiteral("m,0,0,0,0,CENTER"));
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"Middle\",0,0,2.54,2.54,#FFFFFF,0,AL,,m")));
    const TRect text = deck.Run.TextRect;
    EXPECT_GT(text.Width(), 30);
    EXPECT_GT(text.Height(), 10);
    EXPECT_NEAR((text.Left + text.Right) / 2.0, 150, 1);
    EXPECT_NEAR((text.Top + text.Bottom) / 2.0, 150, 1);
    // A tag with margin settings measures without L too, so the rectangle stays centred.
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"Middle\",0,0,2.54,2.54,#FFFFFF,0,A,,m")));
    EXPECT_NEAR((deck.Run.TextRect.Left + deck.Run.TextRect.Right) / 2.0, 150, 1);
    // Without L and without margin settings nothing is measured: the rectangle starts at the corner.
    Run(Cmd::HTMLFONT, QStringLiteral("plain,Arial,8"));
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"Middle\",0,0,2.54,2.54,#FFFFFF,0,A,,plain")));
    EXPECT_EQ(deck.Run.TextRect.Left, 0);
    EXPECT_EQ(deck.Run.TextRect.Top, 0);
}

TEST_F(HtmlText, TurnedAQuarter)
{
    // Laid out 300 pixels wide and turned into the rectangle 1.5 cm (177 pixels) wide.
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<b>Turned</b>\",0,0,1.5,2.54,#FFFFFF,90,A")));
    const QImage card = Card();
    Save(card, QStringLiteral("html-turned"));
    const TRect ink = InkBounds(card);
    ASSERT_GT(ink.Width(), 0);
    EXPECT_GT(ink.Height(), 2 * ink.Width());
    EXPECT_LE(ink.Right, 177);
    // The first line's top faces right: 8 CSS pixels of margin from the right edge.
    EXPECT_NEAR(ink.Right, 177 - 25, 12);
    EXPECT_NEAR(ink.Top, 25, 6);
}

TEST(HtmlTextEngines, TheLastEngineFlagInTestingOrderWins)
{
    // flags, letters tested, setting, engine; the order of the letters
    // decides, not that of the flags: K, tested after I, wins over it.
    const struct {
        const char* Flags;
        const char* Letters;
        int Setting, Engine;
    } cases[] = {
        {"", "AEIK", 1, 1},   {"AK", "AEIK", 1, 3},  {"KI", "AEIK", 1, 3}, {"EA", "AEIK", 0, 2},
        {"TF", "AEIK", 2, 2}, {"K", "AEI", 1, 1},     {"EA", "AEI", 3, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEngineOfFlags(QString::fromLatin1(c.Flags), QString::fromLatin1(c.Letters), c.Setting), c.Engine)
            << c.Flags << " of " << c.Letters;
}

// D makes every span a div for engine I: the spans' words go to lines of
// their own. The other engines take the spans as they are.
TEST_F(HtmlText, SpanToDivForEngineI)
{
    const auto height = [&](const char* flags) {
        Clear();
        EXPECT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"a<span>b</span>c\",0,0,2.54,2.54,#FFFFFF,0,%1")
                                           .arg(QLatin1String(flags))));
        return InkBounds(Card()).Height();
    };
    const int inline_ = height("I");
    EXPECT_GT(inline_, 0);
    EXPECT_GT(height("ID"), 2 * inline_);
    EXPECT_EQ(height("AD"), height("A"));
}

TEST_F(HtmlText, AFillBackgroundIsPaintedAfterTheText)
{
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"<b>x</b>\",0,0,2.54,2.54,#FF0000#0000FF,0,A")));
    const QImage card = Card();
    Save(card, QStringLiteral("html-fill"));
    // The key colour is gone: the fill's colours are where it was.
    const QRgb corner = card.pixel(290, 290);
    EXPECT_NE(QColor(corner), QColor(255, 255, 253));
    EXPECT_NE(QColor(corner), QColor(255, 255, 255));
}

TEST_F(HtmlText, EmptyTextRecordsTheElementOnly)
{
    deck.Run.TextRect = TRect{1, 2, 3, 4};
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, QStringLiteral("1-4,\"\",0.254,0.254,1,1,#FFFFFF,0,A")));
    EXPECT_EQ(deck.Run.TextRect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(deck.Run.DrawRect, (TRect{30, 30, 148, 148}));
    EXPECT_LE(InkBounds(Card()).Width(), 0);
    EXPECT_FALSE(Run(Cmd::HTMLTEXT, QStringLiteral("3,\"x\",0,0,1,1"), 1));
}

} // namespace

namespace {

// The markup HTML texts are made of, one page per kind, painted by the
// in-process engine into QUILLOR_TEXT_PNG for a look (what it renders and
// what it leaves out is listed in the README).
TEST(HtmlEnginePages, PaintTheMarkupOfTheDirectives)
{
    const QString folder = qEnvironmentVariable("QUILLOR_TEXT_PNG");
    if (folder.isEmpty())
        GTEST_SKIP() << "QUILLOR_TEXT_PNG names no folder";
    const struct {
        const char* Name;
        const char* Html;
    } pages[] = {
        {"shadow-outline",
         "<span style=\"font:30px 'Arial'; color: #FF0000; font-weight:bold; text-shadow: 2px 2px 2px #000000; \">"
         "Shadow</span><br><span style=\"font:30px 'Arial'; color: #FFFFFF; text-shadow: -1px -1px 0 #000000,  0px "
         "-1px 0 #000000,  1px -1px 0 #000000, -1px  0px 0 #000000,  1px  0px 0 #000000, -1px  1px 0 #000000,  0px  "
         "1px 0 #000000,  1px  1px 0 #000000; \">Outline</span>"},
        {"wrapper-border",
         "<span style=\"font:20px 'Arial'; \"><div style=\"position:  absolute; width: 70%; top: 40%; left: 0%; "
         "margin-left: 10%; margin-right: 10%;  border-style: solid; border-color: #0000FF; border-width: 3px; "
         "border-radius: 8px; background: #FFFF00; \">In a bordered box placed at 40 %</div></span>"},
        {"gradient-highlight",
         "<span style=\"font:30px 'Arial'; background-image: linear-gradient(0deg, #FF0000, #0000FF); "
         "background-clip: text; color: transparent; \">Gradient</span><br><span style=\"font:20px 'Arial'; "
         "background-color: #FFFF00; letter-spacing: 4px; text-decoration:underline; \">Highlight spaced</span>"},
        {"list-table",
         "<ul style=\"font:16px 'Arial'; \"><li>one</li><li>two</li></ul><table border=1><tr><td "
         "style=\"font:16px 'Arial'; padding-top: 5%; vertical-align: middle; \">cell a</td><td>cell b</td></tr>"
         "</table>"},
        {"float-rotate",
         "<img src=\"none.png\" style=\"float: left; margin: 4px 4px 4px 4px; \" width=\"40\" height=\"40\" >"
         "<span style=\"font:16px 'Arial'; \">Text that flows around a floating picture on its left side.</span><br>"
         "<span style=\"font:20px 'Arial'; display: inline-block; transform: rotate(-15deg); \">Rotated</span>"},
    };
    for (const auto& page : pages) {
        const QString html = QStringLiteral("<body style=\"height:100vh; \" bgcolor=\"#FFFFFF\";>")
                             + QString::fromLatin1(page.Html) + QStringLiteral("</body>");
        const QImage painted = PaintHtmlDocument(html, 600, 300, HtmlCanvasScale(1, 0) / 2, 0xFFFFFF);
        EXPECT_FALSE(painted.isNull());
        painted.save(folder + QStringLiteral("/engine-") + QString::fromLatin1(page.Name) + QStringLiteral(".png"));
    }
}

} // namespace
