/*
 * Replaces the alpha of a picture's visible pixels with the level of a gradient. ApplyDrawAlpha
 * picks a shaped or a linear gradient from the record's Distance and works out its geometry.
 * Either way each pixel gets a raw value, nominally 0..255, which Shape mirrors, inverts and
 * clamps; the result is mapped between the two alpha levels and written by SetAlphas. Colours are
 * left as they are.
 */
#include "images/AlphaGradients.h"

#include "images/ArgbPixels.h"
#include "images/ImageGeometry.h"
#include "images/PixelMath.h"
#include "toolkit/TRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// Mirror and invert applied to a gradient value, then kept within 0..255
// (an undefined value counts as 0).
double Shape(double v, bool invert, bool mirror, bool mirrorInvert)
{
    if (mirror || mirrorInvert) {
        // Folds the range at its middle: 100 becomes 200, and 200 becomes 55, then 110. The fold
        // comes before the inversion, so mirrorInvert gives the inverse of the mirrored ramp.
        if (v > 128)
            v = 255 - v;
        v = 2 * v;
    }
    if (invert || mirrorInvert)
        v = 255 - v;
    // std::clamp would hand a NaN on, and it must not reach the conversion to a byte.
    if (std::isnan(v))
        return 0;
    return std::clamp(v, 0.0, 255.0);
}

// Calls value(x, y) for every pixel whose alpha is not 0 and sets its alpha
// to the result.
template <class Value>
void SetAlphas(QImage& picture, Value value)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Skipped pixels do not call value, so with Scatter they draw no random numbers
            // either.
            if (PixelAlpha(row[x]) != 0)
                row[x] = (row[x] & 0xFFFFFFu) | (quint32(value(x, y)) << 24);
        }
    }
}

} // namespace

void AlphaGradientLinear(QImage& picture, QPoint p1, QPoint p2, int alpha, int endAlpha, int percent,
                         bool invert, bool mirror, bool mirrorInvert)
{
    // Moves both ends along their line about its midpoint: x ends 0 and 100 at 50 per cent become
    // 25 and 75. At 0 per cent they meet, and the picture stays unchanged.
    if (percent != 100) {
        const double mx = (p1.x() + p2.x()) / 2.0;
        const double my = (p1.y() + p2.y()) / 2.0;
        const auto towards = [percent](double m, int c) { return RoundHalfEvenInt(m - percent * (m - c) / 100); };
        p1 = QPoint(towards(mx, p1.x()), towards(my, p1.y()));
        p2 = QPoint(towards(mx, p2.x()), towards(my, p2.y()));
    }
    if (p1 == p2)
        return;
    const double dx = p2.x() - p1.x();
    const double dy = p2.y() - p1.y();
    const double length2 = dx * dx + dy * dy;
    // endAlpha on a scale where alpha is 255: alpha 200 and endAlpha 50 give 63.75, so value 0
    // yields level 50 and value 255 yields 200.
    const double e = double(endAlpha) * 255 / alpha;
    SetAlphas(picture, [&](int x, int y) {
        // The pixel's projection on the line, 0 at p1 and 255 at p2; Shape cuts off what lies
        // beyond the ends.
        const double v = Shape(255 * ((x - p1.x()) * dx + (y - p1.y()) * dy) / length2, invert, mirror,
                               mirrorInvert);
        const double level = endAlpha == 0 ? alpha * v / 255 : alpha * (e + (255 - e) * v / 255) / 255;
        return RoundByte(level);
    });
}

void TShapedValue::SetAspect(double width, double height)
{
    // The axis of the shorter side gets the larger factor: for 100 x 200, Kx is 2, so 50 pixels
    // across count as much as 100 down.
    Kx = width < height ? height / width : 1;
    Ky = width < height ? 1 : width / height;
}

double TShapedValue::At(int x, int y, TRandom& random) const
{
    // The angle with a fresh scatter offset per use.
    const auto scattered = [&](double a) { return Scatter != 0 ? a + random.Real() * 2 * Scatter - Scatter : a; };
    double dx = x - CentreX;
    double dy = y - CentreY;
    if (Kind >= 1 && Kind <= 3) {
        const double turn = scattered(Rotation);
        if (turn != 0) {
            const QPoint q = RotatePoint(QPoint(int(dx), int(dy)), DegreesToRadians(turn));
            dx = q.x();
            dy = q.y();
        }
    }
    switch (Kind) {
    case 0: return std::sqrt(dx * dx + dy * dy) * Scale;
    case 1: return std::sqrt(Kx * Kx * dx * dx + Ky * Ky * dy * dy) * Scale;
    case 2: return std::max(std::fabs(dy) * Ky, std::fabs(dx) * Kx) * Scale;
    case 3: return (std::fabs(dx) * Kx + std::fabs(dy) * Ky) * Scale;
    case 4: {
        const double a = RaiseToPositiveDegrees(scattered(Rotation + PointAngle(CentreX, CentreY, x, y)));
        // 90 degrees give 64; the last bit of the turn exceeds 255 and is clamped by Shape.
        return FloatMod(a, 360) * 256 / 360;
    }
    default: {
        const double n = Points;
        const double d = std::sqrt(dx * dx + dy * dy) * Scale;
        const double a = RaiseToPositiveDegrees(scattered(Rotation + PointAngle(CentreX, CentreY, x, y) + Twist * d));
        // Position inside one arm's sector. With 5 points a sector is 72 degrees: its middle, g =
        // 36, multiplies the distance by 1, its edge, g = 0, by Factor + 1.
        const double g = FloatMod(a, 360 / n);
        return (std::fabs(180 / n - g) * Factor / (180 / n) + 1) * d;
    }
    }
}

void AlphaGradientShaped(QImage& picture, const TDrawParams& draw, int points, int kind, TRandom* random)
{
    TRandom fixed;
    TRandom& rng = random ? *random : fixed;
    const double w = picture.width();
    const double h = picture.height();
    TShapedValue shape;
    shape.Kind = kind;
    shape.Points = points;
    shape.CentreX = RoundHalfEvenInt(w * draw.CenterX);
    shape.CentreY = RoundHalfEvenInt(h * draw.CenterY);
    // The value reaches 255 at the bottom-right corner: 300 x 400 with a middle centre gives r0
    // 250 and Scale 1.02, doubled when Percent is 50.
    const double r0 = std::hypot(w - shape.CentreX, h - shape.CentreY);
    shape.Scale = draw.Percent != 100 ? 255 / (r0 * draw.Percent / 100) : 255 / r0;
    shape.SetAspect(w, h);
    shape.Rotation = draw.Rotation;
    shape.Factor = draw.Factor;
    shape.Twist = draw.Twist;
    shape.Scatter = draw.Scatter;
    const int alpha = draw.StartAlpha;
    const int endAlpha = draw.EndAlpha;
    const double e = double(endAlpha) * 255 / alpha;
    SetAlphas(picture, [&](int x, int y) {
        double v = Shape(shape.At(x, y, rng), draw.FlagExclamation, draw.FlagDollar, draw.FlagPercent);
        v = (255 - endAlpha) * v / 255 + endAlpha;
        v = std::isnan(v) ? 0 : std::clamp(v, 0.0, 255.0);
        if (endAlpha != 0)
            v = e + (255 - e) * v / 255;
        // Here the value is opacity taken away, not kept as in the linear gradient: alpha 200,
        // endAlpha 0 and value 51 leave 160.
        return RoundByte(alpha - double(RoundHalfEven(alpha * v / 255)));
    });
}

void ApplyDrawAlpha(QImage& picture, const TDrawParams& draw, TRandom* random)
{
    const double g = draw.Distance;
    // kNoGradient is not tested here and would count as a linear angle, so such records must be
    // sorted out before the call.
    if (g == 360 || g == 361 || g == 362 || g == 363 || g == 364) {
        AlphaGradientShaped(picture, draw, 0, int(g) - 360, random);
        return;
    }
    if (g >= 401 && g <= 500) {
        AlphaGradientShaped(picture, draw, RoundHalfEvenInt(g - 400), 5, random);
        return;
    }
    const int w = picture.width();
    const int h = picture.height();
    const int m = std::min(w, h);
    const double theta = DegreesToRadians(g + draw.Rotation);
    const QPoint a = RotatePoint(QPoint(m, 0), theta);
    const QPoint b = RotatePoint(QPoint(-m, 0), theta);
    // Rotated points have y upwards, hence the flip. The max keeps the clamp bounds in order for
    // an empty picture.
    const auto place = [w, h](QPoint r) {
        return QPoint(std::clamp(RoundHalfEvenInt(r.x() + w / 2.0), 0, std::max(w - 1, 0)),
                      std::clamp(RoundHalfEvenInt(h - (r.y() + h / 2.0)), 0, std::max(h - 1, 0)));
    };
    AlphaGradientLinear(picture, place(a), place(b), draw.StartAlpha, draw.EndAlpha, draw.Percent,
                        draw.FlagExclamation, draw.FlagDollar, draw.FlagPercent);
}
