// HTMLTEXT's fitting: the decisions after each rendering (reduce, enlarge,
// even lines, halving the first large steps), a fitted text filling its
// box, the bound on renderings, the S store and the fit cache saving
// renderings on later cards; the deck's precomputed sizes.
#include "HtmlTestSupport.h"

#include "text/html/HtmlEngine.h"
#include "text/html/HtmlEngineCall.h"
#include "text/html/HtmlFitting.h"
#include "text/html/HtmlLayoutCache.h"
#include "toolkit/TStringListD.h"

#include <QUuid>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// A text whose height at font delta d is height(d): the loop's deltas
// until it ends.
std::vector<double> FitDeltas(THtmlFitSetup setup, const std::function<double(double)>& height, double width = 100)
{
    THtmlFitLoop loop(setup);
    std::vector<double> deltas{loop.FontDelta()};
    QString message;
    for (int i = 0; i < 50 && loop.Decide(width, height(loop.FontDelta()), false, message); ++i)
        deltas.push_back(loop.FontDelta());
    return deltas;
}

TEST(HtmlFitLoop, DecisionsOfTheExamples)
{
    THtmlFitSetup browser;
    browser.Engine = 2;
    browser.AvailableWidth = 100;
    browser.AvailableHeight = 100;
    const auto fitsBelow = [](double limit) { return [limit](double d) { return d >= limit ? 50.0 : 150.0; }; };
    const struct {
        const char* Name;
        int Engine;
        bool Reduce, EnlargeAfter;
        int Multi;
        std::function<double(double)> Height;
        std::vector<double> Deltas;
    } cases[] = {
        {"fits at once, multi 1", 2, true, false, 1, fitsBelow(0), {0}},
        {"fits at once, multi 4: halved twice", 2, true, false, 4, fitsBelow(0), {0, 2, 1}},
        {"reduced step by step", 2, true, false, 1, fitsBelow(3), {0, 1, 2, 3}},
        // Too big at 2 again: the next try is 2 + 2 fours' halves, then 3.
        {"reduced in fours, then halves", 2, true, false, 4, fitsBelow(3), {0, 4, 2, 4, 3}},
        {"engine A reduces one step at a time", 1, true, false, 4, fitsBelow(2), {0, 1, 2}},
        // Enlarged until too big, then one step back and rendered once more.
        // The text grows with its fonts (an unchanged size ends the loop).
        {"enlarged", 2, false, false, 1, [](double d) { return d >= -2 ? 50.0 - d : 150.0; }, {0, -1, -2, -3, -2}},
        {"reduced, then enlarged", 2, true, true, 1, fitsBelow(1), {0, 1, 1, 0, 1}},
        {"engine I decides nothing", 0, true, false, 1, fitsBelow(5), {0}},
    };
    for (const auto& c : cases) {
        THtmlFitSetup setup = browser;
        setup.Engine = c.Engine;
        setup.Reduce = c.Reduce;
        setup.EnlargeAfter = c.EnlargeAfter;
        setup.Multi = c.Multi;
        // A text laid out higher at a larger font is also wider on the
        // first enlarging rendering: the height decides.
        EXPECT_EQ(FitDeltas(setup, c.Height), c.Deltas) << c.Name;
    }
}

TEST(HtmlFitLoop, MessagesEndTheLoop)
{
    THtmlFitSetup setup;
    setup.Engine = 1;
    setup.Reduce = false;
    setup.AvailableWidth = setup.AvailableHeight = 100;
    QString message;
    EXPECT_FALSE(THtmlFitLoop(setup).Decide(10, 10, false, message));
    EXPECT_EQ(Str(message), "The J flag cannot be used with the internal engine in HTMLTEXT");
    setup.Reduce = true;
    EXPECT_FALSE(THtmlFitLoop(setup).Decide(200, 200, true, message));
    EXPECT_EQ(Str(message), "Adjusting font size, was obtained a value less than zero");
    // Enlarging that changes nothing.
    setup.Engine = 2;
    setup.Reduce = false;
    THtmlFitLoop loop(setup);
    EXPECT_TRUE(loop.Decide(50, 50, false, message));
    EXPECT_FALSE(loop.Decide(50, 50, false, message));
    EXPECT_EQ(Str(message), "Increasing font size, the resulting text has not changed, please check your code");
}

TEST(HtmlFitLoop, EvenLinesNarrowToTheWidthMinimum)
{
    THtmlFitSetup setup;
    setup.Engine = 2;
    setup.Reduce = false;
    setup.EvenLines = true;
    setup.StartWidth = 200;
    setup.WidthMinimum = 80;
    setup.AvailableWidth = setup.AvailableHeight = 1000;
    THtmlFitLoop loop(setup);
    QString message;
    std::vector<int> widths{loop.LayoutWidth()};
    for (int i = 0; i < 20 && loop.Decide(widths.back() - 10.0, 40, false, message); ++i)
        widths.push_back(loop.LayoutWidth());
    // Never below 80 %: the last step back to it and one more rendering.
    EXPECT_EQ(widths, (std::vector<int>{200, 190, 180, 170, 160, 160}));
}

TEST(HtmlFitLoop, TooBigWithAndWithoutNoWrap)
{
    // measured w, h; previous w; nowrap; too big
    const struct {
        double W, H, PreviousW;
        bool NoWrap, TooBig;
    } cases[] = {
        {120, 50, 100, false, true},  {90, 150, 100, false, true}, {90, 150, 90, false, true},
        {120, 50, 120, false, false}, {120, 50, 100, true, true},  {120, 500, 120, true, false},
        {90, 500, 100, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlSizeExceeds(c.W, c.H, 100, 100, c.PreviousW, c.NoWrap), c.TooBig)
            << c.W << "x" << c.H << " after " << c.PreviousW << (c.NoWrap ? " nowrap" : "");
}

TEST(HtmlPrecomputedSizes, StoreFindValue)
{
    TStringListD sizes;
    StorePrecomputedSize(sizes, QStringLiteral("(0)(0)(10)(10)<a>x</a>"), 3, 2);
    StorePrecomputedSize(sizes, QStringLiteral("(0)(0)(10)(10)<A>X</A>"), 9, 9); // no replacement
    StorePrecomputedSize(sizes, QStringLiteral("other"), -1.5, 1);
    ASSERT_EQ(sizes.Count(), 2);
    const int found = FindPrecomputedSize(sizes, QStringLiteral("(0)(0)(10)(10)<A>x</a>"));
    EXPECT_EQ(found, 0);
    EXPECT_EQ(PrecomputedSizeValue(sizes, found, 1), 3);
    EXPECT_EQ(PrecomputedSizeValue(sizes, found, 0), 3);
    EXPECT_EQ(PrecomputedSizeValue(sizes, found, 2), 2);
    EXPECT_EQ(PrecomputedSizeValue(sizes, 1, 1), -1.5);
    EXPECT_EQ(FindPrecomputedSize(sizes, QStringLiteral("none")), -1);
    EXPECT_EQ(PrecomputedSizeValue(sizes, 5, 1), 0);
}

class HtmlFitting : public HtmlDeck {
protected:
    // Renderings of the HTMLTEXT line on the card.
    int Renderings(const QString& params, int card = 1)
    {
        const int before = HtmlRenderingCount();
        EXPECT_TRUE(Run(Cmd::HTMLTEXT, params, card));
        return HtmlRenderingCount() - before;
    }
};

TEST_F(HtmlFitting, AReducedTextFillsItsBox)
{
    Run(Cmd::HTMLFONT, QStringLiteral("big,Arial,60"));
    const QString line = QStringLiteral("1-4,\"Many words that make a long text in a small box\",0,0,2.54,1.27,"
                                        "#FFFFFF,0,AF,,big");
    EXPECT_GT(Renderings(line), 2);
    // Laid out within the box's 150 pixels of height, and the text fills it:
    // one step larger it would not fit.
    const TRect text = deck.Run.TextRect;
    EXPECT_LE(text.Height(), 150 * 1.005);
    EXPECT_GT(text.Height(), 150 * 0.7);
    const TRect ink = InkBounds(Card());
    EXPECT_LE(ink.Bottom, 150);
    EXPECT_GT(ink.Bottom, 150 * 0.6);
}

TEST_F(HtmlFitting, AnAllNoResizeTextEndsAtTheBound)
{
    Run(Cmd::HTMLFONT, QStringLiteral("fixed,Arial,80,N"));
    NewLogLines();
    EXPECT_EQ(Renderings(QStringLiteral("1-4,\"Too big to fit anywhere at all\",0,0,1,0.5,#FFFFFF,0,AF,,fixed")),
              THtmlFitLoop::MaxRenderings);
    const QStringList lines = NewLogLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(QStringLiteral("stopped after 200 renderings")))
        << Str(lines.join(QLatin1Char('\n')));
}

TEST_F(HtmlFitting, TheSStoreStartsTheNextCardNearTheAnswer)
{
    Run(Cmd::HTMLFONT, QStringLiteral("big,Arial,60"));
    const QString line = QStringLiteral("1-4,\"Many words that make a long text\",0,0,2.54,1.27,#FFFFFF,0,AS,,big");
    const int first = Renderings(line, 1);
    const double stored = deck.Run.GetHtmlFitSize(2);
    EXPECT_GT(stored, 0);
    // Card 2 starts one step before the end of card 1: two renderings.
    EXPECT_EQ(Renderings(line, 2), 2);
    EXPECT_GT(first, 2);
}

TEST_F(HtmlFitting, TheFitCacheServesTheSameTextInTheSameRectangle)
{
    settings.Main.StoreAdjust = true;
    Revalidate();
    Run(Cmd::HTMLFONT, QStringLiteral("big,Arial,60"));
    const QString line = QStringLiteral("1-4,\"Many words that make a long text\",0,0,2.54,1.27,#FFFFFF,0,AF,,big");
    const int first = Renderings(line, 1);
    ASSERT_EQ(deck.Run.PrecomputedSizes.Count(), 1);
    EXPECT_TRUE(deck.Run.PrecomputedSizes[0].startsWith(QStringLiteral("(0)(0)(300)(150)<big>")));
    // Started from the delta found too big last: one rendering too big,
    // one that fits.
    EXPECT_EQ(Renderings(line, 2), 2);
    EXPECT_GT(first, 2);
    EXPECT_EQ(deck.Run.PrecomputedSizes.Count(), 1);
}

// The card under the text: stripes, so that what a rendering leaves shows.
void PaintStripes(TCardSurface& surface)
{
    for (int x = 0; x < surface.Image().width(); x += 20)
        surface.Painter().fillRect(QRect(x, 0, 10, surface.Image().height()), QColor(40 + x % 200, 160, 90));
}

TEST_F(HtmlFitting, PaintingOnlyWhatShowsGivesTheSameCard)
{
    Run(Cmd::HTMLFONT, QStringLiteral("big,Arial,60"));
    const QString text = QStringLiteral("1-4,\"Many words that make a long text in a small box\",0.2,0.2,2.1,1.6,");
    const struct {
        const char* What;
        QString Rest; // colour, angle, flags, alpha, font
    } cases[] = {
        {"opaque", QStringLiteral("#FFFFFF,0,AF,,big")},
        {"transparent: the earlier renderings show", QStringLiteral("#FFFFFF,0,AFT,,big")},
        {"an alpha: renderings at level 0, then the last at the alpha", QStringLiteral("#FFFFFF,0,AF,50,big")},
        {"an alpha, transparent", QStringLiteral("#FFFFFF,0,AFT,50,big")},
        {"turned", QStringLiteral("#FFFFFF,90,AF,,big")},
        {"a gradient behind the text", QStringLiteral("#FF0000#0000FF,0,AF,,big")},
        {"measured, opaque", QStringLiteral("#FFFFFF,0,AFL,,big")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QImage cards[2];
        int renderings[2] = {};
        QStringList logs[2];
        for (int way = 0; way < 2; ++way) {
            SetFittingPaintsCoveredRenderings(way == 0);
            Clear();
            PaintStripes(surface);
            // A fill behind the text may draw from the deck's generator.
            deck.Run.Random.Seed(7);
            NewLogLines();
            renderings[way] = Renderings(text + c.Rest);
            logs[way] = NewLogLines();
            cards[way] = Card();
        }
        SetFittingPaintsCoveredRenderings(false);
        EXPECT_GT(renderings[1], 2);
        EXPECT_EQ(renderings[0], renderings[1]);
        EXPECT_EQ(logs[0], logs[1]);
        EXPECT_TRUE(cards[0] == cards[1]);
    }
}

int PixelsNear(const QImage& card, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x) {
            const QRgb p = card.pixel(x, y);
            count += std::abs(qRed(p) - qRed(colour)) + std::abs(qGreen(p) - qGreen(colour))
                         + std::abs(qBlue(p) - qBlue(colour))
                     < 40;
        }
    return count;
}

TEST_F(HtmlFitting, TheSameTextInTheSameBoxIsLaidOutOnce)
{
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(qRgb(0, 0, 255));
    ASSERT_TRUE(dot.save(folder.filePath(QStringLiteral("dot.png"))));
    Run(Cmd::HTMLFONT, QStringLiteral("big,Arial,60"));
    Run(Cmd::HTMLIMAGE, QStringLiteral("1-4,(dot),dot.png,0.3,0.3"));
    const QString line = QStringLiteral("1-4,\"A (dot) and many words of a long text\",0,0,2.54,1.27,#FFFFFF,0,AF,,big");
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, line, 1));
    const QImage first = Card();

    // The next card lays nothing out again and draws the same.
    Clear();
    const THtmlLayoutCacheCounts before = HtmlLayoutCacheCounts();
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, line, 2));
    EXPECT_EQ(HtmlLayoutCacheCounts().Misses, before.Misses);
    EXPECT_GT(HtmlLayoutCacheCounts().Hits, before.Hits);
    EXPECT_TRUE(Card() == first);

    // A picture the text shows changed on disk: laid out and drawn anew.
    dot.fill(qRgb(255, 0, 0));
    dot = dot.scaled(9, 9);
    ASSERT_TRUE(dot.save(folder.filePath(QStringLiteral("dot.png"))));
    Clear();
    ASSERT_TRUE(Run(Cmd::HTMLTEXT, line, 3));
    const QImage changed = Card();
    EXPECT_GT(HtmlLayoutCacheCounts().Misses, before.Misses);
    EXPECT_GT(PixelsNear(changed, qRgb(255, 0, 0)), 20);
    EXPECT_EQ(PixelsNear(changed, qRgb(0, 0, 255)), 0);
}

TEST_F(HtmlFitting, ThreadsWantingTheSameLayoutAtOnceMakeItOnce)
{
    // The threads of a build start on the same texts together: one makes
    // each layout and painting, the others wait for it and take it.
    const QString html = QStringLiteral("<p>A text the threads lay out together, %1</p>")
                             .arg(QUuid::createUuid().toString());
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<int> made(kThreads, 0);
    std::vector<THtmlSize> sizes(kThreads);
    std::vector<QImage> paintings(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready < kThreads)
                std::this_thread::yield();
            const int before = HtmlLayoutCacheCounts().Misses;
            sizes[size_t(t)] = CachedLitehtmlMeasure(html, 300);
            paintings[size_t(t)] = CachedLitehtmlPaint(html, 300, 60, 1, 0xFFFFFF, nullptr);
            made[size_t(t)] = HtmlLayoutCacheCounts().Misses - before;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::accumulate(made.begin(), made.end(), 0), 2);
    for (int t = 1; t < kThreads; ++t) {
        EXPECT_EQ(sizes[size_t(t)].Width, sizes[0].Width) << t;
        EXPECT_EQ(sizes[size_t(t)].Height, sizes[0].Height) << t;
        EXPECT_TRUE(paintings[size_t(t)] == paintings[0]) << t;
    }
    EXPECT_FALSE(paintings[0].isNull());
}

TEST_F(HtmlFitting, FittingWithoutAFontTagSaysSo)
{
    NewLogLines();
    EXPECT_EQ(Renderings(QStringLiteral("1-4,\"plain\",0,0,1,1,#FFFFFF,0,AF")), 1);
    const QStringList lines = NewLogLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("To adjust font size, you must use a font tag defined by a HTMLFONT line")));
}

} // namespace
