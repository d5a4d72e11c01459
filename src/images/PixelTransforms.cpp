/*
 * Warps a whole picture within its own size and shades it along a direction. Skewing and
 * projecting share one path: ResampleThrough fills a transparent target by asking for each target
 * pixel where its colour lies in the source, then the target replaces the picture and
 * LayOntoTransparentBlack runs last. Light, when asked for, falls on the projected target before
 * that step. Parts warped past the edges are cut off, and a map that cannot be inverted leaves the
 * target empty.
 */
#include "images/PixelTransforms.h"

#include "images/ArgbPixels.h"
#include "images/BlendModes.h"
#include "images/PixelMath.h"
#include "images/StretchFilters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// What a fresh transparent picture shows after the transformed one is
// drawn onto it in blend mode.
void LayOntoTransparentBlack(QImage& picture)
{
    // Rows are read as 32-bit pixels, which holds because both callers have just put a
    // Format_ARGB32 target in place.
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            row[x] = BlendSolid(row[x], 0, 255);
    }
}

// The projective map of the unit square onto a quadrilateral (top-left,
// top-right, bottom-right, bottom-left) as a 3 x 3 matrix, row by row.
std::array<double, 9> SquareToQuad(const std::array<QPointF, 4>& p)
{
    const double sx = p[0].x() - p[1].x() + p[2].x() - p[3].x();
    const double sy = p[0].y() - p[1].y() + p[2].y() - p[3].y();
    // Both sums are 0 for a parallelogram, which needs no perspective: corners (0, 0), (10, 0),
    // (10, 5), (0, 5) give x = 10u, y = 5v.
    if (sx == 0 && sy == 0) {
        return {p[1].x() - p[0].x(), p[3].x() - p[0].x(), p[0].x(),
                p[1].y() - p[0].y(), p[3].y() - p[0].y(), p[0].y(), 0, 0, 1};
    }
    const double dx1 = p[1].x() - p[2].x();
    const double dx2 = p[3].x() - p[2].x();
    const double dy1 = p[1].y() - p[2].y();
    const double dy2 = p[3].y() - p[2].y();
    // This is 0 when the last three corners lie on one line; g and h are then not finite, nor is
    // the determinant, and ProjectPicture samples nothing.
    const double den = dx1 * dy2 - dx2 * dy1;
    const double g = (sx * dy2 - dx2 * sy) / den;
    const double h = (dx1 * sy - sx * dy1) / den;
    return {p[1].x() - p[0].x() + g * p[1].x(), p[3].x() - p[0].x() + h * p[3].x(), p[0].x(),
            p[1].y() - p[0].y() + g * p[1].y(), p[3].y() - p[0].y() + h * p[3].y(), p[0].y(), g, h, 1};
}

std::array<double, 9> Adjugate(const std::array<double, 9>& m)
{
    // The inverse times the determinant, without dividing; the factor cancels when ProjectPicture
    // divides u and v by q.
    return {m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
            m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
            m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
}

} // namespace

void ResampleThrough(const QImage& source, QImage& target, int filter,
                     const std::function<bool(QPointF target, QPointF& source)>& sourceOf)
{
    const TPointSampler sampler(source, filter);
    QPointF at;
    for (int y = 0; y < target.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            // Maps work on pixel centres: under the identity, pixel 3 asks about 3.5 and samples
            // 3.0. On false the target pixel keeps what it held, so callers clear the target
            // first.
            if (sourceOf(QPointF(x + 0.5, y + 0.5), at))
                row[x] = sampler.At(at.x() - 0.5, at.y() - 0.5);
        }
    }
}

void SkewPicture(QImage& picture, double skewX, double skewY, int filter)
{
    QImage target(picture.size(), QImage::Format_ARGB32);
    target.fill(0);
    const double det = 1 - skewX * skewY;
    // At 0 the skew squashes the picture onto a line and has no inverse. Otherwise x' = x + skewX
    // * y, y' = y + skewY * x is solved for the source: with skewX 0.5 and skewY 0, target (10, 4)
    // comes from (8, 4).
    if (det != 0 && std::isfinite(det)) {
        ResampleThrough(picture, target, filter, [&](QPointF p, QPointF& s) {
            s = QPointF((p.x() - skewX * p.y()) / det, (p.y() - skewY * p.x()) / det);
            return true;
        });
    }
    picture = target;
    LayOntoTransparentBlack(picture);
}

void ProjectPicture(QImage& picture, const TPlaceParams& place, int filter)
{
    const double w = picture.width();
    const double h = picture.height();
    // The corners in pixels, as single-precision reals.
    const auto corner = [w, h](double x, double y) {
        // Corners are given in percent of the picture: 50 in a width of 200 is 100.
        return QPointF(float(w * x / 100), float(h * y / 100));
    };
    const std::array<QPointF, 4> quad{corner(place.X1, place.Y1), corner(place.X2, place.Y2),
                                      corner(place.X3, place.Y3), corner(place.X4, place.Y4)};
    QImage target(picture.size(), QImage::Format_ARGB32);
    target.fill(0);
    const std::array<double, 9> m = SquareToQuad(quad);
    const std::array<double, 9> inv = Adjugate(m);
    const double det = m[0] * inv[0] + m[1] * inv[3] + m[2] * inv[6];
    if (det != 0 && std::isfinite(det)) {
        // Points on the far side of the vanishing line have the other sign.
        const double sign = m[6] * 0.5 + m[7] * 0.5 + m[8] > 0 ? 1.0 : -1.0;
        ResampleThrough(picture, target, filter, [&](QPointF p, QPointF& s) {
            const double u = inv[0] * p.x() + inv[1] * p.y() + inv[2];
            const double v = inv[3] * p.x() + inv[4] * p.y() + inv[5];
            const double q = inv[6] * p.x() + inv[7] * p.y() + inv[8];
            // The sign of q is that of det times the perspective divisor's, so the sign of det is
            // taken out before comparing with the square's centre. NaN fails the test too.
            if (!(q * sign * (det > 0 ? 1 : -1) > 0))
                return false;
            s = QPointF(u / q * w, v / q * h);
            return true;
        });
    }
    if (place.TransformFlag)
        LightGradient(target, place.LightAngle, place.LightLevel, 50, 50);
    picture = target;
    LayOntoTransparentBlack(picture);
}

void LightGradient(QImage& picture, double angle, double level, double centreX, double centreY)
{
    const double w = picture.width();
    const double h = picture.height();
    const double cx = w * centreX / 100;
    const double cy = h * centreY / 100;
    const double a = angle * 3.14159265358979323846 / 180;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const auto along = [&](double x, double y) { return (x - cx) * ca + (y - cy) * sa; };
    // The farthest corner sets the scale, so t stays within -1..1 over the picture.
    const double dmax = std::max({std::fabs(along(0, 0)), std::fabs(along(w, 0)), std::fabs(along(0, h)),
                                  std::fabs(along(w, h))});
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const quint32 p = row[x];
            if (PixelAlpha(p) == 0)
                continue;
            const double t = along(x, y) / dmax;
            const double u = std::isnan(t) ? 0 : std::clamp((t + 1) / 2, 0.0, 1.0);
            // With level 50 and the light centred, the factor runs from 1 through 1.25 in the
            // middle to 1.5; a channel of 200 would reach 300 and is kept at 255. Negative levels
            // darken.
            const double k = level / 100 * u + 1;
            row[x] = MakePixel(PixelAlpha(p), RoundByte(PixelRed(p) * k), RoundByte(PixelGreen(p) * k),
                               RoundByte(PixelBlue(p) * k));
        }
    }
}
