#include "shapes/FillPainters.h"

#include "images/ArgbPixels.h"
#include "images/BitmapHelpers.h"
#include "images/ImageGeometry.h"
#include "shapes/GradientRows.h"
#include "toolkit/NumberText.h"
#include "toolkit/TRandom.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_set>

namespace {

constexpr double kPi = 3.14159265358979323846;

TColor PixelColour(quint32 pixel)
{
    return MakeColor(PixelRed(pixel), PixelGreen(pixel), PixelBlue(pixel));
}

// Per channel round(a + (b - a) * fraction).
TColor Between(TColor a, TColor b, double fraction)
{
    const auto channel = [fraction](int x, int y) { return RoundChannel(x + (y - x) * fraction); };
    return MakeColor(channel(ColorRed(a), ColorRed(b)), channel(ColorGreen(a), ColorGreen(b)),
                     channel(ColorBlue(a), ColorBlue(b)));
}

// The direction from the centre to the offset in degrees 0..360, y down.
double Direction(double dx, double dy)
{
    if (dx == 0)
        return dy > 0 ? 90.0 : 270.0;
    double a = std::atan2(dy, dx) * 180 / kPi;
    return a < 0 ? a + 360 : a;
}

// x mod m into 0..m.
double PositiveMod(double x, double m)
{
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

} // namespace

// ---- The target ----

TFillTarget::TFillTarget(QImage& image, const TRect& area, TColor key, bool keyOnly)
    : m_image(image), m_area(area), m_key(key), m_keyPixel(OpaquePixel(key)), m_keyOnly(keyOnly)
{
    const bool usable = !image.isNull() && IsPixelFormat(image.format());
    m_clip = {std::max(area.Left, 0), std::max(area.Top, 0), usable ? std::min(area.Right, image.width()) : 0,
              usable ? std::min(area.Bottom, image.height()) : 0};
}

void TFillTarget::KeepKeyMask()
{
    if (Empty() || !m_keyOnly)
        return;
    m_keyMask.resize(size_t(m_clip.Width()) * size_t(m_clip.Height()));
    size_t i = 0;
    for (int y = m_clip.Top; y < m_clip.Bottom; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(std::as_const(m_image).constScanLine(y));
        for (int x = m_clip.Left; x < m_clip.Right; ++x)
            m_keyMask[i++] = row[x] == m_keyPixel;
    }
}

TColor TFillTarget::Pixel(int x, int y) const
{
    const TSurfaceFormat format(m_image.format());
    return PixelColour(format.Colour(reinterpret_cast<const quint32*>(std::as_const(m_image).constScanLine(y))[x]));
}

void TFillTarget::Smooth(int count)
{
    count = std::min(count, kMaxSmoothing);
    if (count <= 0 || Empty())
        return;
    if (!m_keyOnly) {
        for (int i = 0; i < count; ++i)
            SmoothArea(m_image, m_clip.Left, m_clip.Top, m_clip.Right - 1, m_clip.Bottom - 1);
        return;
    }
    // The pixels that had the key colour, as the keyed smoothing reads them.
    QImage reference(m_image.size(), QImage::Format_RGB32);
    reference.fill(m_keyPixel ^ 0x00FFFFFFu);
    size_t i = 0;
    for (int y = m_clip.Top; y < m_clip.Bottom; ++y) {
        for (int x = m_clip.Left; x < m_clip.Right; ++x, ++i) {
            if (i < m_keyMask.size() && m_keyMask[i])
                reference.setPixel(x, y, m_keyPixel);
        }
    }
    for (int i = 0; i < count; ++i)
        SmoothAreaKeyed(m_image, reference, m_clip.Left, m_clip.Top, m_clip.Right - 1, m_clip.Bottom - 1, m_key);
}

// ---- Random colours ----

void RandomColourFill(TFillTarget& target, const std::vector<TColor>& palette, int stripeLevel, int smoothing,
                      int spread, bool paletteOnly, TRandom& random)
{
    if (target.Empty() || palette.empty())
        return;
    stripeLevel = std::clamp(stripeLevel, 0, kMaxStripeLevel);
    std::unordered_set<TColor> known(palette.begin(), palette.end());
    const int pairs = int(palette.size()) - 1;
    const auto spreadColour = [&]() {
        const int j = random.Below(pairs);
        const TColor a = palette[size_t(j)];
        const TColor b = palette[size_t(j + 1)];
        const int diff[3] = {ColorRed(b) - ColorRed(a), ColorGreen(b) - ColorGreen(a), ColorBlue(b) - ColorBlue(a)};
        const int d = std::max({std::abs(diff[0]), std::abs(diff[1]), std::abs(diff[2])});
        if (d == 0)
            return a;
        const int t = RoundHalfEvenInt(spread * random.Below(d) / 100.0);
        const auto move = [&](int from, int delta) { return std::clamp(from + RoundHalfEvenInt(double(delta) * t / d), 0, 255); };
        const TColor made = MakeColor(move(ColorRed(a), diff[0]), move(ColorGreen(a), diff[1]),
                                      move(ColorBlue(a), diff[2]));
        known.insert(made);
        return made;
    };
    target.KeepKeyMask();
    target.Paint([&](int x, int y) {
        TColor colour = spread > 0 && pairs > 0 ? spreadColour() : palette[size_t(random.Below(int(palette.size())))];
        if (stripeLevel > 0 && x > 0 && random.Below(5 * stripeLevel) != 0) {
            const TColor left = target.Pixel(x - 1, y);
            if (!paletteOnly || known.count(left) > 0)
                colour = left;
        }
        return colour;
    });
    target.Smooth(smoothing);
}

// ---- Noise ----

void NoiseFill(TFillTarget& target, const std::vector<TColor>& palette, double compression, int smoothing,
               int octaves, TRandom& random)
{
    if (target.Empty() || palette.empty())
        return;
    const TRect& clip = target.Clip();
    const int width = clip.Width();
    const int height = clip.Height();
    octaves = std::clamp(octaves, 1, kMaxNoiseOctaves);

    const double k = std::isfinite(compression) ? compression : 1;
    const double inverse = k < 0 ? 1 / -k : 0;
    std::vector<float> white(size_t(width) * size_t(height));
    for (float& cell : white) {
        double r = random.Real();
        if (k > 0 && k != 1)
            r = r >= 0.5 ? 1 - std::pow(k, 1 - r) : std::pow(k, r);
        else if (k < 0 && k != -1)
            r = r >= 0.5 ? 1 - std::pow(inverse, 2 * (1 - r)) / 2 : std::pow(inverse, 2 * r) / 2;
        cell = float(r);
    }
    const auto at = [&](int x, int y) { return double(white[size_t(y) * size_t(width) + size_t(x)]); };
    const auto smooth = [&](int x, int y, int period) {
        const int x0 = x / period * period;
        const int x1 = (x0 + period) % width;
        const int y0 = y / period * period;
        const int y1 = (y0 + period) % height;
        const double fx = double(x - x0) / period;
        const double fy = double(y - y0) / period;
        const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
        const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
        return top * (1 - fy) + bottom * fy;
    };
    // Octave o - 1 weighs 1/2, o - 2 1/4, and so on.
    std::vector<double> weights(static_cast<size_t>(octaves));
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        weights[size_t(i)] = std::ldexp(1.0, -(octaves - i));
        total += weights[size_t(i)];
    }
    const bool greys = palette.size() == 2
        && ((palette[0] == 0 && palette[1] == 0xFFFFFF) || (palette[0] == 0xFFFFFF && palette[1] == 0));
    const int n = int(palette.size()) - 1;
    target.KeepKeyMask();
    target.Paint([&](int x, int y) {
        double v = 0;
        for (int i = 0; i < octaves; ++i)
            v += smooth(x - clip.Left, y - clip.Top, 1 << i) * weights[size_t(i)];
        v = std::clamp(v / total, 0.0, 1.0);
        TColor colour = palette.front();
        if (greys) {
            const int grey = std::min(RoundHalfEvenInt(v * 256), 255);
            colour = MakeColor(grey, grey, grey);
        } else if (n > 0) {
            const double scaled = v * n;
            const int j = std::min(int(scaled), n - 1);
            colour = Between(palette[size_t(j)], palette[size_t(j + 1)], scaled - j);
        }
        return colour;
    });
    target.Smooth(smoothing);
}

// ---- Shaped gradients ----

namespace {

// Paints the stops' colour at value(x, y) into every wanted pixel.
template <class Value>
void PaintValues(TFillTarget& target, const TStopTable& stops, TRandom& random, Value value)
{
    target.Paint([&](int x, int y) {
        const double v = value(x, y);
        return stops.At(v, random);
    });
}

} // namespace

void SpecialGradientFill(TFillTarget& target, const TGradientStops& stops, const TShapedGradient& shape,
                         TRandom& random)
{
    if (target.Empty() || stops.Colours.empty())
        return;
    const TStopTable table(stops);
    const TRect& area = target.Area();
    const double width = area.Width();
    const double height = area.Height();
    const QPointF centre = shape.UseCentre ? shape.Centre
                                           : QPointF(area.Left + width / 2, area.Top + height / 2);
    const double cx = centre.x();
    const double cy = centre.y();
    const double reach = std::hypot(cx - area.Left, cy - area.Top);
    const double e = 255 / (reach > 0 ? reach : 1) * shape.Compression;
    double bx = 1;
    double by = 1;
    if (height > width)
        bx = width > 0 ? height / width : 1;
    else
        by = height > 0 ? width / height : 1;
    const int points = std::max(shape.Points, 1);
    const double sector = 360.0 / points;
    const bool scattered = shape.Scatter != 0;
    // The pixel's angle: the rotation, scattered by a draw per pixel.
    const auto angleAt = [&]() {
        double angle = shape.Rotation;
        if (scattered)
            angle += random.Real() * 2 * shape.Scatter - shape.Scatter;
        return angle;
    };

    switch (shape.Kind) {
    case 0:
        if (!scattered && table.Smooth()) {
            const TRadialValue radial{cx, cy, e};
            if (!PaintRadialByDistance(target, table, radial))
                PaintRowsOfValues(target, table, radial);
            return;
        }
        PaintValues(target, table, random, [&](int x, int y) {
            const double dx = x - cx;
            const double dy = y - cy;
            if (scattered)
                angleAt();
            return std::sqrt(dx * dx + dy * dy) * e;
        });
        return;
    case 1:
    case 2:
    case 3: {
        const int kind = shape.Kind;
        PaintValues(target, table, random, [&](int x, int y) {
            double dx = x - cx;
            double dy = y - cy;
            const double angle = angleAt();
            if (angle != 0) {
                const QPointF turned = RotatePointF(QPointF(dx, dy), angle * kPi / 180);
                dx = turned.x();
                dy = turned.y();
            }
            if (kind == 1)
                return std::sqrt(dx * bx * dx * bx + dy * by * dy * by) * e;
            if (kind == 2)
                return std::max(std::abs(dx) * bx, std::abs(dy) * by) * e;
            return (std::abs(dx) * bx + std::abs(dy) * by) * e;
        });
        return;
    }
    case 4:
        PaintValues(target, table, random, [&](int x, int y) {
            const double angle = angleAt();
            return PositiveMod(Direction(x - cx, y - cy) + angle, 360) * 256 / 360;
        });
        return;
    default:
        PaintValues(target, table, random, [&](int x, int y) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double angle = angleAt();
            const double d = std::sqrt(dx * dx + dy * dy) * e;
            const double a = Direction(dx, dy) + angle + d * shape.Twist;
            const double m = PositiveMod(a, sector);
            return (std::abs(sector / 2 - m) * shape.Factor / (sector / 2) + 1) * d;
        });
        return;
    }
}

// ---- Axis gradients ----

namespace {

TColor Mean(std::span<const TColor> colours, std::span<const double> weights)
{
    double sum[3] = {0, 0, 0};
    double total = 0;
    for (size_t i = 0; i < colours.size(); ++i) {
        sum[0] += ColorRed(colours[i]) * weights[i];
        sum[1] += ColorGreen(colours[i]) * weights[i];
        sum[2] += ColorBlue(colours[i]) * weights[i];
        total += weights[i];
    }
    if (total <= 0)
        return colours.empty() ? 0 : colours.front();
    return MakeColor(RoundHalfEvenInt(sum[0] / total), RoundHalfEvenInt(sum[1] / total),
                     RoundHalfEvenInt(sum[2] / total));
}

} // namespace

void AxisGradientFill(TFillTarget& target, const std::vector<TGradientAxis>& axes, TAxisBlend blend, TRandom& random)
{
    if (target.Empty() || axes.empty())
        return;
    std::vector<TAxisLine> lines;
    std::vector<TStopTable> tables;
    for (const TGradientAxis& axis : axes) {
        lines.emplace_back(axis);
        tables.emplace_back(axis.Stops);
    }
    if (axes.size() == 1) {
        if (tables.front().Smooth()) {
            if (!PaintAxisByProjection(target, tables.front(), lines.front()))
                PaintRowsOfValues(target, tables.front(), lines.front());
            return;
        }
        PaintValues(target, tables.front(), random, [&](int x, int y) { return lines.front().Value(x, y); });
        return;
    }
    // The axes by their direction from the common centre.
    std::vector<size_t> order(axes.size());
    std::vector<double> directions(axes.size());
    for (size_t i = 0; i < axes.size(); ++i) {
        order[i] = i;
        directions[i] = Direction(axes[i].To.x() - axes[i].From.x(), axes[i].To.y() - axes[i].From.y());
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return directions[a] < directions[b]; });
    const QPointF centre = axes.front().From;
    std::vector<TColor> colours(axes.size());
    std::vector<double> weights(axes.size(), 1.0);
    static constexpr double kEqual[2] = {1.0, 1.0};

    target.Paint([&](int x, int y) {
        for (size_t i = 0; i < axes.size(); ++i)
            colours[i] = tables[i].At(lines[i].Value(x, y), random);
        if (blend == kAxisAll || blend == kAxisWeighted) {
            if (blend == kAxisWeighted) {
                for (size_t i = 0; i < axes.size(); ++i)
                    weights[i] = 1 / (1 + std::hypot(x - axes[i].Origin.x(), y - axes[i].Origin.y()));
            }
            return Mean(colours, weights);
        }
        // The axes on either side of the pixel's direction.
        const double direction = Direction(x - centre.x(), y - centre.y());
        size_t after = 0;
        while (after < order.size() && directions[order[after]] < direction)
            ++after;
        const size_t upper = order[after % order.size()];
        const size_t lower = order[(after + order.size() - 1) % order.size()];
        const double toLower = PositiveMod(direction - directions[lower], 360);
        const double toUpper = PositiveMod(directions[upper] - direction, 360);
        const size_t nearer = toLower <= toUpper ? lower : upper;
        const size_t farther = nearer == lower ? upper : lower;
        if (blend == kAxisNearer)
            return colours[nearer];
        if (blend == kAxisFarther)
            return colours[farther];
        const TColor pair[2] = {colours[lower], colours[upper]};
        return Mean(pair, kEqual);
    });
}
