/*
 * Tests rectangles and hexagons against points, draws random orders, and examines character grids
 * held as one flat string, row by row. The functions share no state; a random generator is passed
 * in by the caller. IsKnownVariant fits the pattern to the grid size, builds its turned and
 * mirrored forms through remap, drops repeats and looks the rest up in the list. Only when none is
 * found does it try shifted copies of those same forms.
 */
#include "toolkit/GridPatterns.h"

#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include "toolkit/TRandom.h"

#include <cmath>
#include <functional>
#include <set>

namespace {

const QChar kEmpty(QLatin1Char('0'));

// A new pattern whose cell (x, y) is taken from the source cell at from(x, y).
QString remap(const QString& p, int w, int h, const std::function<int(int, int)>& from)
{
    // The from callback returns a flat index into p, not a coordinate pair, and p must hold at
    // least w * h characters.
    QString out(p.size(), QLatin1Char(' '));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[x + y * w] = p[from(x, y)];
    return out;
}

// The pattern with each row (column) shifted by d to the right (downwards),
// wrapping; empty when a non-empty cell would leave its row (column).
QString shifted(const QString& p, int w, int h, int d, bool horizontal)
{
    // Checking all cells before moving any means the wrap below carries only empty cells. With w =
    // 3 and d = 1, "010" becomes "001", while "001" itself gives the empty string.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (p[x + y * w] != kEmpty && (horizontal ? x + d >= w : y + d >= h))
                return QString();
    // Adding w or h keeps the left side of % from going negative, which needs d to be no larger
    // than that side.
    return remap(p, w, h, [&](int x, int y) {
        return horizontal ? (x - d + w) % w + y * w : x + ((y - d + h) % h) * w;
    });
}

} // namespace

bool RectsIntersect(const TRect& a, const TRect& b)
{
    // The strict comparisons let shared edges count: a.Right = 10 and b.Left = 10 still intersect.
    return !(a.Right < b.Left || b.Right < a.Left || a.Bottom < b.Top || b.Bottom < a.Top);
}

bool PointInFrameRect(QPointF point, const QString& rectText)
{
    const auto [x, y, w, h] = ParseFloatRect(rectText);
    return x <= point.x() && point.x() <= x + w && y <= point.y() && point.y() <= y + h;
}

THexCube PixelToHex(QPointF point, bool pointy, double size)
{
    // The size is a divisor below, so zero, infinite and NaN sizes yield the origin hexagon
    // instead.
    if (size == 0 || !std::isfinite(size))
        return THexCube{};
    const double root3 = std::sqrt(3.0);
    const double X = point.x(), Y = point.y();
    const double q = pointy ? (root3 * X - Y) / (3 * size) : 2 * X / (3 * size);
    const double r = pointy ? 2 * Y / (3 * size) : (root3 * Y - X) / (3 * size);
    const double s = -q - r;
    // Cube coordinates must add up to 0, but rounding each alone can break that. The coordinate
    // with the largest rounding error is therefore recomputed from the other two: q = 0.45, s =
    // -0.75, r = 0.3 round to 0, -1, 0, and Q becomes 1.
    THexCube cube{RoundHalfEvenInt(q), RoundHalfEvenInt(s), RoundHalfEvenInt(r)};
    const double dq = std::fabs(cube.Q - q);
    const double ds = std::fabs(cube.S - s);
    const double dr = std::fabs(cube.R - r);
    if (dq > ds && dq > dr)
        cube.Q = -cube.S - cube.R;
    else if (ds > dr)
        cube.S = -cube.Q - cube.R;
    else
        cube.R = -cube.Q - cube.S;
    return cube;
}

std::vector<int> RandomPermutation(int n, TRandom& rng)
{
    std::vector<int> pool;
    for (int i = 0; i < n; ++i)
        pool.push_back(i);
    std::vector<int> out;
    out.reserve(pool.size());
    // Drawn numbers leave the pool, so none repeats. Erasing keeps the others in order: for n = 3,
    // draws of 1, 1, 0 give 1, 2, 0.
    while (!pool.empty()) {
        const int k = rng.Below(int(pool.size()));
        out.push_back(pool[size_t(k)]);
        pool.erase(pool.begin() + k);
    }
    return out;
}

int LargestRegion(const QString& grid, int width, int height, QChar ch)
{
    if (width <= 0 || height <= 0)
        return 0;
    // The product is formed in 64 bits so that it cannot overflow, and a grid text shorter than
    // width * height limits the search to the cells it has.
    const int cells = int(std::min<qint64>(qint64(width) * height, grid.size()));
    std::vector<char> seen(size_t(cells), 0);
    std::vector<int> stack;
    int best = 0;
    for (int start = 0; start < cells; ++start) {
        if (seen[size_t(start)] || grid[start] != ch)
            continue;
        int size = 0;
        // Cells are marked when pushed, not when popped, so a cell reached from two neighbours is
        // stacked and counted once.
        seen[size_t(start)] = 1;
        stack.push_back(start);
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            ++size;
            const int x = c % width;
            const int y = c / width;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            // Bounds are tested on x and y, not on the index: with width 3, cell 2 has no right
            // neighbour although index 3 exists.
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= width || n[1] < 0 || n[1] >= height)
                    continue;
                const int k = n[0] + n[1] * width;
                if (k < cells && !seen[size_t(k)] && grid[k] == ch) {
                    seen[size_t(k)] = 1;
                    stack.push_back(k);
                }
            }
        }
        best = std::max(best, size);
    }
    return best;
}

bool IsKnownVariant(const TStringListD& list, const QString& pattern, int width, int height,
                    bool rotations, bool vMirror, bool hMirror, bool diagonals, bool hShifts,
                    bool vShifts)
{
    if (width <= 0 || height <= 0)
        return list.IndexOf(pattern) >= 0;
    const int w = width, h = height;
    QString p = pattern;
    // Makes the length exactly w * h, which remap relies on; the filling blanks are not "0", so
    // shifted treats them as occupied.
    if (p.size() != qsizetype(w) * h)
        p = p.leftJustified(qsizetype(w) * h, QLatin1Char(' '), true);
    const bool square = w == h;

    std::vector<QString> variants;
    std::set<QString> known;
    auto addOne = [&](const QString& v) {
        if (known.insert(v).second)
            variants.push_back(v);
    };
    // Mirrored forms pass through here too, so each is also rotated when rotations are allowed.
    auto add = [&](const QString& v) {
        addOne(v);
        if (!rotations)
            return;
        addOne(remap(v, w, h, [&](int x, int y) { return (w - 1 - x) + (h - 1 - y) * w; }));
        // Quarter turns swap width and height, so they fit only a square. For 2 x 2, "1234"
        // becomes "3142" and "2413".
        if (square) {
            addOne(remap(v, w, h, [&](int x, int y) { return y + (w - 1 - x) * w; }));
            addOne(remap(v, w, h, [&](int x, int y) { return (w - 1 - y) + x * w; }));
        }
    };
    add(p);
    if (vMirror)
        add(remap(p, w, h, [&](int x, int y) { return x + (h - 1 - y) * w; }));
    if (hMirror)
        add(remap(p, w, h, [&](int x, int y) { return (w - 1 - x) + y * w; }));
    if (diagonals && square) {
        add(remap(p, w, h, [&](int x, int y) { return y + x * w; }));
        add(remap(p, w, h, [&](int x, int y) { return (w - 1 - y) + (w - 1 - x) * w; }));
    }

    for (const QString& v : variants)
        if (list.IndexOf(v) >= 0)
            return true;
    // Shifts start from the unshifted variants, so a horizontal and a vertical shift are not
    // combined.
    auto shiftFound = [&](bool horizontal) {
        const int limit = horizontal ? w : h;
        for (const QString& v : variants)
            for (int d = 1; d < limit; ++d) {
                const QString s = shifted(v, w, h, d, horizontal);
                if (!s.isEmpty() && list.IndexOf(s) >= 0)
                    return true;
            }
        return false;
    };
    return (hShifts && shiftFound(true)) || (vShifts && shiftFound(false));
}
