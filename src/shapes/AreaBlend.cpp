/*
 * Paints a background by mixing colours over distance, and turns a frame's special text into the
 * areas that supply those colours. BackgroundAreas parses the text into a list of the kind
 * BlendAreaColours takes. For each pixel the painter asks BoundaryPoint for one point per area,
 * with the small geometry functions doing the arithmetic, then averages the areas' colours by
 * factors that depend on distance and weight. The image is read and written in place, so the
 * pixels within colour-reading areas are left alone while the rest is painted.
 */
#include "shapes/AreaBlend.h"

#include "images/ArgbPixels.h"
#include "shapes/ShapeGeometry.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>

std::optional<QPoint> CrossPointByDistances(QPoint c, QPoint q, QPoint a, QPoint b)
{
    // The line equation through c and q: zero on the line, otherwise the distance times the length
    // of c..q. That common length cancels in the ratio below, so no square root is needed.
    const auto f = [&](QPoint p) {
        return double(p.x()) * (q.y() - c.y()) + double(p.y()) * (c.x() - q.x())
            + (double(q.x()) * c.y() - double(q.y()) * c.x());
    };
    const double da = std::abs(f(a));
    const double db = std::abs(f(b));
    // Also the case when c equals q, since f is then zero everywhere.
    if (da + db == 0)
        return std::nullopt;
    // Each end is weighted by the other end's distance, so the nearer end pulls more. With c
    // (0,0), q (10,0), a (4,-3) and b (4,1), da is 30 and db 10, giving y = (-3 * 10 + 1 * 30) /
    // 40 = 0 and the point (4,0).
    return QPoint(RoundHalfEvenInt((a.x() * db + b.x() * da) / (da + db)),
                  RoundHalfEvenInt((a.y() * db + b.y() * da) / (da + db)));
}

std::optional<QPoint> SegmentCrossing(QPoint c, QPoint q, QPoint a, QPoint b)
{
    const double dx = q.x() - c.x();
    const double dy = q.y() - c.y();
    const double denominator = double(a.x() - b.x()) * dy + dx * (b.y() - a.y());
    if (denominator == 0)
        return std::nullopt;
    // along is the position on a..b and t the one on c..q, both 0 to 1 within their segments. For
    // c (0,0), q (10,0), a (4,-2) and b (4,2) the denominator is 40, along 0.5 and t 0.4, so the
    // crossing is (4,0).
    const double along = (dy * (a.x() - c.x()) + (c.y() - a.y()) * dx) / denominator;
    const double t = (double(b.x() - a.x()) * (c.y() - a.y()) - double(c.x() - a.x()) * (b.y() - a.y())) / denominator;
    if (along < 0 || along > 1 || t < 0 || t > 1)
        return std::nullopt;
    return QPoint(c.x() + RoundHalfEvenInt(t * dx), c.y() + RoundHalfEvenInt(t * dy));
}

std::optional<QPoint> PointOnCircleToward(QPoint q, QPoint c, double radius)
{
    // Without this the length below would be zero and the division undefined.
    if (c == q)
        return std::nullopt;
    const double length = std::hypot(double(c.x() - q.x()), double(c.y() - q.y()));
    // The radius may exceed the length, and the point then lies beyond c: from q (0,0) towards c
    // (3,4) with radius 10 it is (6,8).
    return QPoint(RoundHalfEvenInt(q.x() + (c.x() - q.x()) * radius / length),
                  RoundHalfEvenInt(q.y() + (c.y() - q.y()) * radius / length));
}

int ClampToByte(double value)
{
    // Clamped while still 64 bits wide, so a large sum cannot wrap when narrowed to int.
    return int(std::clamp<qint64>(RoundHalfEven(value), 0, 255));
}

namespace {

// What one area contributes to the current pixel; the colour parts are doubles because they are
// summed with fractional factors.
struct TEntry {
    double Distance = 0;
    double Weight = 0;
    double Red = 0;
    double Green = 0;
    double Blue = 0;
};

bool Inside(const TObjRect& area, QPoint p)
{
    return area.Circle ? area.InsideInscribedCircle(p) : area.Contains(p);
}

// The boundary point of the area seen from the pixel c.
std::optional<QPoint> BoundaryPoint(const TObjRect& area, QPoint c, int metric)
{
    const QPoint q = area.Centre();
    // The factor 0.99 keeps the point just within the circle, where the colour is to be read: a
    // box of 100 by 60 gives a radius of 29.7.
    if (area.Circle)
        return PointOnCircleToward(q, c, 0.99 * std::min(area.Width(), area.Height()) / 2.0);
    std::optional<QPoint> found;
    double nearest = 0;
    for (int side = 1; side <= 4; ++side) {
        const auto [a, b] = area.SideCorners(side);
        if (area.OwnColour) {
            // The side's point nearest to the pixel.
            const std::optional<QPoint> p = CrossPointByDistances(c, q, a, b);
            if (!p)
                continue;
            const double d = PointDistance(c, *p, metric);
            // Strictly less, so the first of two equally near sides is kept.
            if (!found || d < nearest) {
                found = p;
                nearest = d;
            }
        } else if (const std::optional<QPoint> p = SegmentCrossing(c, q, a, b)) {
            found = p; // the last side crossed
        }
    }
    return found;
}

bool OffsetsApply(int test, int pairs, int entries)
{
    // No close pair means no offsets, even for the tests "fewer" and "even", which zero would
    // otherwise pass.
    if (pairs == 0)
        return false;
    switch (test) {
    // Half the entries is a whole-number division: with 5 entries it is 2, so "more" needs at
    // least 3 pairs and "fewer" means exactly 1.
    case kBlendMore: return pairs > entries / 2;
    case kBlendFewer: return pairs < entries / 2;
    case kBlendEven: return pairs % 2 == 0;
    case kBlendOdd: return pairs % 2 == 1;
    default: return false;
    }
}

} // namespace

void BlendAreaColours(QImage& image, const TRect& rect, const TBlendSettings& settings,
                      const std::vector<TObjRect>& areas)
{
    // The pixels are addressed as 32-bit words below, so other image formats are left unpainted.
    if (areas.empty() || image.isNull() || !IsPixelFormat(image.format()))
        return;
    const TSurfaceFormat format(image.format());
    const int x0 = std::max(rect.Left, 0);
    // Right and Bottom are exclusive here, and the clipping keeps every write within the image.
    const int x1 = std::min(rect.Right, image.width());
    const int y0 = std::max(rect.Top, 0);
    const int y1 = std::min(rect.Bottom, image.height());
    std::vector<TEntry> entries;
    entries.reserve(areas.size());
    const auto colourAt = [&](QPoint p) {
        // A boundary point may fall outside the card; it then counts as opaque white.
        if (!image.valid(p))
            return MakePixel(255, 255, 255, 255);
        return format.Colour(reinterpret_cast<const quint32*>(std::as_const(image).constScanLine(p.y()))[p.x()]);
    };
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const QPoint c(x, y);
            // Pixels inside a colour-reading area keep their colour, so a sample point within such
            // an area still shows what was there before the blend. Areas with a colour of their
            // own are painted over.
            if (std::any_of(areas.begin(), areas.end(),
                            [c](const TObjRect& a) { return !a.OwnColour && Inside(a, c); }))
                continue;
            entries.clear();
            size_t nearest = 0;
            for (const TObjRect& area : areas) {
                const std::optional<QPoint> p = BoundaryPoint(area, c, settings.Metric);
                if (!p)
                    continue;
                TEntry entry;
                entry.Distance = PointDistance(c, *p, settings.Metric);
                entry.Weight = area.Weight;
                if (area.OwnColour) {
                    entry.Red = ColorRed(area.Colour);
                    entry.Green = ColorGreen(area.Colour);
                    entry.Blue = ColorBlue(area.Colour);
                } else {
                    const quint32 pixel = colourAt(*p);
                    entry.Red = PixelRed(pixel);
                    entry.Green = PixelGreen(pixel);
                    entry.Blue = PixelBlue(pixel);
                }
                // Tested before the entry is appended, so entries.size() is the index it is about
                // to get.
                if (!entries.empty() && entry.Distance < entries[nearest].Distance)
                    nearest = entries.size();
                entries.push_back(entry);
            }
            if (entries.empty())
                continue;
            double red = entries[nearest].Red;
            double green = entries[nearest].Green;
            double blue = entries[nearest].Blue;
            // A lone entry gives its flat colour: there is nothing to average and no pair for the
            // offsets to test.
            if (entries.size() > 1) {
                double total = 0;
                double sum[3] = {0, 0, 0};
                for (const TEntry& e : entries) {
                    // With weight 0.02, distances 50 and 100 give factors of about 0.368 and
                    // 0.135, so red values 255 and 0 blend to about 186.
                    const double w = std::exp(-e.Weight * e.Distance);
                    total += w;
                    sum[0] += w * e.Red;
                    sum[1] += w * e.Green;
                    sum[2] += w * e.Blue;
                }
                // Far from every area all factors vanish: the nearest colour stays.
                if (total > 0 && std::isfinite(total)) {
                    red = sum[0] / total;
                    green = sum[1] / total;
                    blue = sum[2] / total;
                }
                if (settings.Test != kBlendNoTest) {
                    int pairs = 0;
                    for (size_t i = 0; i < entries.size(); ++i) {
                        // Each pair is counted once. Distances 10, 12 and 30 with a limit of 5
                        // give one pair, which among three entries passes only the "odd" test.
                        for (size_t j = i + 1; j < entries.size(); ++j) {
                            if (std::abs(entries[i].Distance - entries[j].Distance) < settings.Distance)
                                ++pairs;
                        }
                    }
                    if (OffsetsApply(settings.Test, pairs, int(entries.size()))) {
                        red += settings.Red;
                        green += settings.Green;
                        blue += settings.Blue;
                    }
                }
            }
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            // Offsets may have pushed the parts out of range, so they are clamped here; the pixel
            // becomes fully opaque whatever it was.
            row[x] = MakePixel(255, ClampToByte(red), ClampToByte(green), ClampToByte(blue));
        }
    }
}

namespace {

// A whole number, or the fallback.
int WholeOr(const QString& text, int fallback)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

} // namespace

std::vector<TObjRect> BackgroundAreas(const TRect& frame, const QString& special, const TColorParser& parseColor)
{
    std::vector<TObjRect> areas;
    const qsizetype hash = special.indexOf(QLatin1Char('#'));
    // The frame's own marks stand before its first colour.
    const QString marks = hash < 0 ? special : special.left(hash);
    const bool inside = marks.contains(QLatin1Char('!'));
    const bool circle = marks.contains(QLatin1Char('@'));
    double weight = 0.02;
    // The "$" of the marks counts only when no colour piece follows, and everything after it is
    // read as the number: "$5" gives 0.05.
    if (hash < 0) {
        if (const qsizetype dollar = marks.indexOf(QLatin1Char('$')); dollar >= 0)
            weight = WholeOr(marks.mid(dollar + 1), 2) / 100.0;
    }
    if (!inside)
        areas.emplace_back(frame, false, circle, weight, TColor(0xFFFFFF));
    if (hash < 0)
        return areas;
    // Only the base from which the coloured areas are grown; it is not added to the list.
    const TObjRect main(frame, false, false, 0, 0);
    const QString colours = special.mid(hash);
    qsizetype from = 0;
    while (from < colours.size()) {
        qsizetype next = colours.indexOf(QLatin1Char('#'), from + 1);
        if (next < 0)
            next = colours.size();
        QString piece = colours.mid(from, next - from);
        from = next;
        bool round = false;
        // The "@" goes first, before the positions of "%" and "$" are taken, so that it does not
        // end up in the text of a number.
        if (const qsizetype at = piece.lastIndexOf(QLatin1Char('@')); at >= 0) {
            piece.remove(at, 1);
            round = true;
        }
        int grow = 0;
        int hundredths = 2;
        const qsizetype percent = piece.indexOf(QLatin1Char('%'));
        const qsizetype dollar = piece.indexOf(QLatin1Char('$'));
        if (percent >= 0)
            grow = WholeOr(piece.mid(percent + 1, dollar > percent ? dollar - percent - 1 : -1), 0);
        if (dollar >= 0)
            hundredths = WholeOr(piece.mid(dollar + 1), 2);
        areas.emplace_back(main.Inflated(grow / 100.0), true, round, hundredths / 100.0, parseColor(piece.left(7)));
    }
    return areas;
}
