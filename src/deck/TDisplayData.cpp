#include "deck/TDisplayData.h"

#include "toolkit/CardRange.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <cmath>

namespace {

int CeilDiv(int a, int b)
{
    return (a + b - 1) / b; // callers pass a >= 1, b >= 1
}

} // namespace

void TDisplayData::ComputeGrid(bool factorize, double cellHeight, double cellWidth)
{
    computeGrid(LastCard - FirstCard + 1, factorize, cellHeight, cellWidth);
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
        int columns = int(std::sqrt(double(count)));
        while (columns * columns < count)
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
    if (width == 0 && height != 0 && TotalHeight != 0)
        width = RoundHalfEvenInt(height * TotalWidth / TotalHeight);
    else if (height == 0 && width != 0 && TotalWidth != 0)
        height = RoundHalfEvenInt(width * TotalHeight / TotalWidth);
    return {width, height};
}
