// Text along paths: the path helpers, the ellipse's Bezier chain and where
// the characters go for each placement mode.
#include "text/CanvasFont.h"
#include "text/TextOnPath.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tests run from the point helpers, through the Bezier chains for ellipses, to the placing and
// drawing of characters along such chains. A test that places text takes a TTextMetrics, builds a
// chain with Straight or EllipsePathPoints, and checks the returned characters and the spacing
// handed back through the result pointer. Expected positions are worked out from the same metrics,
// so no glyph width is written down. Angles are in radians, counterclockwise on the screen,
// although y grows downwards.
constexpr double kPi = 3.14159265358979323846;

// Whichever font the system supplies for this name, the tests stay consistent, because they
// measure with the object they pass on.
TTextMetrics Metrics()
{
    TCanvasFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    font.Size = 12;
    return TTextMetrics(CanvasQFont(font, true));
}

// A straight path from (0, 50) to (length, 50).
std::vector<QPoint> Straight(int length)
{
    // With the handles at the thirds, the cubic runs at even speed, so distance along it equals x.
    // Integer division may move a handle slightly: a length of 40 gives 13 and 26.
    return {{0, 50}, {length / 3, 50}, {2 * length / 3, 50}, {length, 50}};
}

// The vertical line in PathLerp and the coinciding points in PathAngle are the cases where a slope
// would divide by zero; two equal points give a quarter turn. A factor above 1 carries on past the
// end, so 3 on a length of 10 gives 30. Angles lie from 0 up to a full turn: down and to the right
// is 7/4 pi, not -1/4 pi.
TEST(TextOnPath, PathHelpers)
{
    EXPECT_DOUBLE_EQ(PathDistance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(PolarOffset({10, 10}, 5, 0), QPoint(15, 10));
    EXPECT_EQ(PolarOffset({10, 10}, 5, kPi / 2), QPoint(10, 5)); // up is negative y
    EXPECT_EQ(PathLerp({0, 0}, {10, 20}, 0.25), QPoint(2, 5));   // 2.5 rounds to even
    EXPECT_EQ(PathLerp({4, 0}, {4, 20}, 0.5), QPoint(4, 10));
    EXPECT_EQ(PathLerp({0, 7}, {10, 7}, 3), QPoint(30, 7));
    const struct {
        QPoint P, Q;
        double Angle;
    } angles[] = {
        {{0, 0}, {10, 0}, 0},         {{0, 0}, {0, -10}, kPi / 2},   {{0, 0}, {0, 10}, 3 * kPi / 2},
        {{0, 0}, {0, 0}, kPi / 2},    {{0, 0}, {-10, 0}, kPi},       {{0, 0}, {10, 10}, 7 * kPi / 4},
    };
    for (const auto& a : angles)
        EXPECT_NEAR(PathAngle(a.P, a.Q), a.Angle, 1e-12) << a.Q.x() << "," << a.Q.y();
}

// Each quarter is one cubic that shares its first point with the one before, so n quarters take 3n
// + 1 points: 4, 7, 10 or 13. Half and quarter arcs cover the same right-hand part in both
// directions, with their ends swapped. Three quarters start at the top both ways and so leave out
// different quarters.
TEST(TextOnPath, EllipseChains)
{
    const TRect rect{0, 0, 200, 100};
    const struct {
        bool Clockwise;
        int Arc;
        size_t Count;
        QPoint First;
        QPoint Last;
    } cases[] = {
        {true, kArcWhole, 13, {100, 0}, {100, 0}},        {true, kArcThreeQuarters, 10, {100, 0}, {0, 50}},
        {true, kArcHalf, 7, {100, 0}, {100, 100}},        {true, kArcQuarter, 4, {100, 0}, {200, 50}},
        {false, kArcWhole, 13, {100, 0}, {100, 0}},       {false, kArcThreeQuarters, 10, {100, 0}, {200, 50}},
        {false, kArcHalf, 7, {100, 100}, {100, 0}},       {false, kArcQuarter, 4, {200, 50}, {100, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<QPoint> points = EllipsePathPoints(rect, c.Clockwise, c.Arc, 0);
        // Stops the test before front() and back() are called on a chain that might be empty.
        ASSERT_EQ(points.size(), c.Count) << c.Clockwise << c.Arc;
        EXPECT_EQ(points.front(), c.First) << c.Clockwise << c.Arc;
        EXPECT_EQ(points.back(), c.Last) << c.Clockwise << c.Arc;
    }
    // The handles of a quarter: 0.5523 of the half sides.
    EXPECT_EQ(EllipsePathPoints(rect, true, kArcQuarter, 0)[1], QPoint(155, 0));
    // The second handle stands above the end point (200, 50): 50 - 0.5523 * 50 = 22.4, rounded to
    // 22.
    EXPECT_EQ(EllipsePathPoints(rect, true, kArcQuarter, 0)[2], QPoint(200, 22));
    // 4 is none of the arc codes, and such a code gives an empty chain.
    EXPECT_TRUE(EllipsePathPoints(rect, true, 4, 0).empty());
    // The inset shrinks the rectangle by its percent halved on each side, within 0..99.
    EXPECT_EQ(EllipsePathPoints(rect, true, kArcQuarter, 25).front(), QPoint(100, 12));
    // At 100 percent, half would go from each side and nothing would be left of the rectangle.
    EXPECT_EQ(EllipsePathPoints(rect, true, kArcQuarter, 100), EllipsePathPoints(rect, true, kArcQuarter, 99));
    EXPECT_EQ(EllipsePathPoints(rect, true, kArcQuarter, -5), EllipsePathPoints(rect, true, kArcQuarter, 0));
}

// A single character has no gap to stretch, so the justified spacing must come out as 0 and not
// from a division by zero gaps.
TEST(TextOnPath, OneJustifiedCharacterStartsAtTheStart)
{
    const TTextMetrics metrics = Metrics();
    // Starts at a value the call must overwrite, so the 0 below proves that it was written.
    double result = -1;
    const auto chars = PlaceTextOnPath(metrics, Straight(300), QStringLiteral("W"), 0, false, true, 0,
                                       kPathFromStart, false, &result);
    ASSERT_EQ(chars.size(), 1u);
    // Half the width, rounded up: 13 gives 7. At is the point on the path under the character's
    // middle, and Along leads back from there to its left edge.
    const int h = (metrics.CharWidth(U'W') + 1) / 2;
    EXPECT_EQ(chars[0].At, QPoint(h, 50));
    EXPECT_EQ(chars[0].Along, -h);
    EXPECT_EQ(chars[0].Across, -int(2.0 / 3.0 * metrics.Height()));
    EXPECT_DOUBLE_EQ(result, 0);
    EXPECT_NEAR(chars[0].Theta, 0, 1e-12);
}

// The spacing builds up unrounded and only positions are rounded: 0, 2.5, 5, 7.5 and 10 land on 0,
// 3, 5, 8 and 10, hence steps of 3, 2, 3, 2. Rounding each step alone would let a long text drift.
TEST(TextOnPath, FractionsOfTheSpacingAddUp)
{
    const TTextMetrics metrics = Metrics();
    // Each character advances by twice its rounded half width and the step.
    const int h = int(std::nearbyint(metrics.CharWidth(U'l') / 2.0));
    const auto chars = PlaceTextOnPath(metrics, Straight(300), QStringLiteral("lllll"), 0, false, false, 2.5,
                                       kPathFromStart, false);
    ASSERT_EQ(chars.size(), 5u);
    std::vector<int> steps;
    for (size_t i = 1; i < chars.size(); ++i)
        steps.push_back(chars[i].At.x() - chars[i - 1].At.x() - 2 * h);
    EXPECT_EQ(steps, (std::vector<int>{3, 2, 3, 2}));
}

TEST(TextOnPath, CentredTextStartsWhereItsMiddleIsTheMiddleOfThePath)
{
    const TTextMetrics metrics = Metrics();
    const QString text = QStringLiteral("Cards");
    int total = 0;
    for (const QChar c : text)
        total += metrics.CharWidth(c.unicode());
    double result = 0;
    const auto chars = PlaceTextOnPath(metrics, Straight(300), text, 0, false, false, 10, kPathCentred, false,
                                       &result);
    ASSERT_EQ(chars.size(), 5u);
    // Five characters have four gaps. With a total of 60 the text would be 100 long and start at
    // (300 - 100) / 2 = 100.
    const double start = (300 - (4 * 10 + total)) / 2.0;
    EXPECT_NEAR(chars[0].At.x(), start + metrics.CharWidth(U'C') / 2.0, 1);
    // Not justified, the plain form gives the spacing that would justify it.
    EXPECT_NEAR(result, (300.0 - total) / 4, 0.5);
    // The wide form hands back the spacing it was given instead.
    double wideResult = 0;
    PlaceTextOnPath(metrics, Straight(300), text, 0, false, false, 10, kPathCentred, true, &wideResult);
    EXPECT_DOUBLE_EQ(wideResult, 10);
}

// Characters are placed from the path's end backwards, so the last letter comes first in the
// result and x falls from one entry to the next.
TEST(TextOnPath, ReversedTextEndsAtThePathsEndUpright)
{
    const TTextMetrics metrics = Metrics();
    const auto chars = PlaceTextOnPath(metrics, Straight(300), QStringLiteral("AB"), 0, false, false, 0,
                                       kPathReversed, false);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].Code, U'B');
    const int hb = int(std::lround(metrics.CharWidth(U'B') / 2.0));
    EXPECT_NEAR(chars[0].At.x(), 300 - hb, 1);
    EXPECT_GT(chars[0].At.x(), chars[1].At.x());
    // The remainder folds whole turns away, so an angle of 2 pi counts as upright just like 0.
    for (const TPathChar& c : chars)
        EXPECT_NEAR(std::remainder(c.Theta, 2 * kPi), 0, 1e-9);
}

// On a closed path the gap after the last character separates it from the first, so four
// characters share the free length among four gaps, against three on an open path. With 942 of
// length and 42 of text that is 225 against 300.
TEST(TextOnPath, JustifiedClosedTextLeavesOneGapAfterItsLastCharacter)
{
    const TTextMetrics metrics = Metrics();
    const std::vector<QPoint> ellipse = EllipsePathPoints(TRect{0, 0, 300, 300}, true, kArcWhole, 0);
    const TPathMeasure measure = MeasureTextOnPath(metrics, ellipse, QStringLiteral("ABCD"), true, true, 0, false);
    EXPECT_NEAR(measure.Result, (measure.Length - measure.Total) / 4, 1e-9);
    const TPathMeasure open = MeasureTextOnPath(metrics, ellipse, QStringLiteral("ABCD"), false, true, 0, false);
    EXPECT_NEAR(open.Result, (open.Length - open.Total) / 3, 1e-9);
    EXPECT_NEAR(measure.Length, 3.14159 * 300, 3);
}

// The missing length is shared out like free length and not cut off at 0: 13 characters have 12
// gaps, so the spacing is (40 - total) / 12.
TEST(TextOnPath, TooLongATextGivesANegativeSpacing)
{
    const TTextMetrics metrics = Metrics();
    const TPathMeasure measure
        = MeasureTextOnPath(metrics, Straight(40), QStringLiteral("Much too long"), false, true, 0, false);
    EXPECT_LT(measure.Result, 0);
}

// A chain needs 3n + 1 points with at least one curve, so three points fail, and so does a single
// point. An empty text gives nothing either.
TEST(TextOnPath, WhatIsNotAChainDrawsNothing)
{
    const TTextMetrics metrics = Metrics();
    // The result is set even when nothing is placed, so the 7 must not survive.
    double result = 7;
    EXPECT_TRUE(PlaceTextOnPath(metrics, {{0, 0}, {1, 1}, {2, 2}}, QStringLiteral("A"), 0, false, true, 0, 0, false,
                                &result)
                    .empty());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(PlaceTextOnPath(metrics, Straight(100), QString(), 0, false, true, 0, 0, false).empty());
    EXPECT_TRUE(PlaceTextOnPath(metrics, {{5, 5}}, QStringLiteral("A"), 0, false, true, 0, 0, false).empty());
}

// The tab keeps its own entry in the result; comparing the third character shows that it moved the
// text on by exactly a blank.
TEST(TextOnPath, ControlCharactersAdvanceLikeABlank)
{
    const TTextMetrics metrics = Metrics();
    const auto tab = PlaceTextOnPath(metrics, Straight(300), QStringLiteral("a\tb"), 0, false, false, 0, 0, false);
    const auto blank = PlaceTextOnPath(metrics, Straight(300), QStringLiteral("a b"), 0, false, false, 0, 0, false);
    ASSERT_EQ(tab.size(), 3u);
    EXPECT_EQ(tab[2].At, blank[2].At);
}

// Clockwise over the top the text travels to the right, so its left side points up and away from
// the centre; the other way round it points inwards. The test steps 10 pixels towards the top of
// the middle character and compares distances from the centre (100, 100).
TEST(TextOnPath, QuarterArcsRunOutsideClockwiseAndInsideOtherwise)
{
    const TTextMetrics metrics = Metrics();
    const TRect rect{0, 0, 200, 200};
    for (const bool clockwise : {true, false}) {
        const auto chars = PlaceTextOnPath(metrics, EllipsePathPoints(rect, clockwise, kArcQuarter, 0),
                                           QStringLiteral("ABC"), 0, false, true, 0, kPathFromStart, false);
        ASSERT_EQ(chars.size(), 3u);
        // The character's top lies left of the direction of travel.
        const QPoint top = PolarOffset(chars[1].At, 10, chars[1].Theta + kPi / 2);
        const double fromCentre = std::hypot(top.x() - 100, top.y() - 100);
        const double atPath = std::hypot(chars[1].At.x() - 100, chars[1].At.y() - 100);
        if (clockwise)
            EXPECT_GT(fromCentre, atPath);
        else
            EXPECT_LT(fromCentre, atPath);
    }
}

// The circle has radius 100 about (110, 110), which leaves a margin of 10 pixels for letters
// standing outside it.
TEST(TextOnPath, DrawingPutsTheLettersOnThePath)
{
    const TTextMetrics metrics = Metrics();
    QImage image(220, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TPathPen pen;
    // The pen holds bare pointers, so the painter and the metrics must outlive its use.
    pen.Painter = &painter;
    pen.Metrics = &metrics;
    pen.Color = Qt::black;
    const double left = DrawTextOnEllipse(pen, QStringLiteral("Round and round"), TRect{10, 10, 210, 210}, true,
                                          true, kArcWhole, 0, 0, 0, 0, kPathCentred);
    painter.end();
    EXPECT_GT(left, 0);
    int inner = 0, ring = 0;
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 220; ++x) {
            // Black on white needs one channel only; pale antialiased pixels count as background.
            if (qRed(image.pixel(x, y)) > 128)
                continue;
            // Ink nearer than 60 pixels to the centre would mean letters off the path. Everything
            // further out counts as ring, so this checks the rough place and not the exact one.
            const double r = std::hypot(x - 110, y - 110);
            (r < 60 ? inner : ring) += 1;
        }
    EXPECT_EQ(inner, 0);
    EXPECT_GT(ring, 100);
}

} // namespace
