#include "frames/FrameOrderings.h"

#include "toolkit/TextOps.h"

#include <array>
#include <functional>
#include <vector>

namespace {

struct Corner {
    double x = 0;
    double y = 0;
};

// The position (in the remaining list) of the frame a round takes.
using Pick = std::function<size_t(const std::vector<Corner>& remaining)>;

// Takes one frame per round until none is left.
void OrderBy(QStringList& frames, const Pick& pick)
{
    std::vector<Corner> remaining;
    std::vector<QString> texts;
    remaining.reserve(size_t(frames.size()));
    texts.reserve(size_t(frames.size()));
    for (const QString& text : frames) {
        const std::array<double, 4> rect = ParseFloatRect(text);
        remaining.push_back({rect[0], rect[1]});
        texts.push_back(text);
    }
    QStringList ordered;
    ordered.reserve(frames.size());
    while (!remaining.empty()) {
        const size_t k = pick(remaining);
        ordered.append(texts[k]);
        remaining.erase(remaining.begin() + qsizetype(k));
        texts.erase(texts.begin() + qsizetype(k));
    }
    frames = ordered;
}

// The candidate of a scan: the first frame, replaced by every later frame
// that is better than it.
template <class Better>
size_t Best(const std::vector<Corner>& frames, Better better)
{
    size_t best = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        if (better(frames[i], frames[best]))
            best = i;
    return best;
}

// The rules by which a frame replaces the candidate.
bool FurtherRightInRow(const Corner& f, const Corner& c)
{
    return f.y <= c.y && f.x > c.x;
}
bool FurtherLeftInRow(const Corner& f, const Corner& c)
{
    return f.y <= c.y && f.x < c.x;
}
bool ColumnTop(const Corner& f, const Corner& c)
{
    return f.x < c.x || (f.x == c.x && f.y < c.y);
}
bool ColumnBottom(const Corner& f, const Corner& c)
{
    return f.x < c.x || (f.x == c.x && f.y > c.y);
}
bool LowerInColumn(const Corner& f, const Corner& c)
{
    return f.x <= c.x && f.y > c.y;
}

// The extremes of the spirals: a strict comparison on the first key, then
// on the second. A sign of +1 prefers the smaller value, -1 the larger.
struct Extreme {
    bool yFirst;
    int firstSign;
    int secondSign;
};
bool Beats(const Extreme& e, const Corner& f, const Corner& c)
{
    const double f1 = e.yFirst ? f.y : f.x, c1 = e.yFirst ? c.y : c.x;
    const double f2 = e.yFirst ? f.x : f.y, c2 = e.yFirst ? c.x : c.y;
    if (f1 != c1)
        return e.firstSign > 0 ? f1 < c1 : f1 > c1;
    return e.secondSign > 0 ? f2 < c2 : f2 > c2;
}
constexpr Extreme kTopLeft{true, +1, +1};
constexpr Extreme kTopRight{true, +1, -1};
constexpr Extreme kRightTop{false, -1, +1};
constexpr Extreme kRightBottom{false, -1, -1};
constexpr Extreme kBottomLeft{true, -1, +1};
constexpr Extreme kBottomRight{true, -1, -1};
constexpr Extreme kLeftTop{false, +1, +1};
constexpr Extreme kLeftBottom{false, +1, -1};

// Back and forth between two candidates: the first while going forth, the
// second while coming back; the way turns after a round in which both
// were the same frame.
template <class First, class Second>
void OrderBackAndForth(QStringList& frames, First first, Second second)
{
    bool forth = true;
    OrderBy(frames, [&](const std::vector<Corner>& remaining) {
        const size_t a = Best(remaining, first);
        const size_t b = Best(remaining, second);
        const size_t taken = forth ? a : b;
        if (a == b)
            forth = !forth;
        return taken;
    });
}

// A spiral: four sides, each taking one extreme until it meets the extreme
// at the side's other end, then going on with the next side.
struct Side {
    Extreme take;
    Extreme end;
};
void OrderSpiral(QStringList& frames, const Side (&sides)[4])
{
    int side = 0;
    OrderBy(frames, [&](const std::vector<Corner>& remaining) {
        const Side& s = sides[side];
        const size_t taken = Best(remaining, [&](const Corner& f, const Corner& c) { return Beats(s.take, f, c); });
        const size_t end = Best(remaining, [&](const Corner& f, const Corner& c) { return Beats(s.end, f, c); });
        if (taken == end)
            side = (side + 1) % 4;
        return taken;
    });
}

} // namespace

void OrderRowsReversed(QStringList& frames)
{
    OrderBy(frames, [](const std::vector<Corner>& remaining) { return Best(remaining, FurtherRightInRow); });
}

void OrderRowsBidirectional(QStringList& frames)
{
    OrderBackAndForth(frames, FurtherLeftInRow, FurtherRightInRow);
}

void OrderColumns(QStringList& frames)
{
    OrderBy(frames, [](const std::vector<Corner>& remaining) { return Best(remaining, ColumnTop); });
}

void OrderColumnsBidirectional(QStringList& frames)
{
    OrderBackAndForth(frames, ColumnTop, ColumnBottom);
}

void OrderColumnsReversed(QStringList& frames)
{
    OrderBy(frames, [](const std::vector<Corner>& remaining) { return Best(remaining, LowerInColumn); });
}

void OrderSpiralClockwise(QStringList& frames)
{
    static const Side sides[4] = {{kTopLeft, kTopRight},
                                  {kRightTop, kRightBottom},
                                  {kBottomRight, kBottomLeft},
                                  {kLeftBottom, kLeftTop}};
    OrderSpiral(frames, sides);
}

void OrderSpiralCounterClockwise(QStringList& frames)
{
    static const Side sides[4] = {{kLeftTop, kLeftBottom},
                                  {kBottomLeft, kBottomRight},
                                  {kRightBottom, kRightTop},
                                  {kTopRight, kTopLeft}};
    OrderSpiral(frames, sides);
}

void OrderByPrefixes(QStringList& frames, const QString& prefixes)
{
    const bool columns = prefixes.contains(QLatin1Char('%'));
    const bool spiral = prefixes.contains(QLatin1Char('#'));
    const bool backAndForth = prefixes.contains(QLatin1Char('$'));
    const bool reversed = prefixes.contains(QChar(0x00A3));
    if (columns) {
        if (spiral)
            OrderSpiralCounterClockwise(frames);
        else if (backAndForth)
            OrderColumnsBidirectional(frames);
        else if (reversed)
            OrderColumnsReversed(frames);
        else
            OrderColumns(frames);
        return;
    }
    if (spiral || backAndForth) {
        if (spiral)
            OrderSpiralClockwise(frames);
        else
            OrderRowsBidirectional(frames);
        if (reversed)
            OrderRowsReversed(frames);
        return;
    }
    if (reversed)
        OrderRowsReversed(frames);
}
