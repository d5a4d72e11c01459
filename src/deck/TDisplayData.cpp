/*
 * Turns a number of cards into a grid and its size in centimetres. Both public grid methods only
 * count cards for one shared routine, whose totals ResizeSize reads, so the grid comes first.
 */
#include "deck/TDisplayData.h"

#include "toolkit/CardRange.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <cmath>
#include <limits>

namespace {

int CeilDiv(int a, int b)
{
    // Rounds up: 10 cards in 4 columns give 13 / 4 = 3 rows.
    return int((qint64(a) + b - 1) / b); // callers pass a >= 1, b >= 1
}

} // namespace

void TDisplayData::ComputeGrid(bool factorize, double cellHeight, double cellWidth)
{
    // Cards from a large negative first number to a large last one must not
    // wrap around.
    const qint64 count = qint64(LastCard) - FirstCard + 1;
    // Cards 5 to 3 count as -1, raised to 0, which yields an empty grid.
    computeGrid(int(qBound(qint64(0), count, qint64(std::numeric_limits<int>::max()))), factorize, cellHeight,
                cellWidth);
}

void TDisplayData::ComputeGridFromRange(bool factorize, double cellHeight, double cellWidth)
{
    computeGrid(RangeCount(Range), factorize, cellHeight, cellWidth);
}

void TDisplayData::computeGrid(int count, bool factorize, double cellHeight, double cellWidth)
{
    if (count <= 0) {
        // Nothing to lay out: the entry draws nothing.
        GridColumns = 0;
        GridRows = 0;
    } else if (Columns > 0) {
        GridColumns = Columns;
        GridRows = Rows != 0 ? Rows : CeilDiv(count, Columns);
    } else if (factorize) {
        const auto [larger, smaller] = NearSquareFactors(count);
        GridColumns = larger;
        GridRows = smaller;
    } else {
        // The truncated root may be too small: 10 cards start at 3, and 9 < 10 makes it 4 columns,
        // 3 rows.
        int columns = int(std::sqrt(double(count)));
        while (qint64(columns) * columns < count)
            ++columns;
        GridColumns = columns;
        GridRows = CeilDiv(count, columns);
    }
    TotalWidth = GridColumns * cellWidth;
    TotalHeight = GridRows * cellHeight;
}

std::pair<int, int> TDisplayData::ResizeSize() const
{
    int width = ResizeWidth;
    int height = ResizeHeight;
    // An empty grid's zero total would be a divisor, so the missing side then stays 0.
    if (width == 0 && height != 0 && TotalHeight != 0)
        width = RoundHalfEvenInt(height * TotalWidth / TotalHeight);
    else if (height == 0 && width != 0 && TotalWidth != 0)
        height = RoundHalfEvenInt(width * TotalHeight / TotalWidth);
    return {width, height};
}
