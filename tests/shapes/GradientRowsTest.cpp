// The fast gradient paths against the pixel-by-pixel formula: whole rows of
// values and colours, and colours cached by projection or squared distance,
// must give exactly the pixels the plain per-pixel painter gives.
#include "shapes/GradientRows.h"

#include "toolkit/TRandom.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr TColor kRowKey = 0x403020;
constexpr QRgb kRowKeyPixel = 0xFF203040u;

const std::vector<std::vector<TColor>> kStopSets = {
    {0x0000FF, 0xFF0000},                               // red to blue
    {0xFFFFFF, 0x000000},                               // white to black
    {0x0000FF, 0x00FFFF, 0x00FF00},                     // three stops
    {0x102030, 0xF0E0D0, 0x808080, 0x808080, 0x00FF00}, // five, two of them equal
    {0x123456},                                         // one colour
};

// The values every kernel is tried on: edges, halves, out of range and not
// finite, then a sweep that passes many rounding points.
std::vector<double> ProbeValues()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {-5,    -0.0, 0,     0.5,  1,   127.5, 128,  170,  170.5,
                                  254.5, 255,  300,   -inf, inf, std::numeric_limits<double>::quiet_NaN(),
                                  63.75, 191.25, 85.0, 85.33333333333333};
    for (double v = -1; v < 257; v += 0.37)
        values.push_back(v);
    if (values.size() % 2 == 0)
        values.push_back(42); // an odd count leaves one for the scalar tail
    return values;
}

TEST(GradientRows, RowsOfColoursMatchTheColourOfEachValue)
{
    const std::vector<double> values = ProbeValues();
    ASSERT_EQ(values.size() % 2, 1u);
    TRandom random(1);
    for (const std::vector<TColor>& colours : kStopSets) {
        const TStopTable stops(TGradientData(colours, QString()));
        ASSERT_TRUE(stops.Smooth());
        std::vector<quint32> pixels(values.size());
        stops.Pixels(values.data(), int(values.size()), pixels.data());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(pixels[i], TFillTarget::OpaquePixel(stops.At(values[i], random)))
                << "value " << values[i] << ", " << colours.size() << " colours";
    }
}

TEST(GradientRows, OnlyMapsWithoutNoisySegmentsAreSmooth)
{
    const std::vector<TColor> colours = {0x0000FF, 0x00FF00, 0xFF0000};
    const struct {
        const char* map;
        bool smooth;
    } cases[] = {{"", true}, {"X", true}, {"XY", true}, {"0", false}, {"X5", false}, {"XK", false}, {"L", true}};
    for (const auto& c : cases)
        EXPECT_EQ(TStopTable(TGradientData(colours, QString::fromLatin1(c.map))).Smooth(), c.smooth) << c.map;
}

TEST(GradientRows, RowsOfValuesMatchTheValueOfEachPixel)
{
    const TAxisLine axes[] = {
        {QPointF(85, 35), QPointF(5, 35)},        // 0 degrees
        {QPointF(45, 3), QPointF(45, 67)},        // 90 degrees
        {QPointF(98, -20), QPointF(-8, 86)},      // 45 degrees
        {QPointF(10.25, 7.5), QPointF(71.75, 40.125)}, // off the pixel grid
        {QPointF(20, 20), QPointF(20, 20)},       // no length
    };
    const TRadialValue radials[] = {{45, 35, 2.5}, {44.5, 35.5, 1.25}, {-3.3, 80.7, 0.9}};
    const int left = -7;
    const int count = 37;
    std::vector<double> row(count);
    for (int y : {-4, 0, 13, 66}) {
        for (const TAxisLine& axis : axes) {
            axis.RowValues(left, y, count, row.data());
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(row[size_t(i)], axis.Value(left + i, y)) << "axis from " << axis.FromX() << " at " << i;
        }
        for (const TRadialValue& radial : radials) {
            radial.RowValues(left, y, count, row.data());
            for (int i = 0; i < count; ++i)
                EXPECT_EQ(row[size_t(i)], radial.Value(left + i, y)) << "centre " << radial.CentreX << " at " << i;
        }
    }
}

// A key-coloured disc on a striped ground.
QImage KeyedImage()
{
    QImage image(90, 70, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int dx = x - 40;
            const int dy = y - 30;
            image.setPixel(x, y, dx * dx + dy * dy <= 1000 ? kRowKeyPixel : (x / 5) % 2 ? 0xFF101010u : 0xFFE0E0E0u);
        }
    }
    return image;
}

enum TFastPath { kMustPaint, kMayPaint, kMustDecline };

// Paints with the fast path and pixel by pixel: both images must be equal.
// fast returns whether it painted.
template <class Fast, class Value>
void ExpectSamePixels(const TRect& area, bool keyOnly, TFastPath expect, Fast fast, Value value, const char* what)
{
    QImage quick = KeyedImage();
    QImage plain = quick;
    TFillTarget quickTarget(quick, area, kRowKey, keyOnly);
    const bool painted = fast(quickTarget);
    if (expect != kMayPaint) {
        EXPECT_EQ(painted, expect == kMustPaint) << what;
    }
    if (!painted)
        return;
    TFillTarget plainTarget(plain, area, kRowKey, keyOnly);
    plainTarget.Paint(value);
    EXPECT_TRUE(quick == plain) << what << (keyOnly ? " keyed" : " whole");
    EXPECT_FALSE(quick == KeyedImage()) << what;
}

TEST(GradientRows, CachedColoursMatchThePixelByPixelPainter)
{
    TRandom random(1);
    // The last area is a single pixel, where a cache may be too large.
    const TRect areas[] = {{5, 3, 85, 67}, {-12, -9, 70, 80}, {30, 20, 31, 21}};
    for (const std::vector<TColor>& colours : kStopSets) {
        const TStopTable stops(TGradientData(colours, QString()));
        for (const TRect& area : areas) {
            const bool single = area.Width() == 1;
            const auto fastPath = [single](bool whole) {
                return !whole ? kMustDecline : single ? kMayPaint : kMustPaint;
            };
            for (const bool keyOnly : {true, false}) {
                const struct {
                    TAxisLine axis;
                    bool whole;
                } axes[] = {
                    {{QPointF(85, 35), QPointF(5, 35)}, true},
                    {{QPointF(45, 3), QPointF(45, 67)}, true},
                    {{QPointF(98, -20), QPointF(-8, 86)}, true},
                    {{QPointF(60, 10), QPointF(4, 42)}, true},
                    {{QPointF(10.5, 7), QPointF(71, 40)}, false},
                };
                for (const auto& a : axes) {
                    const TAxisLine& axis = a.axis;
                    const auto value = [&](int x, int y) { return stops.At(axis.Value(x, y), random); };
                    ExpectSamePixels(
                        area, keyOnly, fastPath(a.whole),
                        [&](TFillTarget& t) { return PaintAxisByProjection(t, stops, axis); }, value, "axis");
                    ExpectSamePixels(
                        area, keyOnly, kMustPaint,
                        [&](TFillTarget& t) {
                            PaintRowsOfValues(t, stops, axis);
                            return true;
                        },
                        value, "axis rows");
                }
                const struct {
                    TRadialValue radial;
                    bool whole;
                } radials[] = {{{45, 35, 2.5}, true}, {{44.5, 35.5, 1.25}, true}, {{-3.3, 80.7, 0.9}, false}};
                for (const auto& r : radials) {
                    const auto value = [&](int x, int y) { return stops.At(r.radial.Value(x, y), random); };
                    ExpectSamePixels(
                        area, keyOnly, fastPath(r.whole),
                        [&](TFillTarget& t) { return PaintRadialByDistance(t, stops, r.radial); }, value, "radial");
                    ExpectSamePixels(
                        area, keyOnly, kMustPaint,
                        [&](TFillTarget& t) {
                            PaintRowsOfValues(t, stops, r.radial);
                            return true;
                        },
                        value, "radial rows");
                }
            }
        }
    }
}

// A centre far outside a small area would need a cache far larger than
// the area: the painter declines and the rows do the work.
TEST(GradientRows, CachesNoLargerThanTheAreaNeeds)
{
    const TStopTable stops(TGradientData({0x0000FF, 0xFF0000}, QString()));
    QImage image = KeyedImage();
    TFillTarget target(image, TRect{10, 10, 14, 14}, kRowKey, false);
    EXPECT_FALSE(PaintRadialByDistance(target, stops, TRadialValue{5000, 5000, 0.01}));
    EXPECT_FALSE(PaintAxisByProjection(target, stops, TAxisLine(QPointF(0, 0), QPointF(997, 1))));
    EXPECT_TRUE(PaintAxisByProjection(target, stops, TAxisLine(QPointF(0, 0), QPointF(100, 0))));
}

} // namespace
