// The deck's cards on pages: page count, card places, page breaks, the
// store's filter, and the decorations of each page as draw commands,
// for decks validated from their scripts.
#include "OutputTestSupport.h"

#include "output/PagePrinter.h"

namespace {

// Checks how TPageReport lays the cards of a built deck on pages and lists each page as draw
// commands. Each test builds a script, makes the report from the deck, and picks commands of one
// kind out of a page with CommandsOf. Coordinates are thousandths of a millimetre, so 1 cm in a
// script is 10000 in a rectangle. Pages are indexed from 0 in the report but counted from 1 in
// scripts and texts. The later tests cover cards that do not fit, the hand-over to printer and
// preview, and borders drawn by the report itself.
const char kReportPokerSheet[] = "CARDS=20\nCARDSIZE=6.3,8.8\nPAGE=21,29.7,PORTRAIT\nBORDER=NONE,#000000,0,MARK\n";

class PageReportTest : public OutputRun {};

TEST_F(PageReportTest, ThreeByThreeSheetsOfTwentyCards)
{
    Build(QString::fromLatin1(kReportPokerSheet), 20);
    const TPageReport report(deck);
    ASSERT_TRUE(report.FitProblem().isEmpty());
    // Three cards take 18.9 cm of the width and 26.4 cm of the height, so a page holds nine and 20
    // cards make 9 + 9 + 2.
    ASSERT_EQ(report.PageCount(), 3);
    const std::vector<TPageCommand> first = CommandsOf(report.Page(0), TPageCommandKind::Card);
    ASSERT_EQ(first.size(), 9u);
    // Slots fill row by row: slot 5 is column 2 of row 1, at 136000, 98000, and holds card 6.
    for (int slot = 0; slot < 9; ++slot) {
        EXPECT_EQ(first[size_t(slot)].Card, slot + 1);
        EXPECT_EQ(first[size_t(slot)].Rect,
                  QRectF(10000 + 63000 * (slot % 3), 10000 + 88000 * (slot / 3), 63000, 88000))
            << slot;
    }
    const std::vector<TPageCommand> last = CommandsOf(report.Page(2), TPageCommandKind::Card);
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0].Card, 19);
    EXPECT_EQ(last[0].Rect.topLeft(), QPointF(10000, 10000));
    // Every page carries its 16 crop marks after its cards.
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(CommandsOf(report.Page(page), TPageCommandKind::Line).size(), 16u) << page;
    // The 16 marks match both ends of the 4 vertical and 4 horizontal edges of a three-by-three
    // grid. The last page has them all too, with only two cards on it.
    EXPECT_EQ(report.Page(0).back().Kind, TPageCommandKind::Line);
}

TEST_F(PageReportTest, StoreFilterLeavesCardsOut)
{
    Build(QString::fromLatin1(kReportPokerSheet), 20);
    // The filter is set before the report is made, so that the layout sees it.
    deck.CardStore.SetFilterRange(QStringLiteral("2-3,12"));
    const TPageReport report(deck);
    ASSERT_EQ(report.PageCount(), 1);
    const std::vector<TPageCommand> cards = CommandsOf(report.Page(0), TPageCommandKind::Card);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[2].Card, 12);
    // The cards left close up without gaps: card 12 takes the third slot, at 10000 + 2 * 63000 =
    // 136000.
    EXPECT_EQ(cards[2].Rect.topLeft(), QPointF(136000, 10000));
}

TEST_F(PageReportTest, PageBreakValueChangeStartsAPage)
{
    // Cards 1 and 2 share the value a. Card 3 brings b and starts page 2 in the first slot, though
    // all three would fit on one page.
    Build(QString::fromLatin1(kReportPokerSheet) + QStringLiteral("PAGEBREAK=a|a|b\n"), 3);
    const TPageReport report(deck);
    ASSERT_EQ(report.PageCount(), 2);
    const std::vector<TPageCommand> second = CommandsOf(report.Page(1), TPageCommandKind::Card);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Card, 3);
    EXPECT_EQ(second[0].Rect.topLeft(), QPointF(10000, 10000));
}

TEST_F(PageReportTest, EmptyStoreGivesOneDecoratedPage)
{
    // The second argument, not CARDS, decides how many cards are in the store. With none there is
    // still one page, so the decorations are drawn.
    Build(QString::fromLatin1(kReportPokerSheet), 0);
    const TPageReport report(deck);
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_TRUE(CommandsOf(report.Page(0), TPageCommandKind::Card).empty());
    EXPECT_FALSE(CommandsOf(report.Page(0), TPageCommandKind::Line).empty());
}

// One card a page: the header counts the pages, a range keeps a label to
// its pages.
TEST_F(PageReportTest, HeaderAndFooterShowPageNumbers)
{
    // A card of 15 x 20 cm fits once inside these margins, so five cards make five pages. An empty
    // first value of HEADER or FOOTER means every page; the 1 limits the left header to page 1.
    Build(QStringLiteral("CARDS=5\nCARDSIZE=15,20\nMARGINS=1,1,2,2\n"
                         "HEADER=,\"Page {p} of {N}\"\nHEADER=1,\"First only\",LEFT\nFOOTER=,\"{P}\",RIGHT\n"),
          5);
    const TPageReport report(deck);
    ASSERT_EQ(report.PageCount(), 5);
    const std::vector<TPageCommand> texts = CommandsOf(report.Page(1), TPageCommandKind::Text);
    ASSERT_EQ(texts.size(), 2u) << "the page range 1 leaves page 2 without the left header";
    EXPECT_EQ(texts[0].Text, QStringLiteral("Page 2 of 5"));
    EXPECT_EQ(texts[0].Align, TTextAlign::Center);
    EXPECT_EQ(texts[0].Rect, QRectF(10000, 0, 190000, 20000)) << "the header band is the top margin";
    EXPECT_EQ(texts[1].Text, QStringLiteral("2"));
    EXPECT_EQ(texts[1].Align, TTextAlign::Right);
    // The footer band is the bottom margin of 2 cm, so it starts 20000 above the page height of
    // 297000.
    EXPECT_EQ(texts[1].Rect.top(), 297000 - 20000);
    // Page 1 has both headers and the footer.
    EXPECT_EQ(CommandsOf(report.Page(0), TPageCommandKind::Text).size(), 3u);
    // The card sits below the header band.
    EXPECT_EQ(CommandsOf(report.Page(1), TPageCommandKind::Card)[0].Rect.top(), 20000);
}

// Header texts are expanded with the deck being output, not another one.
TEST_F(PageReportTest, HeaderExpandsWithItsOwnDeck)
{
    const QString script = QStringLiteral("CARDS=1\n[who]=Alice|Bob\nHEADER=,\"{who?2}\"\n");
    Build(script, 1);
    // The second deck is validated after the first and before the report is made. If the expansion
    // used the deck validated last, the header would read Dave instead of Bob.
    TDeck other;
    other.SetFileName(FilePath(QStringLiteral("other.qlr")));
    TEngine engine(log, CurrentHost(), DMBase());
    engine.Validate(other, QStringLiteral("CARDS=1\n[who]=Carol|Dave\nHEADER=,\"{who?2}\"\n"));
    const TPageReport report(deck);
    EXPECT_EQ(CommandsOf(report.Page(0), TPageCommandKind::Text).at(0).Text, QStringLiteral("Bob"));
    // The numbers passed are the page and the page count, so {P} gives 4.
    EXPECT_EQ(ExpandPageText(other, QStringLiteral("{who?2} {P}"), 4, 9), QStringLiteral("Dave 4"));
}

TEST_F(PageReportTest, PaperColourSequenceTakesTurnsByPage)
{
    Build(QStringLiteral("CARDS=3\nCARDSIZE=15,20\nPAGE=21,29.7,PORTRAIT,,#FF0000|#00FF00\n"), 3);
    const TPageReport report(deck);
    ASSERT_EQ(report.PageCount(), 3);
    // Two colours for three pages: the sequence starts again on the third.
    const TColor expected[] = {MakeColor(255, 0, 0), MakeColor(0, 255, 0), MakeColor(255, 0, 0)};
    for (int page = 0; page < 3; ++page) {
        // The paper is the first command, so everything else is drawn over it.
        const TPageCommand& paper = report.Page(page).front();
        EXPECT_EQ(paper.Kind, TPageCommandKind::FillRect);
        EXPECT_EQ(paper.Fill, expected[page]) << page;
        EXPECT_EQ(paper.Rect, QRectF(0, 0, 210000, 297000));
    }
}

TEST_F(PageReportTest, PageEdgesSwapOnMirroredEvenPages)
{
    // The edges are 1 cm on the left and 0.5 cm on the right; on page 2 they change sides because
    // of the M. The right strip starts at 210000 - 5000 = 205000 on page 1 and at 210000 - 10000 =
    // 200000 on page 2. The two edges of 0 give no command, hence two fills a page.
    Build(QStringLiteral("CARDS=2\nCARDSIZE=15,20\nPAGE=21,29.7,PORTRAIT,M,,,#0000FF,1,0.5,0,0\n"), 2);
    const TPageReport report(deck);
    ASSERT_EQ(report.PageCount(), 2);
    const std::vector<TPageCommand> odd = CommandsOf(report.Page(0), TPageCommandKind::FillRect);
    const std::vector<TPageCommand> even = CommandsOf(report.Page(1), TPageCommandKind::FillRect);
    ASSERT_EQ(odd.size(), 2u);
    ASSERT_EQ(even.size(), 2u);
    EXPECT_EQ(odd[0].Rect, QRectF(0, 0, 10000, 297000));
    EXPECT_EQ(odd[1].Rect, QRectF(205000, 0, 5000, 297000));
    EXPECT_EQ(even[0].Rect, QRectF(0, 0, 5000, 297000));
    EXPECT_EQ(even[1].Rect, QRectF(200000, 0, 10000, 297000));
    EXPECT_EQ(odd[0].Fill, MakeColor(0, 0, 255));
}

struct TShapeCase {
    const char* Flags;
    int Page;                  // of 3
    std::vector<TPageCommandKind> Kinds;
    // Compared for rectangles and ellipses only; for a line, or a case with no shapes, the value
    // does not matter.
    bool Filled;
    TLineStyle Style;
};

TEST_F(PageReportTest, PageShapesFollowTheirFlags)
{
    // The flags choose the form, the line style and the pages. FA draws on page 1 but not on page
    // 2, QA on page 3 but not on page 2, and EA leaves page 2 empty.
    const TShapeCase cases[] = {
        {"MA", 1, {TPageCommandKind::Rect}, false, TLineStyle::Solid},
        {"SI", 2, {TPageCommandKind::Ellipse}, true, TLineStyle::Solid},
        {"2TB", 1, {TPageCommandKind::Line, TPageCommandKind::Line}, false, TLineStyle::Dot},
        {"FA", 1, {TPageCommandKind::Rect}, true, TLineStyle::Solid},
        {"FA", 2, {}, false, TLineStyle::Solid},
        {"QA", 2, {}, false, TLineStyle::Solid},
        {"QA", 3, {TPageCommandKind::Rect}, true, TLineStyle::Solid},
        {"EA", 2, {}, false, TLineStyle::Solid},
    };
    for (const TShapeCase& c : cases) {
        Build(QStringLiteral("CARDS=3\nCARDSIZE=15,20\nPAGESHAPE=1,2,3,4,") + QString::fromLatin1(c.Flags)
                  + QStringLiteral(",#FF0000\n"),
              3);
        const TPageReport report(deck);
        ASSERT_EQ(report.PageCount(), 3);
        // Everything but the cards is collected, so a stray decoration of another kind also breaks
        // the count.
        std::vector<TPageCommand> shapes;
        for (const TPageCommand& command : report.Page(c.Page - 1))
            if (command.Kind != TPageCommandKind::Card)
                shapes.push_back(command);
        // Must stop the test on a mismatch, since the loop below indexes both lists with the same
        // number.
        ASSERT_EQ(shapes.size(), c.Kinds.size()) << c.Flags << " page " << c.Page;
        for (size_t i = 0; i < shapes.size(); ++i) {
            EXPECT_EQ(shapes[i].Kind, c.Kinds[i]) << c.Flags;
            EXPECT_EQ(shapes[i].Style, c.Style) << c.Flags;
            EXPECT_EQ(shapes[i].Pen, MakeColor(255, 0, 0));
            if (shapes[i].Kind != TPageCommandKind::Line) {
                EXPECT_EQ(shapes[i].Filled, c.Filled) << c.Flags;
                // The script's 1,2,3,4 are left, top, width and height in centimetres.
                EXPECT_EQ(shapes[i].Rect, QRectF(10000, 20000, 30000, 40000));
            }
        }
    }
}

TEST_F(PageReportTest, PageTextsAndPictureSkipTheirPages)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // One white pixel on blue: its colour must become transparent while the blue stays opaque.
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    ASSERT_TRUE(picture.save(FilePath(QStringLiteral("mark.bmp"))));
    // The letters leave pages out: with E the picture is missing on the even page, with O the text
    // is missing on the odd one.
    Build(QStringLiteral("CARDS=2\nCARDSIZE=15,20\nPAGEIMAGE=mark.bmp,PE\nPAGETEXT=1,1,5,1,O,Draft,45\n"), 2);
    const TPageReport report(deck);
    ASSERT_EQ(report.PageCount(), 2);
    const std::vector<TPageCommand> pictures = CommandsOf(report.Page(0), TPageCommandKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0].KeepProportions);
    EXPECT_EQ(pictures[0].Rect, QRectF(0, 0, 210000, 297000));
    // The bitmap's top-left colour is transparent.
    const QImage& loaded = report.Picture(pictures[0].Picture);
    EXPECT_EQ(qAlpha(loaded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(loaded.pixel(3, 3)), 255);
    EXPECT_TRUE(CommandsOf(report.Page(1), TPageCommandKind::Picture).empty());

    EXPECT_TRUE(CommandsOf(report.Page(0), TPageCommandKind::Text).empty());
    const std::vector<TPageCommand> texts = CommandsOf(report.Page(1), TPageCommandKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, QStringLiteral("Draft"));
    EXPECT_EQ(texts[0].Angle, 45);
    EXPECT_EQ(texts[0].Rect, QRectF(10000, 10000, 50000, 10000));
}

// Cards too large for the sheet: a message, never a loop or a division by zero.
TEST_F(PageReportTest, CardsLargerThanThePageAreRefused)
{
    struct TFitCase {
        const char* Size;
        const char* Problem;
    };
    // Each case breaks one limit: 25 cm is wider than the sheet, 30 cm is taller, and cards of 1
    // mm would come to tens of thousands on a page.
    const TFitCase cases[] = {
        {"25,8.8", "the card width is greater than the page."},
        {"6.3,30", "the card height is greater than the page."},
        {"0.1,0.1", "more than 10000 cards on one page."},
    };
    for (const TFitCase& c : cases) {
        Build(QStringLiteral("CARDS=2\nCARDSIZE=") + QString::fromLatin1(c.Size) + QLatin1Char('\n'), 2);
        const TPageReport report(deck);
        EXPECT_EQ(report.FitProblem(), QString::fromLatin1(c.Problem)) << c.Size;
        EXPECT_EQ(report.PageCount(), 0);
        // The messages pile up over the cases, so the count is taken anew each time; printing and
        // preview must add one each.
        const qsizetype before = host.Messages().size();
        EXPECT_FALSE(PrintOnPrinter(report));
        EXPECT_FALSE(PreviewOnScreen(report));
        ASSERT_EQ(host.Messages().size(), before + 2);
        EXPECT_EQ(host.Messages().back(), QStringLiteral("Unable to print: ") + QString::fromLatin1(c.Problem));
    }
}

TEST_F(PageReportTest, FittingCardsGoToThePrinter)
{
    Build(QString::fromLatin1(kReportPokerSheet), 20);
    const TPageReport report(deck);
    EXPECT_TRUE(PrintOnPrinter(report));
    EXPECT_TRUE(host.Messages().isEmpty());
}

// With light_build the report draws the BORDER, except for the cards of
// PAGE's no-border range.
TEST_F(PageReportTest, LightBuildDrawsBordersOutsideTheNoBorderRange)
{
    // Without BORDER's fourth value MARK the page has no crop marks, so the lines counted below
    // are the corner marks of the cards alone.
    settings.Module.Main.LightBuild = true;
    Build(QStringLiteral("CARDS=4\nCARDSIZE=6.3,8.8\nPAGE=21,29.7,PORTRAIT,,,2-3\nBORDER=MARK,#00FF00,,NONE,,0.5\n"),
          4);
    const TPageReport report(deck);
    const std::vector<TPageCommand> lines = CommandsOf(report.Page(0), TPageCommandKind::Line);
    ASSERT_EQ(lines.size(), 16u) << "eight corner lines for cards 1 and 4 only";
    EXPECT_EQ(lines[0].From, QPointF(10000, 10000));
    // The mark length of 0.5 cm makes the first line run 5000 to the right from the card's corner.
    EXPECT_EQ(lines[0].To, QPointF(15000, 10000));
    EXPECT_EQ(lines[0].Pen, MakeColor(0, 255, 0));
    EXPECT_EQ(lines[8].From, QPointF(10000, 98000)) << "the fourth card starts the second row";
}

} // namespace
