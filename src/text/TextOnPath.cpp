#include "text/TextOnPath.h"

#include "text/TextBlock.h"

#include "toolkit/NumberText.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {


// The flattened path; empty when the points make no chain of curves.
std::vector<QPoint> FlattenChain(const std::vector<QPoint>& points)
{
    std::vector<QPoint> vertices;
    if (points.empty() || (points.size() - 1) % 3 != 0)
        return vertices;
    QPainterPath path(points.front());
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    const QList<QPolygonF> polygons = path.toSubpathPolygons();
    if (polygons.isEmpty())
        return vertices;
    vertices.reserve(size_t(polygons.front().size()));
    for (const QPointF& p : polygons.front())
        vertices.emplace_back(RoundHalfEvenInt(p.x()), RoundHalfEvenInt(p.y()));
    return vertices;
}

// What every placement mode starts from: the flattened path with its
// running lengths, the characters and their widths, the spacing.
struct TPathRun {
    std::vector<QPoint> V;
    std::vector<double> Cum;
    double Length = 0;
    std::vector<char32_t> Codes;
    std::vector<int> Widths;
    int Total = 0;
    double Spacing = 0;   // used between the characters
    double Justified = 0; // the spacing that spreads the text over the path
    int Across = 0;       // the characters' tops above the path
};

bool StartRun(const TTextMetrics& metrics, const std::vector<QPoint>& path, const QString& text, bool closed,
              bool justify, double spacing, TPathRun& run)
{
    if (text.isEmpty())
        return false;
    run.V = FlattenChain(path);
    // A single vertex is no path to follow.
    if (run.V.size() < 2)
        return false;
    run.Cum.assign(run.V.size(), 0.0);
    for (size_t i = 1; i < run.V.size(); ++i)
        run.Cum[i] = run.Cum[i - 1] + PathDistance(run.V[i], run.V[i - 1]);
    run.Length = run.Cum.back();
    const int blank = metrics.CharWidth(U' ');
    for (const char32_t code : text.toUcs4()) {
        run.Codes.push_back(code);
        run.Widths.push_back(code < 32 ? blank : metrics.CharWidth(code));
        run.Total += run.Widths.back();
    }
    const int n = int(run.Codes.size());
    if (n == 1)
        run.Justified = 0;
    else
        run.Justified = closed ? (run.Length - run.Total) / n : (run.Length - run.Total) / (n - 1);
    run.Spacing = justify ? run.Justified : spacing;
    run.Across = -int(std::trunc(2.0 / 3.0 * metrics.Height()));
    return true;
}

double RunResult(bool wide, const TPathRun& run)
{
    return wide ? run.Spacing : run.Justified;
}

// The fractions of the spacing carried from character to character.
int SpacingStep(int j, double w)
{
    const double jw = j * w;
    return int(std::trunc(jw - std::trunc(jw) + w));
}

size_t AdvanceVertex(const TPathRun& run, size_t k, double pos)
{
    while (k < run.V.size() - 1 && pos > run.Cum[k])
        ++k;
    return k;
}

QPoint PointAt(const TPathRun& run, size_t k, double pos)
{
    const double piece = run.Cum[k] - run.Cum[k - 1];
    const double f = piece == 0 ? pos - run.Cum[k - 1] : (pos - run.Cum[k - 1]) / piece;
    return PathLerp(run.V[k - 1], run.V[k], f);
}

std::vector<TPathChar> FromStart(const TTextMetrics& metrics, const std::vector<QPoint>& path,
                                 const QString& text, double letterAngle, bool closed, bool justify, double spacing,
                                 bool wide, double* result)
{
    TPathRun run;
    std::vector<TPathChar> chars;
    if (!StartRun(metrics, path, text, closed, justify, spacing, run))
        return chars;
    chars.reserve(run.Codes.size());
    int pos = 0;
    size_t k = 1;
    for (size_t i = 0; i < run.Codes.size(); ++i) {
        const int h = RoundHalfEvenInt(run.Widths[i] / 2.0);
        pos += h;
        k = AdvanceVertex(run, k, pos);
        const QPoint point = pos == run.Cum[k] ? run.V[k] : PointAt(run, k, pos);
        const double angle = PathAngle(run.V[k - 1], run.V[k]) + letterAngle * std::numbers::pi / 180;
        chars.push_back({run.Codes[i], point, angle, -h, run.Across, h});
        pos += h + SpacingStep(int(i) + 1, run.Spacing);
    }
    if (result)
        *result = RunResult(wide, run);
    return chars;
}

std::vector<TPathChar> Centred(const TTextMetrics& metrics, const std::vector<QPoint>& path, const QString& text,
                               double letterAngle, bool closed, bool justify, double spacing, bool wide,
                               double* result)
{
    TPathRun run;
    std::vector<TPathChar> chars;
    if (!StartRun(metrics, path, text, closed, justify, spacing, run))
        return chars;
    chars.reserve(run.Codes.size());
    const int n = int(run.Codes.size());
    double pos = (run.Length - ((n - 1) * run.Spacing + run.Total)) / 2;
    size_t k = 1;
    for (size_t i = 0; i < run.Codes.size(); ++i) {
        const double h = wide ? double(RoundHalfEven(run.Widths[i] / 2.0)) : run.Widths[i] / 2.0;
        pos += h;
        k = AdvanceVertex(run, k, pos);
        const double angle = PathAngle(run.V[k - 1], run.V[k]) + letterAngle * std::numbers::pi / 180;
        chars.push_back({run.Codes[i], PointAt(run, k, pos), angle, RoundHalfEvenInt(-h), run.Across,
                         RoundHalfEvenInt(h)});
        pos += h + SpacingStep(int(i) + 1, run.Spacing);
    }
    if (result)
        *result = RunResult(wide, run);
    return chars;
}

std::vector<TPathChar> Reversed(const TTextMetrics& metrics, const std::vector<QPoint>& path, const QString& text,
                                double letterAngle, bool closed, bool justify, double spacing, bool wide,
                                double* result)
{
    const std::vector<QPoint> reversedPath(path.rbegin(), path.rend());
    QList<uint> codes = text.toUcs4();
    std::reverse(codes.begin(), codes.end());
    const QString reversedText
        = QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
    return FromStart(metrics, reversedPath, reversedText, letterAngle + 180, closed, justify, spacing, wide, result);
}

double DrawPlaced(const TPathPen& pen, const std::vector<TPathChar>& chars, double outline, double result)
{
    for (const TPathChar& c : chars)
        DrawRotatedChar(pen, c.At, c.Code, c.Theta, outline, c.Along, c.Across, c.Half);
    return result;
}

} // namespace

TPathMeasure MeasureTextOnPath(const TTextMetrics& metrics, const std::vector<QPoint>& path, const QString& text,
                               bool closed, bool justify, double spacing, bool wide)
{
    TPathRun run;
    if (!StartRun(metrics, path, text, closed, justify, spacing, run))
        return {};
    return {RunResult(wide, run), run.Length, run.Total};
}

double PathDistance(QPoint p, QPoint q)
{
    const double dx = double(p.x()) - q.x();
    const double dy = double(p.y()) - q.y();
    return std::sqrt(dx * dx + dy * dy);
}

QPoint PolarOffset(QPoint p, int r, double theta)
{
    return {p.x() + RoundHalfEvenInt(std::cos(theta) * r), p.y() - RoundHalfEvenInt(r * std::sin(theta))};
}

QPoint PathLerp(QPoint p, QPoint q, double f)
{
    const int x = p.x() == q.x() ? q.x() : p.x() + RoundHalfEvenInt((q.x() - p.x()) * f);
    const int y = p.y() == q.y() ? q.y() : p.y() + RoundHalfEvenInt((q.y() - p.y()) * f);
    return {x, y};
}

double PathAngle(QPoint p, QPoint q)
{
    if (p.x() == q.x())
        return q.y() - p.y() <= 0 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
    double angle = std::atan2(-double(q.y() - p.y()), double(q.x() - p.x()));
    if (angle < 0)
        angle += 2 * std::numbers::pi;
    return angle;
}

std::vector<QPoint> EllipsePathPoints(const TRect& rect, bool clockwise, int arc, int inset)
{
    if (arc < kArcWhole || arc > kArcQuarter)
        return {};
    inset = std::clamp(inset, 0, 99);
    const int u = RoundHalfEvenInt(inset * double(rect.Right - rect.Left) / 200);
    const int v = RoundHalfEvenInt(inset * double(rect.Bottom - rect.Top) / 200);
    const int l = rect.Left + u, r = rect.Right - u, t = rect.Top + v, b = rect.Bottom - v;
    const int a = r - l, h = b - t;
    const double kappa = 4 * (std::sqrt(2.0) - 1) / 3;
    const int q = RoundHalfEvenInt(kappa * h / 2);
    const int c = RoundHalfEvenInt(kappa * a / 2);
    const int cx = l + RoundHalfEvenInt(a / 2.0);
    const int cy = t + RoundHalfEvenInt(h / 2.0);
    static constexpr size_t kCount[] = {13, 10, 7, 4}; // by arc
    if (clockwise) {
        std::vector<QPoint> full = {{cx, t}, {cx + c, t}, {r, cy - q}, {r, cy},     {r, cy + q},
                                    {cx + c, b}, {cx, b}, {cx - c, b}, {l, cy + q}, {l, cy},
                                    {l, cy - q}, {cx - c, t}, {cx, t}};
        full.resize(kCount[arc]);
        return full;
    }
    if (arc == kArcHalf)
        return {{cx, b}, {cx + c, b}, {r, cy + q}, {r, cy}, {r, cy - q}, {cx + c, t}, {cx, t}};
    if (arc == kArcQuarter)
        return {{r, cy}, {r, cy - q}, {cx + c, t}, {cx, t}};
    std::vector<QPoint> full = {{cx, t}, {cx - c, t}, {l, cy - q}, {l, cy},     {l, cy + q},
                                {cx - c, b}, {cx, b}, {cx + c, b}, {r, cy + q}, {r, cy},
                                {r, cy - q}, {cx + c, t}, {cx, t}};
    full.resize(kCount[arc]);
    return full;
}

double DrawTextOnEllipse(const TPathPen& pen, const QString& text, const TRect& rect, bool clockwise, bool justify,
                         int arc, int inset, double outline, double letterAngle, double spacing, int mode)
{
    const std::vector<QPoint> path = EllipsePathPoints(rect, clockwise, arc, inset);
    if (path.empty())
        return 0;
    const bool closed = arc == kArcWhole || arc == kArcThreeQuarters;
    return DrawTextOnPath(pen, path, text, letterAngle, closed, justify, spacing, outline, mode);
}

double DrawTextOnBezier(const TPathPen& pen, const QString& text, const std::array<QPoint, 4>& points, bool justify,
                        double outline, double letterAngle, double spacing, int mode)
{
    return DrawTextOnPath(pen, std::vector<QPoint>(points.begin(), points.end()), text, letterAngle, false, justify,
                          spacing, outline, mode);
}

std::vector<TPathChar> PlaceTextOnPath(const TTextMetrics& metrics, const std::vector<QPoint>& path,
                                       const QString& text, double letterAngle, bool closed, bool justify,
                                       double spacing, int mode, bool wide, double* result)
{
    if (result)
        *result = 0;
    if (mode == kPathCentred)
        return Centred(metrics, path, text, letterAngle, closed, justify, spacing, wide, result);
    if (mode == kPathReversed)
        return Reversed(metrics, path, text, letterAngle, closed, justify, spacing, wide, result);
    return FromStart(metrics, path, text, letterAngle, closed, justify, spacing, wide, result);
}

double DrawTextOnPath(const TPathPen& pen, const std::vector<QPoint>& path, const QString& text, double letterAngle,
                      bool closed, bool justify, double spacing, double outline, int mode)
{
    if (pen.Metrics == nullptr)
        return 0;
    double result = 0;
    const std::vector<TPathChar> chars
        = PlaceTextOnPath(*pen.Metrics, path, text, letterAngle, closed, justify, spacing, mode, pen.Wide, &result);
    return DrawPlaced(pen, chars, outline, result);
}

double TextOnPathStart(const TPathPen& pen, const std::vector<QPoint>& path, const QString& text, double letterAngle,
                       bool closed, bool justify, double spacing, double outline)
{
    return DrawTextOnPath(pen, path, text, letterAngle, closed, justify, spacing, outline, kPathFromStart);
}

double TextOnPathCentred(const TPathPen& pen, const std::vector<QPoint>& path, const QString& text,
                         double letterAngle, bool closed, bool justify, double spacing, double outline)
{
    return DrawTextOnPath(pen, path, text, letterAngle, closed, justify, spacing, outline, kPathCentred);
}

double TextOnPathReversed(const TPathPen& pen, const std::vector<QPoint>& path, const QString& text,
                          double letterAngle, bool closed, bool justify, double spacing, double outline)
{
    return DrawTextOnPath(pen, path, text, letterAngle, closed, justify, spacing, outline, kPathReversed);
}

void DrawRotatedChar(const TPathPen& pen, QPoint p, char32_t code, double theta, double outline, int along,
                     int across, int half)
{
    if (pen.Painter == nullptr || pen.Metrics == nullptr)
        return;
    // Escapement in tenths of a degree, nudged off the axes as the
    // character output always was.
    int e = RoundHalfEvenInt(theta * 180 / std::numbers::pi);
    if (e > 180)
        e -= 360;
    e *= 10;
    if (pen.Wide) {
        if (e == 0)
            e = 10;
    } else if (e == 0 || e == 1800 || e == 900 || e == -900) {
        e += e < 0 ? -1 : 1;
    }
    QPoint q = p;
    if (along < 0)
        q = PolarOffset(q, -along, theta + std::numbers::pi);
    else if (along > 0)
        q = PolarOffset(q, along, theta);
    if (across < 0)
        q = PolarOffset(q, -across, theta + std::numbers::pi / 2);
    else if (across > 0)
        q = PolarOffset(q, across, theta - std::numbers::pi / 2);
    const TTextMetrics& metrics = *pen.Metrics;
    const QString character = QString::fromUcs4(&code, 1);
    QPoint origin = q;
    if (pen.Wide) {
        // Drawn centred in the square of the half width about the point.
        const int left = q.x() - half;
        const int right = q.x() + half;
        origin = QPoint((left + right - metrics.Width(character)) / 2, q.y() - half);
    }
    QPainter& painter = *pen.Painter;
    painter.save();
    painter.translate(origin);
    painter.rotate(-e / 10.0);
    if (outline != 0) {
        QPainterPath path;
        path.addText(QPointF(0, metrics.Ascent()), metrics.Font(), character);
        painter.setPen(QPen(pen.Color, RoundHalfEvenInt(outline)));
        painter.setBrush(pen.Fill);
        painter.drawPath(path);
    } else {
        painter.setPen(pen.Color);
        PaintTextRun(painter, metrics, QPointF(0, metrics.Ascent()), character);
    }
    painter.restore();
}
