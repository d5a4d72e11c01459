// The Voronoi painter against a plain search of every seed for every pixel:
// owners in each metric (weights, ties, an area reaching off the picture),
// separations, blends and gradient cells; and VORONOI through a build, its
// seeds from frames and their tags.
#include "ShapeCardSupport.h"

#include "shapes/ShapeGeometry.h"
#include "shapes/VoronoiRenderer.h"
#include "toolkit/NumberText.h"

#include <QColor>

#include <cmath>

namespace {

constexpr QRgb kBlank = 0xFFFFFFFFu;

TColor Rgb(int r, int g, int b)
{
    return MakeColor(r, g, b);
}

TVoroSeed Seed(double x, double y, TColor colour, double weight = 1.0, const QString& gradient = QString())
{
    return TVoroSeed(QPointF(x, y), colour, weight, gradient,
                     [](const QString& text) { return TColor(text.mid(1).toUInt(nullptr, 16)); });
}

// Seeds spread over the area with distinct colours, some weighted; two pairs
// placed so that pixels lie at equal distances from both.
std::vector<TVoroSeed> ManySeeds()
{
    std::vector<TVoroSeed> seeds;
    quint32 state = 12345;
    const auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % quint32(n));
    };
    for (int i = 0; i < 40; ++i) {
        const double weight = i % 5 == 0 ? 1.5 : (i % 7 == 0 ? 0.6 : 1.0);
        seeds.push_back(Seed(next(90) - 10 + 0.5 * (i % 2), next(70) - 5, Rgb(i * 6, 255 - i * 6, (i * 37) % 256),
                             weight));
    }
    seeds.push_back(Seed(20, 30, Rgb(1, 2, 3)));
    seeds.push_back(Seed(30, 30, Rgb(4, 5, 6)));
    return seeds;
}

struct TBrute {
    size_t Owner = 0;
    double Best = 0;
    double Gap = 2147483647.0;
};

// Every seed in list order, a strictly smaller distance replacing the
// nearest; the gap from the others' distances in micro-units.
TBrute Nearest(const std::vector<TVoroSeed>& seeds, int x, int y, int metric)
{
    std::vector<double> d;
    TBrute result;
    for (size_t i = 0; i < seeds.size(); ++i) {
        d.push_back(PointDistanceF(QPointF(x, y), QPointF(seeds[i].X, seeds[i].Y), metric) / seeds[i].Weight);
        if (d[i] < d[result.Owner])
            result.Owner = i;
    }
    result.Best = d[result.Owner];
    for (size_t i = 0; i < seeds.size(); ++i)
        if (i != result.Owner && d[i] < 2147.483648)
            result.Gap = std::min(result.Gap, std::abs(std::trunc(d[i] * 1e6) / 1e6 - result.Best));
    return result;
}

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(kBlank);
    return image;
}

QRgb Pixel(TColor c)
{
    return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

// Pairs of seeds whose weights make whole rows of pixels equally near to
// both (a seed twice as far at twice the weight), in every metric: the
// distances along one axis are the same in all three.
std::vector<TVoroSeed> WeightedTies()
{
    return {Seed(0, 20, Rgb(10, 0, 0), 2.0),  Seed(30, 20, Rgb(20, 0, 0)),     Seed(60, 40, Rgb(30, 0, 0), 4.0),
            Seed(75, 40, Rgb(40, 0, 0)),      Seed(40, 0, Rgb(50, 0, 0), 0.5), Seed(40, 55, Rgb(60, 0, 0), 1.0),
            Seed(12, 50, Rgb(70, 0, 0), 1.5), Seed(12, 50, Rgb(80, 0, 0), 1.5)};
}

// Seeds with a negative weight: their distances are below every positive
// one, and the most negative wins.
std::vector<TVoroSeed> NegativeWeights()
{
    std::vector<TVoroSeed> seeds = ManySeeds();
    seeds.resize(12);
    seeds.push_back(Seed(40, 30, Rgb(90, 90, 90), -1.0));
    seeds.push_back(Seed(60, 10, Rgb(91, 91, 91), -2.5));
    return seeds;
}

TEST(VoronoiRenderer, EveryPixelGoesToTheNearestSeedInEachMetric)
{
    for (const auto& make : {ManySeeds, WeightedTies, NegativeWeights}) {
        for (int metric : {0, 1, 2}) {
            for (int separation : {0, 2}) {
                std::vector<TVoroSeed> seeds = make();
                QImage image = Blank(83, 61);
                TVoronoiStyle style;
                style.Metric = metric;
                style.Separation = separation;
                // The area starts off the picture and ends inside it.
                DrawVoronoi(image, TRect{-7, -3, 75, 58}, seeds, style);
                for (int y = 0; y < 61; ++y) {
                    for (int x = 0; x < 83; ++x) {
                        QRgb expected = kBlank;
                        if (x < 75 && y < 58) {
                            const TBrute b = Nearest(seeds, x, y, metric);
                            if (b.Gap >= separation)
                                expected = Pixel(seeds[b.Owner].Colour);
                        }
                        ASSERT_EQ(image.pixel(x, y), expected)
                            << "metric " << metric << " separation " << separation << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// Many seeds are found through the tree of seeds, a tile asking only those
// near it, and each seed's nearest other seed through it too: the same
// pixels and extents as asking every seed, also with seeds denser than
// pixels, some in one place, some far off the area.
TEST(VoronoiRenderer, ManySeedsGiveWhatAskingEverySeedGives)
{
    struct TSpread {
        const char* Name;
        int Seeds;
        int Width, Height; // the area, and where the seeds lie (a margin more)
    };
    const TSpread spreads[] = {{"sparse", 400, 60, 45}, {"denser than pixels", 1500, 24, 20}};
    for (const TSpread& spread : spreads) {
        std::vector<TVoroSeed> made;
        quint32 state = 99;
        const auto next = [&state](int n) {
            state = state * 1103515245u + 12345u;
            return int((state >> 8) % quint32(n));
        };
        for (int i = 0; i < spread.Seeds; ++i) {
            const double weight = i % 9 == 0 ? 1.4 : (i % 11 == 0 ? 0.7 : 1.0);
            made.push_back(Seed(next(spread.Width * 10 + 100) / 10.0 - 5, next(spread.Height * 10 + 100) / 10.0 - 5,
                                Rgb(i % 256, (i / 256) % 256, (i * 7) % 256), weight));
        }
        made.push_back(Seed(made[5].X, made[5].Y, Rgb(1, 1, 1)));   // on another seed
        made.push_back(Seed(500, -400, Rgb(2, 2, 2), 1.5));         // far off
        for (int metric : {0, 1, 2}) {
            for (int separation : {0, 2}) {
                std::vector<TVoroSeed> seeds = made;
                QImage image = Blank(spread.Width, spread.Height);
                TVoronoiStyle style;
                style.Metric = metric;
                style.Separation = separation;
                DrawVoronoi(image, TRect{0, 0, spread.Width, spread.Height}, seeds, style);
                for (int y = 0; y < spread.Height; ++y)
                    for (int x = 0; x < spread.Width; ++x) {
                        const TBrute b = Nearest(seeds, x, y, metric);
                        const QRgb expected = b.Gap >= separation ? Pixel(seeds[b.Owner].Colour) : kBlank;
                        ASSERT_EQ(image.pixel(x, y), expected) << spread.Name << " metric " << metric
                                                               << " separation " << separation << " at " << x << ","
                                                               << y;
                    }
                for (size_t i = 0; i < seeds.size(); ++i) {
                    double nearest = 2147483647.0;
                    for (size_t j = 0; j < seeds.size(); ++j)
                        if (j != i)
                            nearest = std::min(nearest, PointDistanceF(QPointF(seeds[i].X, seeds[i].Y),
                                                                       QPointF(seeds[j].X, seeds[j].Y), metric));
                    ASSERT_EQ(seeds[i].BestDistance, nearest) << spread.Name << " metric " << metric << " seed " << i;
                }
            }
        }
    }
}

TEST(VoronoiRenderer, TiesAndSeparations)
{
    // Two seeds 10 apart: the column halfway belongs to the first, and with
    // a separation the pixels whose second seed is less than it further
    // stay as they were.
    std::vector<TVoroSeed> seeds{Seed(10, 5, Rgb(255, 0, 0)), Seed(20, 5, Rgb(0, 0, 255))};
    QImage image = Blank(31, 11);
    DrawVoronoi(image, TRect{0, 0, 31, 11}, seeds, TVoronoiStyle());
    EXPECT_EQ(image.pixel(15, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(16, 5), qRgb(0, 0, 255));

    TVoronoiStyle separated;
    separated.Separation = 2;
    image = Blank(31, 11);
    DrawVoronoi(image, TRect{0, 0, 31, 11}, seeds, separated);
    EXPECT_EQ(image.pixel(14, 5), qRgb(255, 0, 0)); // 4 and 6 away: a gap of 2
    EXPECT_EQ(image.pixel(15, 5), kBlank);          // a tie: gap 0
    EXPECT_EQ(image.pixel(16, 5), qRgb(0, 0, 255)); // 6 and 4 away
    EXPECT_EQ(image.pixel(15, 0), kBlank);          // off the row: still equally far
    EXPECT_EQ(image.pixel(14, 0), kBlank);          // 6.4 and 7.8 away: a gap of 1.4

    // A single seed fills the whole area whatever the separation.
    std::vector<TVoroSeed> one{Seed(3, 3, Rgb(0, 128, 0))};
    separated.Separation = 1000;
    image = Blank(9, 9);
    DrawVoronoi(image, TRect{1, 1, 8, 8}, one, separated);
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(7, 7), qRgb(0, 128, 0));
    EXPECT_EQ(image.pixel(8, 8), kBlank);
    EXPECT_EQ(image.pixel(0, 0), kBlank);
}

TEST(VoronoiRenderer, BlendsMixAlongTheSeeds)
{
    struct TCase {
        const char* Name;
        bool Rgb;
        int X;
        QRgb Expected;
    };
    // Red at 0 and blue at 10 on a row: on a seed its own colour; halfway
    // the mixture at 0.5, in RGB purple (ties to even), in hue a green (the
    // hue runs from 0 to 240 without wrapping).
    const TCase cases[] = {
        {"on the first seed", true, 0, qRgb(255, 0, 0)},
        {"on the second seed", true, 10, qRgb(0, 0, 255)},
        {"halfway in RGB", true, 5, qRgb(128, 0, 128)},
        {"halfway in HSB", false, 5, qRgb(0, 255, 0)},
    };
    for (const TCase& c : cases) {
        std::vector<TVoroSeed> seeds{Seed(0, 0, Rgb(255, 0, 0)), Seed(10, 0, Rgb(0, 0, 255))};
        QImage image = Blank(11, 1);
        TVoronoiStyle style;
        style.Flat = false;
        style.Rgb = c.Rgb;
        DrawVoronoi(image, TRect{0, 0, 11, 1}, seeds, style);
        EXPECT_EQ(image.pixel(c.X, 0), c.Expected) << c.Name;
    }
    // On two seeds in one place nothing weighs either: the later seed's own
    // colour.
    std::vector<TVoroSeed> same{Seed(2, 0, Rgb(255, 0, 0)), Seed(2, 0, Rgb(0, 0, 255))};
    QImage image = Blank(5, 1);
    TVoronoiStyle style;
    style.Flat = false;
    EXPECT_TRUE(DrawVoronoi(image, TRect{0, 0, 5, 1}, same, style));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 255));
    std::vector<TVoroSeed> apart{Seed(0, 0, Rgb(255, 0, 0)), Seed(4, 0, Rgb(0, 0, 255))};
    EXPECT_FALSE(DrawVoronoi(image, TRect{0, 0, 5, 1}, apart, style));
}

TEST(VoronoiRenderer, GradientCellsRunOverTheirExtent)
{
    // A gradient seed at 0 (black to white) and a plain one at 20 on a row
    // of 31: the gradient cell holds pixels 0..10, its farthest 10 away; the
    // other seed is 20 away; the area's farthest pixel is 10 from the plain
    // seed as well (pixel 30).
    struct TCase {
        const char* Name;
        bool ByArea;
        bool Global;
        double Extent;
    };
    const TCase cases[] = {
        {"its own cell", true, false, 10},
        {"the whole area", true, true, 10},
        {"its nearest seed", false, false, 20},
        {"the nearest pair of seeds", false, true, 20},
    };
    for (const TCase& c : cases) {
        std::vector<TVoroSeed> seeds{Seed(0, 0, Rgb(0, 0, 0), 1.0, QStringLiteral("#000000#FFFFFF")),
                                     Seed(20, 0, Rgb(0, 0, 255))};
        QImage image = Blank(31, 1);
        TVoronoiStyle style;
        style.ByArea = c.ByArea;
        style.Global = c.Global;
        style.Separation = 5; // gradient cells ignore it
        DrawVoronoi(image, TRect{0, 0, 31, 1}, seeds, style);
        for (int x : {0, 4, 7, 10}) {
            const int grey = RoundHalfEvenInt(255 * std::min(1.0, x / c.Extent));
            EXPECT_EQ(image.pixel(x, 0), qRgb(grey, grey, grey)) << c.Name << " at " << x;
        }
        EXPECT_DOUBLE_EQ(seeds[0].MaxDistance, 10);
        EXPECT_DOUBLE_EQ(seeds[0].BestDistance, 20);
    }
}

TEST(VoronoiRenderer, LerpColourTable)
{
    struct TCase {
        bool Rgb;
        TColor X, Y;
        double T;
        TColor Expected;
    };
    const TCase cases[] = {
        {true, Rgb(0, 0, 0), Rgb(255, 255, 255), 0.0, Rgb(0, 0, 0)},
        {true, Rgb(0, 0, 0), Rgb(255, 255, 255), 1.0, Rgb(255, 255, 255)},
        {true, Rgb(10, 20, 30), Rgb(20, 40, 60), 0.25, Rgb(12, 25, 38)}, // 12.5 to 12, 37.5 to 38
        {false, Rgb(255, 0, 0), Rgb(0, 255, 0), 0.5, Rgb(255, 255, 0)}, // hue 60
        {false, Rgb(0, 0, 0), Rgb(255, 255, 255), 0.5, Rgb(128, 128, 128)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LerpColor(c.Rgb, c.X, c.Y, c.T), c.Expected) << c.T;
}

class VoronoiBuild : public ShapeCards::ShapeCardBuild {
protected:
    VoronoiBuild() { settings.Main.RandomSeed = 7; }
};

TEST_F(VoronoiBuild, FramesWithColoursBecomeSeeds)
{
    // Two frames tagged with colours; a third without one gets a colour at
    // random. 100 pixels per cm.
    const QString frames = QStringLiteral("<SEEDA>=0.4,0.9,0.2,0.2,#FF0000\n<SEEDB>=1.4,0.9,0.2,0.2,#0000FF%200\n");
    QImage card = DrawCard(frames + QStringLiteral("VORONOI=1,0,0,2,2,SEED*"));
    EXPECT_EQ(card.pixel(10, 100), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(190, 100), qRgb(0, 0, 255));
    // The blue seed weighs twice: halfway between the seeds is blue, and the
    // border lies where the blue distance is twice the red one (x = 83).
    EXPECT_EQ(card.pixel(100, 100), qRgb(0, 0, 255));
    EXPECT_EQ(card.pixel(82, 100), qRgb(255, 0, 0));
    EXPECT_EQ(card.pixel(84, 100), qRgb(0, 0, 255));

    // A separation of 0.05 (5 pixels) leaves the border unpainted.
    card = DrawCard(frames + QStringLiteral("VORONOI=1,0,0,2,2,SEED*,,0.05"));
    EXPECT_EQ(card.pixel(83, 100), kBlank);
    EXPECT_EQ(card.pixel(10, 100), qRgb(255, 0, 0));

    // CORRECTION paints one more column and row; only the rectangle.
    card = DrawCard(frames + QStringLiteral("VORONOI=1,0.5,0.5,1,1,SEED*"));
    EXPECT_EQ(card.pixel(150, 150), qRgb(0, 0, 255));
    EXPECT_EQ(card.pixel(151, 100), kBlank);
    EXPECT_EQ(card.pixel(49, 100), kBlank);

    // A frame without a colour: one random colour over its whole cell.
    card = DrawCard(QStringLiteral("<PLAIN>=0.9,0.9,0.2,0.2\nVORONOI=1,0,0,2,2,PLAIN"));
    EXPECT_EQ(card.pixel(0, 0), card.pixel(199, 199));

    // A pattern that matches no frame paints nothing.
    card = DrawCard(frames + QStringLiteral("VORONOI=1,0,0,2,2,NONE*"));
    EXPECT_EQ(card.pixel(100, 100), kBlank);

    // Blending two seeds in one place: on them the later seed's colour, and
    // the line says so.
    const QStringList log = Draw(QStringLiteral("<SAME1>=0.9,0.9,0.2,0.2,#FF0000\n<SAME2>=0.9,0.9,0.2,0.2,#0000FF\n"
                                                "VORONOI=1,0,0,2,2,SAME*,R"));
    EXPECT_EQ(Card(1).pixel(100, 100), qRgb(0, 0, 255));
    EXPECT_TRUE(log.filter(QStringLiteral("7: Blended cells met two seeds in one place")).size() == 1)
        << log.join(QLatin1Char('\n')).toStdString();
}

// More seeds than the bound, or blended cells of too many seeds for their
// pixels: the line draws nothing and says so; a pattern within both draws.
TEST_F(VoronoiBuild, TooManySeedsOrBlendsAreRefusedWithTheLine)
{
    struct TCase {
        int Frames;
        const char* Flags;
        const char* Message; // empty: drawn
    };
    const TCase cases[] = {
        {kMaxVoronoiSeeds + 1, "", "5: VORONOI of more than 100000 seeds (100001) <S*>"},
        {kMaxVoronoiSeeds, "", ""},
        // The card's 200 x 200 pixels (CORRECTION's further column and row
        // lie off the card).
        {2501, "R", "5: Blended VORONOI cells of more than 100000000 pixels times seeds (40000 pixels, 2501 seeds) <S*>"},
    };
    for (const TCase& c : cases) {
        ASSERT_TRUE(Validate(QStringLiteral("CARDS=1\nCARDSIZE=2,2\nDPI=254\nBORDER=NONE\n"
                                            "VORONOI=1,0,0,2,2,S*,%1\n")
                                 .arg(QLatin1String(c.Flags))));
        for (int i = 0; i < c.Frames; ++i)
            deck.Run.Frames.AddFrame(QStringLiteral("S") + QString::number(i), QString::number((i % 400) * 0.005),
                                     QString::number((i / 400) * 0.005), QStringLiteral("0.001"),
                                     QStringLiteral("0.001"), true, QString());
        const qsizetype before = log.History().size();
        engine.Build(deck, WholeDeck());
        const QStringList messages = LineMessages(log.History().mid(before));
        if (*c.Message) {
            EXPECT_EQ(messages, QStringList{QLatin1String(c.Message)}) << c.Frames;
            EXPECT_EQ(Card(1).pixel(100, 100), kBlank) << c.Frames;
        } else {
            EXPECT_TRUE(messages.isEmpty()) << c.Frames << " " << messages.join(u'\n').toStdString();
            EXPECT_NE(Card(1).pixel(100, 100), kBlank) << c.Frames;
        }
    }
}

TEST_F(VoronoiBuild, MetricFlagsAndGradientSeeds)
{
    // One gradient seed (black to white) in the middle of the card: black on
    // it, white at its cell's farthest pixel, the top left corner. The
    // middle of the top edge lies 100 away, that corner 141.4 (Euclidean),
    // 200 (Manhattan) or 158.7 (Minkowski).
    const QString frames = QStringLiteral("<G>=0.9,0.9,0.2,0.2,#000000#FFFFFF\n");
    struct TCase {
        const char* Flags;
        double Corner;
    };
    const TCase cases[] = {
        {"", std::hypot(100.0, 100.0)},
        {"M", 200.0},
        {"K", 100 * std::cbrt(4.0)},
        // Letters are tested E, M, K: the last of them present wins.
        {"MK", 100 * std::cbrt(4.0)},
        {"KE", 100 * std::cbrt(4.0)},
        {"EM", 200.0},
    };
    for (const TCase& c : cases) {
        const QImage card = DrawCard(frames + QStringLiteral("VORONOI=1,0,0,2,2,G,") + QLatin1String(c.Flags));
        EXPECT_EQ(card.pixel(100, 100), qRgb(0, 0, 0)) << c.Flags;
        EXPECT_EQ(card.pixel(0, 0), qRgb(255, 255, 255)) << c.Flags;
        const int grey = RoundHalfEvenInt(255 * 100 / c.Corner);
        EXPECT_EQ(card.pixel(100, 0), qRgb(grey, grey, grey)) << c.Flags;
    }
}

} // namespace
