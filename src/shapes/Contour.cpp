/*
 * Draws an outline as a stack of strokes over the same segments, one pass for each colour, from
 * the widest pen to the thinnest, so that the earlier colours show as bands beside the later ones.
 * In a pass LineOf cuts a segment to the area, the ends may be jittered, and the line is drawn in
 * its pattern. With curves on, the pass also collects the line ends, and JoinEnds links them once
 * its lines are done. The painter's state is saved before the passes and restored after them.
 */
#include "shapes/Contour.h"

#include "shapes/PatternLine.h"
#include "shapes/ShapeGeometry.h"
#include "shapes/StrokePainter.h"
#include "toolkit/NumberText.h"
#include "toolkit/TRandom.h"

#include <QPainter>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// An end of a drawn line and the control point its joining curve leaves by.
struct TLineEnd {
    // Index into the segment list; JoinEnds compares it so that the two ends of one line are not
    // joined to each other.
    int Segment;
    QPoint Point;
    QPoint Control;
};

// The line of a segment within the area, cut short by the gap; false when
// it is not drawn.
bool LineOf(const TRect& s, const TContourStyle& style, QPoint& start, QPoint& end)
{
    // A segment of a single point passes as horizontal.
    const bool horizontal = s.Top == s.Bottom;
    const int at = horizontal ? s.Top : s.Left;
    const int low = horizontal ? s.Left : s.Top;
    const int high = horizontal ? s.Right : s.Bottom;
    const int areaLow = horizontal ? style.X : style.Y;
    const int areaHigh = horizontal ? style.X + style.W : style.Y + style.H;
    const int acrossLow = horizontal ? style.Y : style.X;
    const int acrossHigh = horizontal ? style.Y + style.H : style.X + style.W;
    if (at < acrossLow || at > acrossHigh)
        return false;
    const int k = style.Limit ? std::min(style.Gap, (high - low) / 2) : style.Gap;
    int a = low + k;
    int b = high - k;
    // An area edge cuts the line only where it falls strictly between a and b, so ends that have
    // crossed are left as they are.
    if (a < areaLow && areaLow < b)
        a = areaLow;
    if (a < areaHigh && areaHigh < b)
        b = areaHigh;
    // Taking the larger and the smaller of the two keeps this test right when a lies beyond b.
    if (std::max(a, b) < areaLow || std::min(a, b) > areaHigh)
        return false;
    start = horizontal ? QPoint(a, at) : QPoint(at, a);
    end = horizontal ? QPoint(b, at) : QPoint(at, b);
    return true;
}

// Joins every end to the ends of other lines nearest to it, in groups of
// equal distance (within a pixel), the nearest group first; a pair of ends
// is joined once whichever of them comes first.
void JoinEnds(TStrokePainter& stroke, const std::vector<TLineEnd>& ends, int curves)
{
    std::set<std::pair<size_t, size_t>> joined;
    std::vector<bool> grouped(ends.size());
    for (size_t e = 0; e < ends.size(); ++e) {
        std::fill(grouped.begin(), grouped.end(), false);
        // Counts groups, not ends: a round may add several curves, and the next round looks only
        // at ends not yet grouped.
        for (int k = 0; k < curves; ++k) {
            std::vector<size_t> group;
            qint64 best = 0;
            for (size_t f = 0; f < ends.size(); ++f) {
                if (ends[f].Segment == ends[e].Segment || grouped[f])
                    continue;
                const qint64 d = RoundHalfEven(PointDistance(ends[e].Point, ends[f].Point, 0));
                // Distances 12, 10, 11 in this order: 12 opens a group, 10 is below 11 and
                // replaces it, 11 is within a pixel of 10 and joins it.
                if (group.empty() || d < best - 1) {
                    group.assign(1, f);
                    best = d;
                } else if (d <= best + 1) {
                    group.push_back(f);
                    best = std::min(best, d);
                }
            }
            if (group.empty())
                break;
            for (const size_t f : group) {
                grouped[f] = true;
                // A pair joined from its other end is not drawn again, but it still counts towards
                // this end's groups.
                if (!joined.insert({std::min(e, f), std::max(e, f)}).second)
                    continue;
                stroke.Bezier({ends[e].Point, ends[e].Control, ends[f].Control, ends[f].Point});
            }
        }
    }
}

} // namespace

QStringList ContourColours(const QString& text)
{
    QStringList pieces;
    // A last piece may be shorter: 10 characters give pieces of 7 and 3. An empty text gives no
    // pieces, and DrawContour then draws nothing.
    for (qsizetype i = 0; i < text.size(); i += 7)
        pieces.append(text.mid(i, 7));
    return pieces;
}

void DrawContour(QPainter& painter, const std::vector<TRect>& segments, const TContourStyle& style,
                 const std::function<TColor(const QString&)>& parseColor, TRandom& random)
{
    const QStringList colours = ContourColours(style.Colours);
    const int n = int(colours.size());
    if (n == 0 || segments.empty())
        return;
    const int step = style.Thickness != 0 ? RoundHalfEvenInt(double(style.Thickness) / n) : 2;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < n; ++i) {
        const TColor colour = parseColor(colours[n - 1 - i]);
        // A line wider than the card's width and height together covers it.
        const qint64 widest = 2 * (qint64(painter.device()->width()) + painter.device()->height());
        // Three colours and a thickness of 9 give a step of 3 and widths 8, 5 and 2. A step
        // rounded down to 0 would give -1; it is raised to 0, which Qt draws as a one-pixel line.
        const qint64 width = std::clamp<qint64>(qint64(step) * (n - i) - 1, 0, widest);
        QPen pen(ToQColor(colour), int(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        TStrokePainter stroke(painter);
        // With Inverted the unit grows from pass to pass, that is from the widest line to the
        // thinnest: a distance of 4 gives 3, 7, 11.
        const int unit = style.Inverted ? (style.Distance != 0 ? style.Distance * (i + 1) - 1 : step * (i + 1) - 1)
                                        : (style.Distance != 0 ? style.Distance : step);
        std::vector<TLineEnd> ends;
        for (size_t k = 0; k < segments.size(); ++k) {
            const TRect& s = segments[k];
            QPoint start;
            QPoint end;
            if (!LineOf(s, style, start, end))
                continue;
            // The ends are moved afresh for every colour, and before they are recorded below, so
            // that curves start where the lines really stop.
            if (style.Random > 0) {
                const auto jitter = [&]() { return random.Below(style.Random) - style.Random / 2; };
                start.rx() += jitter();
                start.ry() += jitter();
                end.rx() += jitter();
                end.ry() += jitter();
            }
            DrawPatternLine(stroke, start, end, unit, style.Pattern);
            if (!style.Curve)
                continue;
            // The control point lies beyond the end in the line's own direction, so the curve
            // leaves the line without a kink.
            if (s.Top == s.Bottom) {
                ends.push_back({int(k), start, QPoint(start.x() - style.Gap, start.y())});
                ends.push_back({int(k), end, QPoint(end.x() + style.Gap, end.y())});
            } else {
                ends.push_back({int(k), start, QPoint(start.x(), start.y() - style.Gap)});
                ends.push_back({int(k), end, QPoint(end.x(), end.y() + style.Gap)});
            }
        }
        // With no gap the control points would fall on the ends themselves, so no curves are
        // drawn. The clamp turns a negative count into none.
        if (style.Curve && style.Gap != 0)
            JoinEnds(stroke, ends, std::clamp(style.Curves, 0, int(ends.size())));
    }
    painter.restore();
}
