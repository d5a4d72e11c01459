// The pure geometry behind lines, curves, polygons and hex grids: pattern
// elements and their walk along polylines, Bezier flattening and
// resampling, vertices of polygons and stars, side rules, rough and fractal
// sides, the honeycomb walk and the hexagon labels.
#include "toolkit/BezierCurve.h"
#include "shapes/HexGridLayout.h"
#include "shapes/PatternLine.h"
#include "shapes/PolygonEngine.h"
#include "shapes/StrokePainter.h"
#include "toolkit/TRandom.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using TPieces = std::vector<std::pair<QPoint, QPoint>>;

// Collects what WalkPattern hands to its callback, in call order and with the ends of a piece
// unswapped. Comparing the result therefore checks the direction and sequence of the pieces as
// well as their place.
TPieces Walk(const QPolygon& points, int scale, const QString& pattern)
{
    TPieces pieces;
    WalkPattern(points, scale, pattern, [&pieces](QPoint a, QPoint b) { pieces.emplace_back(a, b); });
    return pieces;
}

// Builds expected pieces on y = 0. A span may run backwards, as {100, 85} does for a leftward
// line.
TPieces Horizontal(std::initializer_list<std::pair<int, int>> spans)
{
    TPieces pieces;
    for (auto [a, b] : spans)
        pieces.emplace_back(QPoint(a, 0), QPoint(b, 0));
    return pieces;
}

} // namespace

TEST(PatternLine, ElementsByLetterAndScale)
{
    // Positive elements are drawn and negative ones left out. Dashes and spaces measure 1.5 times
    // the scale, unrounded (148.5 at 99), but 2 at scale 1, where that product would be 1.5. A dot
    // is the scale divided by 100 and cut to a whole number: 2 at 200, 1 at 150, 0 at 99.
    const struct {
        const char* Pattern;
        int Scale;
        std::vector<double> Elements;
    } cases[] = {
        {"D", 10, {15}},
        {"DS", 1, {2, -2}},
        {"OSDS", 200, {2, -300, 300, -300}},
        {"OSDS", 99, {0, -148.5, 148.5, -148.5}},
        {"O", 10, {0, -15}},                 // dots alone get a space each
        {"OO", 150, {1, -225, 1, -225}},
        {"O O", 10, {0, -15, 0, -15}},       // blanks do not keep dots from their spaces
        {"SD", 0, {-2, 2}},                  // scales below 1 count as 1
        {"X D-S", 10, {15, -15}},            // other characters are ignored
        {"  ", 10, {}},
        {"", 10, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternElements(QString::fromLatin1(c.Pattern), c.Scale), c.Elements) << c.Pattern << " " << c.Scale;
}

TEST(PatternLine, WalksAlongSegmentsAndAcrossVertices)
{
    const QPolygon line100({QPoint(0, 0), QPoint(100, 0)});
    // Dashes of 15 follow each other without a gap but stay separate pieces. Six of them reach 90,
    // and the seventh is cut from 105 to the line's end at 100.
    EXPECT_EQ(Walk(line100, 10, "D"), Horizontal({{0, 15}, {15, 30}, {30, 45}, {45, 60}, {60, 75}, {75, 90}, {90, 100}}));
    EXPECT_EQ(Walk(line100, 10, "DS"), Horizontal({{0, 15}, {30, 45}, {60, 75}, {90, 100}}));
    // The gap that starts at 90 would last until 105, so no dash follows it.
    EXPECT_EQ(Walk(line100, 10, "SD"), Horizontal({{15, 30}, {45, 60}, {75, 90}}));
    // A dot of length 0 is still reported, as a piece whose two ends are the same point; dropping
    // empty pieces would lose the dots at small scales.
    EXPECT_EQ(Walk(line100, 10, "O"),
              Horizontal({{0, 0}, {15, 15}, {30, 30}, {45, 45}, {60, 60}, {75, 75}, {90, 90}}));
    // The elements are 2 and -2, so the last gap covers 10 to 12 and ends exactly with the line.
    // The next dash would have no length here and must not be mistaken for a dot.
    EXPECT_EQ(Walk(QPolygon({QPoint(0, 0), QPoint(12, 0)}), 1, "DS"), Horizontal({{0, 2}, {4, 6}, {8, 10}})); // no stub after the last gap
    EXPECT_EQ(Walk(QPolygon({QPoint(0, 0), QPoint(1000, 0)}), 200, "OSDS"), Horizontal({{0, 2}, {302, 602}, {902, 904}}));
    // Leftward and upward lines walk from their first point.
    EXPECT_EQ(Walk(QPolygon({QPoint(100, 0), QPoint(0, 0)}), 10, "DS"),
              Horizontal({{100, 85}, {70, 55}, {40, 25}, {10, 0}}));
    // The line is 40 long: 15 drawn down to y = 25, 15 left out down to y = 10, and the last dash
    // cut to the 10 that remain.
    const TPieces up = Walk(QPolygon({QPoint(0, 40), QPoint(0, 0)}), 10, "DS");
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0], std::make_pair(QPoint(0, 40), QPoint(0, 25)));
    EXPECT_EQ(up[1], std::make_pair(QPoint(0, 10), QPoint(0, 0)));

    // A dash goes on round the corner: (0,0)-(10,0), then (10,0)-(10,5).
    const TPieces corner = Walk(QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(10, 20)}), 10, "DS");
    // The size is asserted before indexing, because a short result would otherwise be read past
    // its end. The dash of 15 spends 10 on the first segment and carries 5 over, so one dash gives
    // two pieces.
    ASSERT_GE(corner.size(), 2u);
    EXPECT_EQ(corner[0], std::make_pair(QPoint(0, 0), QPoint(10, 0)));
    EXPECT_EQ(corner[1], std::make_pair(QPoint(10, 0), QPoint(10, 5)));

    // A slanted dash ends on the rounded point at its length: 3-4-5.
    const TPieces slant = Walk(QPolygon({QPoint(0, 0), QPoint(30, 40)}), 10, "DS");
    // The segment is 50 long with steps of (0.6, 0.8) per unit. The dash ends at 15, which is (9,
    // 12); the next covers 30 to 45, from (18, 24) to (27, 36). The gap after it passes the end.
    ASSERT_EQ(slant.size(), 2u);
    EXPECT_EQ(slant[0], std::make_pair(QPoint(0, 0), QPoint(9, 12)));
    EXPECT_EQ(slant[1], std::make_pair(QPoint(18, 24), QPoint(27, 36)));
}

TEST(PatternLine, PatternsWithoutLettersDrawThePlainLine)
{
    // With no elements to walk, the segments are handed over whole, one piece for each pair of
    // neighbouring points. A single point has no segment and gives nothing, whatever the pattern.
    const QPolygon points({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)});
    const TPieces expected{{QPoint(0, 0), QPoint(10, 0)}, {QPoint(10, 0), QPoint(10, 10)}};
    EXPECT_EQ(Walk(points, 10, ""), expected);
    EXPECT_EQ(Walk(points, 10, "  "), expected);
    EXPECT_TRUE(Walk(QPolygon({QPoint(5, 5)}), 10, "DS").empty());
}

TEST(PatternLine, ThinLinesLeaveTheirLastPixelOut)
{
    // The first pixel belongs to the line and the last does not, so joined segments don't paint
    // their shared point twice and a line from a point to itself is empty. On the slanted line y
    // is 0.5 at x = 1 and 1.5 at x = 3; the halves go to 1 and 2.
    const struct {
        QPoint A, B;
        std::vector<QPoint> Pixels;
    } cases[] = {
        {{0, 0}, {4, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {{4, 0}, {0, 0}, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},
        {{0, 3}, {0, 0}, {{0, 3}, {0, 2}, {0, 1}}},
        {{0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {{2, 2}, {2, 2}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThinLinePixels(c.A, c.B), c.Pixels) << c.A.x() << "," << c.A.y() << " " << c.B.x() << "," << c.B.y();
}

TEST(PatternLine, SplitLinesDrawEveryOtherPart)
{
    // Which of the 40 pixels of a horizontal line are drawn.
    const auto drawn = [](bool odd, bool even, const QString& pattern) {
        QImage image(50, 3, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read; the stroke painter,
            // declared after it, goes first.
            QPainter painter(&image);
            painter.setPen(QPen(Qt::black, 1));
            TStrokePainter stroke(painter);
            // Four parts on 40 pixels make 10 each. As thin lines omit their last pixel,
            // neighbouring parts meet without overlap.
            DrawSplitLine(stroke, {0, 1}, {40, 1}, 1, pattern, 4, odd, even);
        }
        QString row;
        for (int x = 0; x < 40; ++x)
            row += qGray(image.pixel(x, 1)) < 128 ? QLatin1Char('#') : QLatin1Char('.');
        return row;
    };
    const QString ten(10, QLatin1Char('#'));
    const QString gap(10, QLatin1Char('.'));
    // Parts count from 0, so the even flag draws pixels 0 to 9 and 20 to 29, and the odd flag the
    // other two parts.
    EXPECT_EQ(drawn(false, true, ""), ten + gap + ten + gap);
    EXPECT_EQ(drawn(true, false, ""), gap + ten + gap + ten);
    EXPECT_EQ(drawn(true, true, ""), ten + ten + ten + ten);
    EXPECT_EQ(drawn(false, false, ""), gap + gap + gap + gap);
    // Each part starts its own pattern.
    EXPECT_EQ(drawn(false, true, "DS"), "##..##..##" + gap + "##..##..##" + gap);
}

TEST(BezierCurve, FlatteningKeepsWholeChordsBelowTheTolerance)
{
    // The control points are evenly spaced, so x is 3t and the points show the intervals directly.
    // Halves would give chords of 1.5, with the square 2.25 above 1; quarters give 0.75, with the
    // square 0.5625 below it. The end point is stored twice, which makes six points for four
    // intervals.
    const TBezierPointArray straight = FlattenBezier({QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(3, 0)}, 1, 0);
    const std::vector<double> xs{0, 0.75, 1.5, 2.25, 3, 3};
    ASSERT_EQ(straight.size(), xs.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_DOUBLE_EQ(straight[i].x(), xs[i]) << i;
        EXPECT_DOUBLE_EQ(straight[i].y(), 0) << i;
    }
    // The real tolerance is compared with squared distances as it is.
    EXPECT_EQ(FlattenBezier({QPointF(0, 0), QPointF(1, 0), QPointF(2, 0), QPointF(3, 0)}, 0, 1).size(), 6u);
    // A tolerance of nothing stops at a fixed depth: 2^14 intervals.
    const TBezierPointArray fine = FlattenBezier({QPointF(0, 0), QPointF(0, 90), QPointF(90, 90), QPointF(90, 0)}, 0, 0);
    // 2^14 intervals have 2^14 + 1 points, and the repeated end point adds one more.
    EXPECT_EQ(fine.size(), (1u << 14) + 2);
    EXPECT_EQ(fine.front(), QPointF(0, 0));
    EXPECT_EQ(fine.back(), QPointF(90, 0));
    // The middle of the curve has y = (3 * 90 + 3 * 90) / 8 = 67.5. Because of the repeated end,
    // size / 2 is one step past the middle, which the tolerance covers.
    EXPECT_NEAR(fine[fine.size() / 2].y(), 67.5, 0.01);
}

TEST(BezierCurve, ResamplingPicksRoundedSteps)
{
    // The x of a source point equals its index, so the picked values can be read as indices.
    TBezierPointArray source;
    for (int i = 0; i <= 100; ++i)
        source.emplace_back(i, 0);
    const TBezierPointArray picked = ResampleBezierPoints(source, 11);
    // The picks follow steps of 101 / 10 = 10.1, rounded: 50.5 goes to the even 50, 60.6 to 61,
    // and the last, 101, is held at index 100.
    const std::vector<double> expected{0, 10, 20, 30, 40, 50, 61, 71, 81, 91, 100};
    ASSERT_EQ(picked.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(picked[i].x(), expected[i]) << i;

    EXPECT_EQ(ResampleBezierPoints(source, 1), TBezierPointArray{QPointF(100, 0)});
    EXPECT_EQ(ResampleBezierPoints(source, 2), (TBezierPointArray{QPointF(0, 0), QPointF(100, 0)}));
    EXPECT_TRUE(ResampleBezierPoints(source, 0).empty());
    EXPECT_TRUE(ResampleBezierPoints({}, 5).empty());
    // More picks than the source holds stay on its last point.
    const TBezierPointArray many = ResampleBezierPoints({QPointF(0, 0), QPointF(1, 0), QPointF(2, 0)}, 9);
    ASSERT_EQ(many.size(), 9u);
    for (const QPointF& p : many)
        EXPECT_LE(p.x(), 2);
}

TEST(PolygonEngine, VerticesOfPolygonsAndStars)
{
    // Angles start straight up and grow clockwise on the screen, and the corner at the given angle
    // comes last: (100, 50) for 90 degrees. Stars alternate inner and outer points, beginning with
    // an inner one. In the box of 200 x 100 the shorter side sets the radius, 50 about (100, 50).
    // An inner angle of 60 turns the inner points onto the rays of the outer ones.
    const struct {
        const char* Name;
        TPolygonFigure Figure;
        bool Closed;
        std::vector<QPoint> Points;
    } cases[] = {
        {"hexagon at 90 degrees: corners left and right", PolygonInBox(0, 0, 100, 100, 6, 90), true,
         {{75, 93}, {25, 93}, {0, 50}, {25, 7}, {75, 7}, {100, 50}}},
        {"triangle at 0 degrees: a corner straight up", PolygonInBox(0, 0, 100, 100, 3, 0), true,
         {{93, 75}, {7, 75}, {50, 0}}},
        {"star of 5 points, inner 50 percent", StarInBox(0, 0, 100, 100, 5, 50, 0, 0), true,
         {{65, 30}, {98, 35}, {74, 58}, {79, 90}, {50, 75}, {21, 90}, {26, 58}, {2, 35}, {35, 30}, {50, 0}}},
        {"star with inner 100 percent: twice the corners on one circle", StarInBox(0, 0, 200, 100, 4, 100, 0, 0),
         true, {{135, 15}, {150, 50}, {135, 85}, {100, 100}, {65, 85}, {50, 50}, {65, 15}, {100, 0}}},
        {"star with its own inner angle", StarInBox(0, 0, 100, 100, 3, 50, 0, 60), true,
         {{72, 62}, {93, 75}, {28, 62}, {7, 75}, {50, 25}, {50, 0}}},
    };
    for (const auto& c : cases) {
        const TPolygonVertices v = PolygonVertices(c.Figure);
        EXPECT_EQ(v.Closed, c.Closed) << c.Name;
        EXPECT_EQ(std::vector<QPoint>(v.Points.begin(), v.Points.end()), c.Points) << c.Name;
    }

    // Side n runs from point n to point n + 1 of the closed hexagon above. Sides 2 to 4 therefore
    // need the four points 2 to 5, and the figure stays open.
    TPolygonFigure open = PolygonInBox(0, 0, 100, 100, 6, 90);
    open.StartSide = 4; // the sides are put in order
    open.EndSide = 2;
    const TPolygonVertices v = PolygonVertices(open);
    EXPECT_FALSE(v.Closed);
    EXPECT_EQ(std::vector<QPoint>(v.Points.begin(), v.Points.end()),
              (std::vector<QPoint>{{25, 93}, {0, 50}, {25, 7}, {75, 7}}));
    // A star ignores start and end sides.
    TPolygonFigure star = StarInBox(0, 0, 100, 100, 5, 50, 0, 0);
    star.StartSide = 2;
    star.EndSide = 3;
    EXPECT_EQ(PolygonVertices(star).Points.size(), 10);
}

TEST(PolygonEngine, PointHelpersRoundHalvesToEven)
{
    // 2.5 goes to 2 and 1.5 to 2 as well; the next line takes 3.5 to 4. Plain rounding up would
    // give 3 in the first case.
    EXPECT_EQ(MidPoint({0, 0}, {5, 3}), QPoint(2, 2));
    EXPECT_EQ(MidPoint({1, 1}, {6, 6}), QPoint(4, 4));
    EXPECT_EQ(ExtendPoint({0, 0}, {10, 4}, 0.5), QPoint(15, 6));
    EXPECT_EQ(ExtendPoint({0, 0}, {10, 5}, 0.5), QPoint(15, 8)); // 7.5 to 8
    EXPECT_EQ(LerpPercent({0, 0}, {10, 10}, 25), QPoint(2, 2));  // 2.5 to 2
    // Offsets point away from the reference point.
    EXPECT_EQ(OffsetFromBase({50, 0}, {0, 0}, {100, 0}, {50, 50}, 20), QPoint(50, -20));
    // Moving the reference point to the other side flips the offset, while swapping the ends of
    // the side, as in the next line, changes nothing. A side of no length has no direction, so its
    // point comes back unmoved.
    EXPECT_EQ(OffsetFromBase({50, 0}, {0, 0}, {100, 0}, {50, -50}, 20), QPoint(50, 20));
    EXPECT_EQ(OffsetFromBase({50, 0}, {100, 0}, {0, 0}, {50, 50}, 20), QPoint(50, -20));
    EXPECT_EQ(OffsetFromBase({7, 7}, {3, 3}, {3, 3}, {0, 0}, 20), QPoint(7, 7));
}

TEST(PolygonEngine, RulesPlacePointsOffTheSide)
{
    // Of two entries with the same number the later one wins, and a number without an entry gives
    // an empty rule.
    EXPECT_EQ(RuleLookup("2=0|20|0&3=5&2=9", '2'), "9");
    EXPECT_EQ(RuleLookup("2=0|20|0&3=5", '3'), "5");
    EXPECT_EQ(RuleLookup("2=0|20|0", '4'), "");

    const QPoint a(0, 0);
    const QPoint b(100, 0);
    const QPoint centre(50, 50);
    // The side is 100 long, so percentages read as pixels, and the centre lies below it, so
    // positive offsets go up to negative y. Values spread evenly along the side: three stand at 0,
    // 50 and 100. A single one stands at the far end. A leading star marks a Bezier rule, and
    // numbers after the percent sign give the positions.
    const struct {
        const char* Rule;
        bool Bezier;
        std::vector<QPoint> Points;
    } cases[] = {
        {"0|20|0", false, {{0, 0}, {50, -20}, {100, 0}}},
        {"*0|10|10|0", true, {{0, 0}, {33, -10}, {67, -10}, {100, 0}}},
        {"10", false, {{100, -10}}},
        {"0|x|0", false, {{0, 0}, {50, -100}, {100, 0}}},      // no integer: 100 percent
        {"0|-20|0%0|25|100", false, {{0, 0}, {25, 20}, {100, 0}}},
        {"0|20|0%0|y", false, {{0, 0}, {0, -20}, {100, 0}}},   // unreadable position 0; a missing one spreads
    };
    for (const auto& c : cases) {
        const TRulePoints rule = RulePoints(a, b, centre, QString::fromLatin1(c.Rule));
        EXPECT_EQ(rule.Bezier, c.Bezier) << c.Rule;
        EXPECT_EQ(std::vector<QPoint>(rule.Points.begin(), rule.Points.end()), c.Points) << c.Rule;
    }
}

TEST(PolygonEngine, FractalSidesAreMirroredWavesOfTheirAngle)
{
    const QPointF a(0, 0);
    const QPointF b(256, 0);
    // The two calls differ in their last argument alone, which mirrors the wave. With the side on
    // the x axis, mirrored points share x and have opposite y.
    const std::vector<QPointF> curl1 = FractalSidePoints(a, b, 4, 30, 1);
    const std::vector<QPointF> curl2 = FractalSidePoints(a, b, 4, 30, 2);
    ASSERT_EQ(curl1.size(), 257u); // 4^4 segments and the end point
    ASSERT_EQ(curl2.size(), curl1.size());
    double amplitude = 0;
    for (size_t i = 0; i < curl1.size(); ++i) {
        EXPECT_NEAR(curl1[i].x(), curl2[i].x(), 1e-9);
        EXPECT_NEAR(curl1[i].y(), -curl2[i].y(), 1e-9);
        amplitude = std::max(amplitude, std::abs(curl1[i].y()));
    }
    EXPECT_EQ(curl1.front(), a);
    EXPECT_EQ(curl1.back(), b);
    double steeper = 0;
    for (const QPointF& p : FractalSidePoints(a, b, 4, 65, 1))
        steeper = std::max(steeper, std::abs(p.y()));
    EXPECT_GT(steeper, amplitude);
    // Short sides stop subdividing below a pixel; absurd depths are bounded.
    EXPECT_EQ(FractalSidePoints(a, QPointF(0.5, 0), 4, 30, 1).size(), 2u);
    // 65537 is 4^8 + 1, the points of eight levels. A side this long could hold far more segments
    // before they became shorter than a pixel, so that rule alone would not keep the count down.
    EXPECT_LE(FractalSidePoints(a, QPointF(1e6, 0), 1000, 30, 1).size(), 65537u);
}

TEST(PolygonEngine, RoughSidesRepeatWithTheSeed)
{
    // Two generators with one seed, because drawing numbers moves a generator on; a second side
    // from the same one would differ.
    TRandom first(7);
    TRandom second(7);
    const std::vector<QPointF> one = RoughSidePoints({0, 0}, {160, 0}, 4, 0.5, first);
    const std::vector<QPointF> two = RoughSidePoints({0, 0}, {160, 0}, 4, 0.5, second);
    ASSERT_EQ(one.size(), 17u); // 16 segments
    EXPECT_EQ(one, two);
    EXPECT_EQ(one.front(), QPointF(0, 0));
    EXPECT_EQ(one.back(), QPointF(160, 0));
    double spread = 0;
    for (const QPointF& p : one)
        spread = std::max(spread, std::abs(p.y()));
    // Without this check two flat sides would pass as equal too.
    EXPECT_GT(spread, 0);

    // Sums for the mean and the variance of a standard normal distribution. Over 20000 draws their
    // typical errors are about 0.007 and 0.01, so 0.05 leaves ample room, and the fixed seed keeps
    // the outcome the same from run to run.
    TRandom gauss(3);
    double sum = 0;
    double squares = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double g = RandomGaussian(gauss);
        sum += g;
        squares += g * g;
    }
    EXPECT_NEAR(sum / n, 0, 0.05);
    EXPECT_NEAR(squares / n, 1, 0.05);
}

TEST(HexGridLayout, CellsStandInColumnsAndShiftedRows)
{
    struct TCell {
        double X, Top;
        int Seq, Col, Row;
    };
    std::vector<TCell> cells;
    // Column 15 has its box from 525 to 575; the next would end at 612.5, beyond 600. Rows are
    // 43.3 apart, and with the half row of the shifted columns 20 rows reach 887.7, while 21 would
    // pass 900.
    WalkHexagons(0, 0, 600, 900, 25, [&cells](double x, double top, int seq, int col, int row) {
        cells.push_back({x, top, seq, col, row});
    });
    const double h = 25 * std::sqrt(3.0); // a hexagon's height, the row step
    // 15 columns (1.5 sides apart, the last box within 600) in 20 rows.
    ASSERT_EQ(cells.size(), 300u);
    EXPECT_EQ(cells.back().Col, 15);
    EXPECT_EQ(cells.back().Row, 20);
    const struct {
        size_t Index;
        double CentreX, CentreY;
        int Col, Row;
    } centres[] = {
        {0, 25, h / 2, 1, 1},            // the first row's top sides lie on y = 0
        {1, 62.5, h, 2, 1},              // every second column half a row lower
        {2, 100, h / 2, 3, 1},
        {14, 25 + 14 * 37.5, h / 2, 15, 1},
        {15, 25, 1.5 * h, 1, 2},
        {16, 62.5, 2 * h, 2, 2},
    };
    for (const auto& c : centres) {
        const TCell& cell = cells[c.Index];
        // X and Top belong to a square box of two sides, 50 x 50, around the hexagon. The hexagon
        // is just 43.3 high, so the first box starts at about -3.35 for the hexagon to touch y =
        // 0.
        EXPECT_NEAR(cell.X + 25, c.CentreX, 1e-9) << c.Index;
        EXPECT_NEAR(cell.Top + 25, c.CentreY, 1e-9) << c.Index;
        EXPECT_EQ(cell.Col, c.Col) << c.Index;
        EXPECT_EQ(cell.Row, c.Row) << c.Index;
        EXPECT_EQ(cell.Seq, int(c.Index) + 1);
    }
    // The first hexagon is there even when it does not fit.
    int count = 0;
    WalkHexagons(0, 0, 10, 10, 25, [&count](double, double, int, int, int) { ++count; });
    EXPECT_EQ(count, 1);
}

TEST(HexGridLayout, LabelsFromTheFlags)
{
    // With the flag 2, rows count in half steps: twice the row, plus one in even columns, so
    // column 2, row 3 reads 7. A separator replaces the zero padding, and of two the last one
    // counts. Letters run on from Z to AA.
    const struct {
        const char* Flags;
        int Seq, Col, Row;
        const char* Text;
    } cases[] = {
        {"DC", 1, 1, 1, "0101"},
        {"C", 18, 3, 2, "0302"},
        {"C.", 3, 3, 1, "3.1"},
        {"C-_", 3, 12, 4, "12_4"},
        {"2", 1, 1, 1, "0102"},
        {"2", 2, 2, 1, "0203"},
        {"2.", 40, 2, 3, "2.7"},
        {"NL", 27, 1, 1, "27\nAA"},
        {"L", 26, 1, 1, "Z"},
        {"P", 7, 1, 1, "007"},
        {"E", 5, 2, 13, "B13"},
        {"NN", 4, 1, 1, "4\n4"},
        {"XD", 4, 1, 1, ""},
    };
    for (const auto& c : cases) {
        THexLabelStyle style = HexLabelStyle(QString::fromLatin1(c.Flags));
        // The masks depend on the size of the grid and not on the flags, so they are set
        // separately: 13 columns by 19 rows make 247 cells, giving two digits for coordinates and
        // three for sequence numbers.
        style.MaskRC = ZeroMask(13, 19);
        style.MaskP = ZeroMask(247);
        EXPECT_EQ(HexLabelText(style, c.Seq, c.Col, c.Row), QString::fromLatin1(c.Text)) << c.Flags;
    }
    EXPECT_EQ(ZeroMask(9, 10), "00");
    EXPECT_EQ(ZeroMask(100), "000");
}
