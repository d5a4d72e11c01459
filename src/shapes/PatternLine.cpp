/*
 * Cuts polylines into the drawn pieces of a letter pattern and strokes them. PatternElements turns
 * the letters into signed lengths, WalkPattern lays these end to end along the points and hands
 * each drawn piece to a callback, and the drawing functions pass a callback that strokes a
 * segment. One pattern runs on across the vertices of a polyline, while the parts of a split line
 * each start it afresh.
 */
#include "shapes/PatternLine.h"

#include "shapes/StrokePainter.h"
#include "toolkit/NumberText.h"

#include <cmath>

namespace {

bool IsPatternLetter(QChar c)
{
    return c == QLatin1Char('O') || c == QLatin1Char('D') || c == QLatin1Char('S');
}

} // namespace

std::vector<double> PatternElements(const QString& pattern, int scale)
{
    // Zero and negative scales count as 1, which selects the fixed short lengths.
    scale = std::max(scale, 1);
    QString letters;
    for (QChar c : pattern)
        if (IsPatternLetter(c))
            letters += c;
    // Dots alone would never advance: each gets a space after it. Blanks
    // between them do not change that.
    if (!letters.isEmpty() && !letters.contains(QLatin1Char('D')) && !letters.contains(QLatin1Char('S')))
        letters.replace(QLatin1String("O"), QLatin1String("OS"));
    std::vector<double> elements;
    elements.reserve(size_t(letters.size()));
    for (QChar c : letters) {
        // The division is in whole numbers: scale 250 gives a dot of 2, and scales 2 to 99 give 0,
        // a piece whose start and end coincide.
        if (c == QLatin1Char('O'))
            elements.push_back(scale == 1 ? 1.0 : double(scale / 100));
        else if (c == QLatin1Char('D'))
            elements.push_back(scale == 1 ? 2.0 : 1.5 * scale);
        else
            elements.push_back(scale == 1 ? -2.0 : -1.5 * scale);
    }
    return elements;
}

void WalkPattern(const QPolygon& points, int scale, const QString& pattern,
                 const std::function<void(QPoint, QPoint)>& piece)
{
    const int n = int(points.size());
    const std::vector<double> elements = PatternElements(pattern, scale);
    double period = 0;
    for (double e : elements)
        period += std::abs(e);
    // Leaving here also guarantees that elements[0] exists when the walk starts.
    if (elements.empty() || period == 0) {
        for (int i = 0; i + 1 < n; ++i)
            piece(points[i], points[i + 1]);
        return;
    }

    // A bound on the steps: every element end advances the walk by about its
    // length, so the total length over the shortest element, plus one step
    // per vertex and per element, is never reached by a sound walk.
    double total = 0;
    for (int i = 0; i + 1 < n; ++i)
        total += std::hypot(points[i + 1].x() - points[i].x(), points[i + 1].y() - points[i].y());
    // Starting from the period and skipping zero elements keeps zero-length dots from making the
    // bound infinite.
    double shortest = period;
    for (double e : elements)
        if (e != 0)
            shortest = std::min(shortest, std::abs(e));
    const double bound = 4 * (total / std::max(shortest, 0.5) + n + double(elements.size())) + 16;

    QPoint c = n > 0 ? points[0] : QPoint();
    int i = 0;
    size_t j = 0;
    // Length covered since the current element began; it carries over a vertex and returns to 0
    // only when the element ends.
    double run = 0;
    bool gap = elements[0] < 0;
    for (double steps = 0; i < n - 1 && steps < bound; ++steps) {
        const QPoint next = points[i + 1];
        const double dx = next.x() - c.x();
        const double dy = next.y() - c.y();
        const double length = std::sqrt(dx * dx + dy * dy);
        run += length;
        const double e = std::abs(elements[j]);
        // The element reaches beyond this vertex, so the walk moves to the vertex and keeps the
        // same element.
        if (e > run) {
            // A stretch of no length left before a vertex draws nothing.
            if (!gap && c != next)
                piece(c, next);
            c = next;
            ++i;
            continue;
        }
        // Distance from c to the element's end. With an element of 15 and 10 left before a vertex,
        // a following segment of 20 makes run 30, so the end lies 20 - (30 - 15) = 5 into it.
        const double o = length - (run - e);
        double x = c.x();
        double y = c.y();
        if (dx != 0) {
            // The slope splits o into x and y: for dx 30, dy 40 and o 10, u is 6 and y moves by 8.
            // A vertical stretch has no slope and is handled apart.
            const double k = dy / dx;
            const double u = std::sqrt(o * o / (k * k + 1));
            x = dx >= 0 ? c.x() + u : c.x() - u;
            y = (x - c.x()) * k + c.y();
        } else {
            y = dy > 0 ? c.y() + o : c.y() - o;
        }
        const QPoint end(RoundHalfEvenInt(x), RoundHalfEvenInt(y));
        if (!gap)
            piece(c, end);
        c = end;
        j = (j + 1) % elements.size();
        run = 0;
        gap = elements[j] < 0;
    }
}

void DrawPatternPolyline(TStrokePainter& stroke, const QPolygon& points, int scale, const QString& pattern)
{
    if (pattern.isEmpty()) {
        stroke.Polyline(points);
        return;
    }
    WalkPattern(points, scale, pattern, [&stroke](QPoint a, QPoint b) { stroke.Segment(a, b); });
}

void DrawPatternLine(TStrokePainter& stroke, QPoint a, QPoint b, int scale, const QString& pattern)
{
    DrawPatternPolyline(stroke, QPolygon({a, b}), scale, pattern);
}

void DrawSplitLine(TStrokePainter& stroke, QPoint a, QPoint b, int scale, const QString& pattern, int parts,
                   bool odd, bool even)
{
    if (odd && even) {
        DrawPatternLine(stroke, a, b, scale, pattern);
        return;
    }
    // Neighbouring parts share a cut computed by the same formula, so they meet exactly. From 0 to
    // 100 in 4 parts the cuts are 25, 50 and 75, and the even parts are 0 to 25 and 50 to 75.
    const auto at = [&](int m) {
        return QPoint(RoundHalfEvenInt(a.x() + double(b.x() - a.x()) * m / parts),
                      RoundHalfEvenInt(a.y() + double(b.y() - a.y()) * m / parts));
    };
    for (int m = 0; m < parts; ++m)
        if ((m % 2 == 1 && odd) || (m % 2 == 0 && even))
            DrawPatternLine(stroke, at(m), at(m + 1), scale, pattern);
}
