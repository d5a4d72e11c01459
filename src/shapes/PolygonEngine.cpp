/*
 * Computes the corners of regular polygons and stars and strokes their outlines. PolygonInBox and
 * StarInBox describe a figure, PolygonVertices turns it into rounded points, and DrawPolygonFigure
 * joins these by straight, curved or schema sides. A schema cuts each side into equal pieces, and
 * a character per piece picks a straight line, a rule of offset points, or a rough or fractal
 * style. Rough sides draw from the caller's generator, so the order of drawing affects the result
 * for a given seed.
 */
#include "shapes/PolygonEngine.h"

#include "shapes/StrokePainter.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/TRandom.h"
#include "toolkit/TextOps.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Subdivision levels of a rough or fractal side at most (4^8 segments).
constexpr int kMaxSideDepth = 8;

QPoint Rounded(QPointF p)
{
    return {RoundHalfEvenInt(p.x()), RoundHalfEvenInt(p.y())};
}

// Splits the side at its midpoint, pushes that point out along the normal and repeats on both
// halves. Each end of the recursion writes only its start, so joints are not doubled and the
// caller adds the last point.
void RoughSide(QPointF a, QPointF b, int level, int depth, double factor, TRandom& random,
               std::vector<QPointF>& out)
{
    if (level >= depth) {
        out.push_back(a);
        return;
    }
    // Taken before the length is tested, so a side of no length still uses up a random value at
    // each split.
    const double g = RandomGaussian(random);
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    QPointF m((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    if (length != 0) {
        // The shift is in proportion to the length: g 1, length 100 and factor 0.2 move the
        // midpoint by 20. The factor halves at each level, so finer bends are flatter.
        const double shift = g * length * factor;
        m += QPointF(-dy / length * shift, dx / length * shift);
    }
    RoughSide(a, m, level + 1, depth, factor / 2, random, out);
    RoughSide(m, b, level + 1, depth, factor / 2, random, out);
}

// Replaces a side by four, with the two quarter points pushed to opposite sides and the midpoint
// left in place. From (0,0) to (100,0) with s 1 and curl 1 they become (25,25) and (75,-25);
// another curl value mirrors them. Sides shorter than a pixel are not split further.
void FractalSide(QPointF a, QPointF b, int level, int depth, double s, int curl, std::vector<QPointF>& out)
{
    if (level >= depth || std::hypot(b.x() - a.x(), b.y() - a.y()) < 1) {
        out.push_back(a);
        return;
    }
    const double d1 = curl == 1 ? s / 2 : -s / 2;
    const double d3 = -d1;
    const QPointF m = (a + b) / 2;
    const QPointF q1 = (a + m) / 2 + d1 * QPointF(-(m.y() - a.y()), m.x() - a.x());
    const QPointF q3 = (m + b) / 2 + d3 * QPointF(-(b.y() - m.y()), b.x() - m.x());
    FractalSide(a, q1, level + 1, depth, s, curl, out);
    FractalSide(q1, m, level + 1, depth, s, curl, out);
    FractalSide(m, q3, level + 1, depth, s, curl, out);
    FractalSide(q3, b, level + 1, depth, s, curl, out);
}

void DrawPoints(TStrokePainter& stroke, const std::vector<QPointF>& points)
{
    for (size_t i = 0; i + 1 < points.size(); ++i)
        stroke.Segment(Rounded(points[i]), Rounded(points[i + 1]));
}

void DrawSchemaSide(TStrokePainter& stroke, QPoint a, QPoint b, QPoint centre, const QString& rules, QChar c,
                    const TSchemaTable& styles, TRandom& random)
{
    if (c == QLatin1Char('1')) {
        stroke.Segment(a, b);
        return;
    }
    // The digits 2 to 9 are keys into the figure's rule text; other characters are looked up in
    // the style table, and one without an entry leaves a gap.
    if (c >= QLatin1Char('2') && c <= QLatin1Char('9')) {
        const TRulePoints rule = RulePoints(a, b, centre, RuleLookup(rules, c));
        if (rule.Bezier)
            stroke.PolyBezier(rule.Points);
        else
            stroke.Polyline(rule.Points);
        return;
    }
    const TSchemaEntry* style = SchemaEntry(styles, c);
    if (!style)
        return;
    // For these styles Width holds the subdivision depth, and Amount is the roughness factor or
    // the fractal angle in degrees.
    const int depth = std::clamp(style->Width, 0, kMaxSideDepth);
    DrawPoints(stroke, style->Kind == 0 ? RoughSidePoints(a, b, depth, style->Amount, random)
                                        : FractalSidePoints(a, b, depth, style->Amount, style->Mode));
}

} // namespace

QPoint MidPoint(QPoint a, QPoint b)
{
    return {RoundHalfEvenInt((a.x() + b.x()) / 2.0), RoundHalfEvenInt((a.y() + b.y()) / 2.0)};
}

// k is a share of the distance from p1 to p2: 0 gives p2, 0.5 goes half as far again beyond it,
// and -1 returns to p1.
QPoint ExtendPoint(QPoint p1, QPoint p2, double k)
{
    return {RoundHalfEvenInt(p2.x() + (p2.x() - p1.x()) * k), RoundHalfEvenInt(p2.y() + (p2.y() - p1.y()) * k)};
}

QPoint LerpPercent(QPoint a, QPoint b, double percent)
{
    return {RoundHalfEvenInt(a.x() + (b.x() - a.x()) * percent / 100),
            RoundHalfEvenInt(a.y() + (b.y() - a.y()) * percent / 100)};
}

// Moves p at right angles to the base a-b by a percentage of its length; positive values go away
// from ref. For a base from (0,0) to (100,0) and ref (50,50), 20 percent moves p to a y smaller by
// 20. A base of no length leaves p alone.
QPoint OffsetFromBase(QPoint p, QPoint a, QPoint b, QPoint ref, int percent)
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0)
        return p;
    const double g = dx * (ref.y() - a.y()) - dy * (ref.x() - a.x()) > 0 ? -1 : 1;
    const double l = length * percent / 100 * g;
    return {RoundHalfEvenInt(p.x() - l * dy / length), RoundHalfEvenInt(p.y() + l * dx / length)};
}

// Items are joined by "&"; the first character is the key and the value starts at the third. With
// a repeated key the last item wins.
QString RuleLookup(const QString& rules, QChar key)
{
    QString value;
    for (const QString& item : rules.split(QLatin1Char('&')))
        if (!item.isEmpty() && item.at(0) == key)
            value = item.mid(2);
    return value;
}

// The text is offsets, then optionally "%" and positions, each list split by "|"; a "*" anywhere
// asks for a Bezier curve. "0|30|0" puts points at 0, 50 and 100 percent of the side, the middle
// one offset by 30 percent.
TRulePoints RulePoints(QPoint a, QPoint b, QPoint ref, const QString& ruleText)
{
    TRulePoints result;
    QString rule = ruleText;
    result.Bezier = rule.contains(QLatin1Char('*'));
    rule.remove(QLatin1Char('*'));
    const int percentAt = int(rule.indexOf(QLatin1Char('%')));
    const QStringList offsets = (percentAt >= 0 ? rule.left(percentAt) : rule).split(QLatin1Char('|'));
    const QStringList positions
        = percentAt >= 0 ? rule.mid(percentAt + 1).split(QLatin1Char('|')) : QStringList();
    const int m = int(offsets.size());
    for (int i = 0; i < m; ++i) {
        // Evenly spread when no position is given for the point.
        double position = m == 1 ? 100 : (i == m - 1 ? 100 : i * 100.0 / (m - 1));
        // Positions may be fewer than offsets; the remaining points keep their even spread. An
        // unreadable position counts as 0, an unreadable offset as 100.
        if (i < positions.size()) {
            double value = 0;
            position = TryDotStrToFloat(positions[i].trimmed(), value) ? value : 0;
        }
        int offset = 0;
        if (!TryStrToInt(offsets[i].trimmed(), offset))
            offset = 100;
        result.Points << OffsetFromBase(LerpPercent(a, b, position), a, b, ref, offset);
    }
    return result;
}

// The polar method: pairs are redrawn until they fall inside the unit circle, so the number of
// values taken from the generator varies. Zero is rejected because of the logarithm and the
// division.
double RandomGaussian(TRandom& random)
{
    double u = 0;
    double w = 0;
    double s = 0;
    do {
        u = 2 * random.Real() - 1;
        w = 2 * random.Real() - 1;
        s = u * u + w * w;
    } while (s <= 0 || s >= 1);
    return u * std::sqrt(-2 * std::log(s) / s);
}

std::vector<QPointF> RoughSidePoints(QPointF a, QPointF b, int depth, double factor, TRandom& random)
{
    std::vector<QPointF> out;
    RoughSide(a, b, 0, std::clamp(depth, 0, kMaxSideDepth), factor, random, out);
    out.push_back(b);
    return out;
}

std::vector<QPointF> FractalSidePoints(QPointF a, QPointF b, int depth, double degrees, int curl)
{
    std::vector<QPointF> out;
    FractalSide(a, b, 0, std::clamp(depth, 0, kMaxSideDepth), std::sin(degrees * std::numbers::pi / 180), curl, out);
    out.push_back(b);
    return out;
}

// Sides are numbered from 1 and may be given in either order. A star has twice as many corners,
// odd ones on the inner radius and even ones on the outer, and ignores the side range.
TPolygonVertices PolygonVertices(const TPolygonFigure& f)
{
    TPolygonVertices v;
    const double r = f.Diameter / 2;
    int s1 = std::min(f.StartSide, f.EndSide);
    int s2 = std::max(f.StartSide, f.EndSide);
    int n = std::max(f.Sides, 1);
    double inner = 0;
    if (f.Star) {
        n = 2 * n;
        inner = f.InnerPercent * 0.01 * r;
        s1 = 1;
        s2 = n;
        v.Closed = true;
    } else {
        v.Closed = s1 == 1 && s2 == n;
    }
    const double step = 360.0 / n;
    // An open outline needs one corner more than it has sides: sides 2 to 4 of a hexagon use
    // corners 2 to 5.
    const int last = v.Closed ? s2 : s2 + 1;
    for (int i = s1; i <= last; ++i) {
        const bool odd = f.Star && i % 2 != 0;
        const double theta = step * i * std::numbers::pi / 180 + (odd ? f.OddAngle : f.EvenAngle);
        const double radius = odd ? inner : r;
        v.Points << QPoint(RoundHalfEvenInt(f.Centre.x() + std::cos(theta) * radius),
                           RoundHalfEvenInt(f.Centre.y() + std::sin(theta) * radius));
    }
    return v;
}

TPolygonFigure PolygonInBox(int x, int y, int w, int h, int sides, double angle)
{
    TPolygonFigure f;
    f.Sides = sides;
    f.Centre = QPointF(x + w / 2, y + h / 2);
    f.Diameter = std::min(w, h);
    // With y growing downwards, 270 degrees points up, so at angle 0 the last corner, a full turn
    // on, stands at the top.
    f.EvenAngle = f.OddAngle = (angle + 270) * std::numbers::pi / 180;
    f.StartSide = 1;
    f.EndSide = sides;
    return f;
}

TPolygonFigure StarInBox(int x, int y, int w, int h, int points, double innerPercent, double outerAngle,
                         double innerAngle)
{
    TPolygonFigure f = PolygonInBox(x, y, w, h, points, outerAngle);
    f.Star = true;
    f.InnerPercent = innerPercent;
    f.OddAngle = (innerAngle + 270) * std::numbers::pi / 180;
    f.EndSide = points;
    return f;
}

void DrawPolygonFigure(TStrokePainter& stroke, const TPolygonFigure& f, const TSchemaTable& styles, TRandom& random)
{
    const TPolygonVertices v = PolygonVertices(f);
    // Open outlines are plain lines; the curve and schema settings apply to closed figures only,
    // and a curve takes precedence over a schema.
    if (!v.Closed) {
        stroke.Polyline(v.Points);
        return;
    }
    const int n = int(v.Points.size());
    QPolygon ring = v.Points;
    ring << v.Points[0];
    const QPoint centre(RoundHalfEvenInt(f.Centre.x()), RoundHalfEvenInt(f.Centre.y()));
    if (f.Curved) {
        if (n <= 2)
            return;
        // The curve runs from side midpoint to side midpoint, with two control points per corner,
        // which makes the 1 + 3n points of a closed Bezier chain. With all four factors at 0 both
        // controls lie on the corner itself.
        QPolygon chain;
        chain << MidPoint(ring[0], ring[1]);
        for (int k = 0; k < n; ++k) {
            const QPoint a = v.Points[k % n];
            const QPoint b = v.Points[(k + 1) % n];
            const QPoint c = v.Points[(k + 2) % n];
            chain << ExtendPoint(centre, ExtendPoint(a, b, f.TangentStart), f.RadialStart)
                  << ExtendPoint(centre, ExtendPoint(c, b, f.TangentEnd), f.RadialEnd) << MidPoint(b, c);
        }
        stroke.PolyBezier(chain);
        return;
    }
    if (!f.Schema.isEmpty()) {
        const QStringList items = f.Schema.split(QLatin1Char('-'));
        for (int k = 0; k < n; ++k) {
            // The items between the dashes are dealt out to the sides in turn, starting over when
            // they run out.
            const QString& t = items[k % items.size()];
            const int l = int(t.size());
            const QPoint a = ring[k];
            const QPoint b = ring[k + 1];
            const auto at = [&](int j) {
                return QPoint(RoundHalfEvenInt(a.x() + double(j) / l * (b.x() - a.x())),
                              RoundHalfEvenInt(a.y() + double(j) / l * (b.y() - a.y())));
            };
            // Each character covers an equal share of the side and "0" leaves a gap: "101" on a
            // side of 90 draws 0 to 30 and 60 to 90. An empty item skips its side, and the
            // division by l is never reached.
            for (int j = 1; j <= l; ++j)
                if (t.at(j - 1) != QLatin1Char('0'))
                    DrawSchemaSide(stroke, at(j - 1), at(j), centre, f.Rules, t.at(j - 1), styles, random);
        }
        return;
    }
    stroke.Polygon(v.Points);
}
