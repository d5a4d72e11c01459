/*
 * Works out where each item of an evenly spaced grid lands in an area. The public functions check
 * their input, take the grid shape from ShapeOf when cells are spread, turn size and factor into a
 * pitch, and divide the area's length by the pitch for the cells per line. PlaceOf then gives line
 * and position, Offset adds the alignment, and Recentre puts the item back at its own size when
 * its cell was widened. The integer version has its own body, while the two real-valued ones share
 * RealGridCell. The line-rest functions answer how many cells remain on a line, so a caller can
 * skip to the next.
 */
#include "images/icons/GridCells.h"

#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <type_traits>

namespace {

// Lifts a product that floating-point arithmetic left just under a whole number, so that
// truncation turns 54.9999999999 into 55 and not 54.
constexpr double kPitchNudge = 1e-9;
// A line may be this much longer than the area.
constexpr double kLineTolerance = 1.01;

// Independent of the axis, so that one Offset serves both directions: Start is left or top, End is
// right or bottom.
enum class TAlign { Start, Center, End };

// The comparison is exact, so lower-case text falls through to Start; callers pass the words in
// upper case.
TAlign HorizontalAlign(const QString& text)
{
    if (text == QLatin1String("CENTER"))
        return TAlign::Center;
    return text == QLatin1String("RIGHT") ? TAlign::End : TAlign::Start;
}

TAlign VerticalAlign(const QString& text)
{
    if (text == QLatin1String("CENTER"))
        return TAlign::Center;
    return text == QLatin1String("BOTTOM") ? TAlign::End : TAlign::Start;
}

// The columns and rows of the grid the items would form.
struct TGridShape {
    // The shape sets the size of spread cells and nothing else. How many items really share a line
    // is worked out again from the pitch.
    int Columns = 1;
    int Rows = 1;
};

TGridShape ShapeOf(int count, const TGridCellArea& area, double itemWidth, double itemHeight, bool fallback)
{
    TGridShape shape;
    if (area.SingleLine) {
        (area.Horizontal ? shape.Columns : shape.Rows) = count;
        return shape;
    }
    // The longer factor runs along the line: with factors 4 and 3 a horizontal grid has 4 columns
    // and 3 rows, a vertical one 3 columns and 4 rows.
    const auto [larger, smaller] = NearSquareFactors(count);
    shape.Columns = area.Horizontal ? larger : smaller;
    shape.Rows = area.Horizontal ? smaller : larger;
    // A near-square shape that overflows the area is replaced by filling the lines one after
    // another. GridLineCount may then report 0 items per line, which GridCellRect has to catch
    // before dividing.
    if (fallback && (area.Width < itemWidth * shape.Columns || area.Height < itemHeight * shape.Rows)) {
        if (area.Horizontal)
            GridLineCount(count, area.Width, int(itemWidth), shape.Rows, shape.Columns);
        else
            GridLineCount(count, area.Height, int(itemHeight), shape.Columns, shape.Rows);
    }
    return shape;
}

// The cells on line (0-based) of per cells each: the distinct slot numbers
// of the line, or the items from pos to the end of the count.
int CellsInLine(const TGridCellArea& area, int per, int line, int pos, int item, int count)
{
    // For 6 items at 4 per line, item 5 (pos 0) gives min(4, 0 + 6 - 5 + 1) = 2, and item 6 (pos
    // 1) gives 2 as well, so all items of a short last line are aligned alike.
    if (area.Slots.empty())
        return std::min(per, pos + count - item + 1);
    // A set, because two pieces can share one slot and must not widen the line that is being
    // aligned. Slots of 0 or less have no cell.
    std::set<int> seen;
    for (int slot : area.Slots)
        if (slot > 0 && (slot - 1) / per == line)
            seen.insert(slot);
    return int(seen.size());
}

// The spare room of the area before the items, by the alignment.
template <class T> T Offset(TAlign align, T spare)
{
    // The spare room can be slightly negative, since a line may pass the area by the tolerance: -1
    // centred as an integer gives 0.
    switch (align) {
    case TAlign::Center: return spare / 2; // integers: div, towards zero
    case TAlign::End: return spare;
    case TAlign::Start: break;
    }
    return T(0);
}

// The item keeps its own size in the middle of a cell widened by W or H.
void Recentre(TRect& cell, bool width, bool height, double halfWidth, double halfHeight)
{
    // For a cell from 0 to 100 and a half width of 20, the middle is 50 and the item ends up at 30
    // to 70.
    if (width) {
        const double middle = (double(cell.Left) + double(cell.Right)) / 2;
        cell.Left = RoundHalfEvenInt(middle - halfWidth);
        cell.Right = RoundHalfEvenInt(middle + halfWidth);
    }
    if (height) {
        const double middle = (double(cell.Top) + double(cell.Bottom)) / 2;
        cell.Top = RoundHalfEvenInt(middle - halfHeight);
        cell.Bottom = RoundHalfEvenInt(middle + halfHeight);
    }
}

// Where an item goes in the grid: its line and position and the number of
// lines, or false when no item fits on a line.
struct TGridPlace {
    // Line and Pos count from 0. InLine and Lines are numbers of cells, which the callers multiply
    // by the pitch to find the spare room.
    int Line = 0;
    int Pos = 0;
    int InLine = 0;
    int Lines = 0;
};

TGridPlace PlaceOf(int item, int count, const TGridCellArea& area, int per)
{
    TGridPlace place;
    place.Line = (item - 1) / per;
    place.Pos = (item - 1) % per;
    // Must run before the line is reversed below, because CellsInLine compares slots with the line
    // number in filling order.
    place.InLine = CellsInLine(area, per, place.Line, place.Pos, item, count);
    place.Lines = (count - 1) / per + 1;
    if (area.Reverse)
        place.Line = place.Lines - place.Line - 1;
    return place;
}

// The real-valued variants; Size is int (real factors) or double (real sizes).
template <class Size>
bool RealGridCell(int item, int count, const TGridCellArea& area, Size itemWidth, Size itemHeight, double widthFactor,
                  double heightFactor, TRect& cell)
{
    // Chosen at compile time: with int sizes a spread cell is rounded to whole pixels, with double
    // sizes it stays fractional.
    constexpr bool realSizes = std::is_floating_point_v<Size>;
    if (count < 1 || item < 1)
        return false;
    if (realSizes && area.Reverse)
        item = count - item + 1;
    // Taken before the spreading below overwrites the sizes, as Recentre needs the item's own
    // size.
    const double halfWidth = double(itemWidth) / 2;
    const double halfHeight = double(itemHeight) / 2;
    const TGridShape shape = ShapeOf(count, area, double(itemWidth), double(itemHeight), false);
    if (area.DistributeWidth) {
        const double size = double(area.Width) / shape.Columns;
        itemWidth = realSizes ? Size(size) : Size(RoundHalfEvenInt(size));
    }
    if (area.DistributeHeight) {
        const double size = double(area.Height) / shape.Rows;
        itemHeight = realSizes ? Size(size) : Size(RoundHalfEvenInt(size));
    }
    // A factor of 0 or less leaves no pitch (the nudge below would hide it).
    if (!(itemWidth > 0) || !(itemHeight > 0) || !(widthFactor > 0) || !(heightFactor > 0))
        return false;
    const double pw = widthFactor != 100 ? widthFactor * double(itemWidth) / 100 + kPitchNudge : double(itemWidth);
    const double ph = heightFactor != 100 ? heightFactor * double(itemHeight) / 100 + kPitchNudge : double(itemHeight);
    if (!(pw > 0) || !(ph > 0))
        return false;
    // Half the gap goes before the item and half after it: size 50 at 120 percent has a pitch of
    // 60 and starts 5 into its cell. Below 100 percent the value is negative and neighbours
    // overlap.
    const double dx = (pw - double(itemWidth)) / 2;
    const double dy = (ph - double(itemHeight)) / 2;
    const TAlign h = HorizontalAlign(area.HAlign);
    const TAlign v = VerticalAlign(area.VAlign);
    double x = 0;
    double y = 0;
    if (area.Horizontal) {
        const qint64 per = RoundHalfEven(area.Width * kLineTolerance / pw);
        if (per < 1)
            return false;
        // The cap is applied while the number is still 64-bit, so a tiny pitch cannot overflow the
        // int.
        const TGridPlace p = PlaceOf(item, count, area, int(std::min<qint64>(per, 1 << 30)));
        x = area.Left + Offset(h, area.Width - p.InLine * pw) + p.Pos * pw;
        y = area.Top + Offset(v, area.Height - p.Lines * ph) + p.Line * ph;
    } else {
        const qint64 per = RoundHalfEven(area.Height * kLineTolerance / ph);
        if (per < 1)
            return false;
        const TGridPlace p = PlaceOf(item, count, area, int(std::min<qint64>(per, 1 << 30)));
        x = area.Left + Offset(h, area.Width - p.Lines * pw) + p.Line * pw;
        y = area.Top + Offset(v, area.Height - p.InLine * ph) + p.Pos * ph;
    }
    // Position and half gap are rounded in two steps. With 0.4 and 0.4 this gives 0, whereas
    // rounding their sum would give 1, so joining the steps can shift cells by a pixel.
    cell.Left = RoundHalfEvenInt(x);
    cell.Top = RoundHalfEvenInt(y);
    cell.Left = RoundHalfEvenInt(cell.Left + dx);
    cell.Top = RoundHalfEvenInt(cell.Top + dy);
    cell.Right = RoundHalfEvenInt(double(itemWidth) + cell.Left);
    cell.Bottom = RoundHalfEvenInt(double(itemHeight) + cell.Top);
    Recentre(cell, area.DistributeWidth, area.DistributeHeight, halfWidth, halfHeight);
    return true;
}

// The whole-pixel pitch of items of size spaced by factor percent.
template <class Factor> int IntegerPitch(Factor factor, int size)
{
    // Multiplying as double keeps large sizes from overflowing an int. 105 percent of 33 is 34.65
    // and becomes 34.
    return factor == 100 ? size : int(std::trunc(double(factor) * size / 100 + kPitchNudge));
}

// The height arguments come before the width ones here and in the public line-rest functions, the
// opposite of the cell functions. The compiler does not notice a swap.
template <class Factor>
int LineRest(int item, int areaWidth, int areaHeight, bool horizontal, Factor heightFactor, Factor widthFactor,
             int itemHeight, int itemWidth)
{
    const int p = horizontal ? IntegerPitch(widthFactor, itemWidth) : IntegerPitch(heightFactor, itemHeight);
    if (p <= 0 || item < 1)
        return 0;
    const int per = int(RoundHalfEven((horizontal ? areaWidth : areaHeight) * kLineTolerance)) / p;
    if (per <= 0)
        return 0;
    // With an area of 200 and a pitch of 50 there are 4 cells per line: item 6 gives a = 1 and a
    // rest of 3, item 5 starts a line and gives 0.
    const int a = (item - 1) % per;
    return a != 0 ? per - a : 0;
}

} // namespace

void GridLineCount(int count, int length, int itemLength, int& lines, int& mostPerLine)
{
    lines = 1;
    mostPerLine = 0;
    int i = 0;
    int j = 1;
    for (int n = 0; n < count; ++n) {
        ++i;
        if (length < qint64(itemLength) * i) {
            ++j;
            lines = std::max(lines, j);
            i = 1;
        } else {
            mostPerLine = std::max(mostPerLine, i);
        }
    }
}

bool GridCellRect(int item, int count, const TGridCellArea& area, int itemWidth, int itemHeight, int widthFactor,
                  int heightFactor, TRect& cell)
{
    // Every failing check comes before cell is written, so on false the caller's rectangle is
    // unchanged.
    if (count < 1 || item < 1)
        return false;
    const double halfWidth = itemWidth / 2.0;
    const double halfHeight = itemHeight / 2.0;
    const TGridShape shape = ShapeOf(count, area, itemWidth, itemHeight, true);
    if (area.DistributeWidth) {
        if (shape.Columns < 1)
            return false;
        // Rounding up can make the columns wider than the area: 200 over 3 columns gives 67 each,
        // 201 in all. The tolerance below allows 202, so all three still fit.
        itemWidth = RoundHalfEvenInt(double(area.Width) / shape.Columns);
    }
    if (area.DistributeHeight) {
        if (shape.Rows < 1)
            return false;
        itemHeight = RoundHalfEvenInt(double(area.Height) / shape.Rows);
    }
    if (itemWidth == 0 || itemHeight == 0)
        return false;
    const int pw = IntegerPitch(widthFactor, itemWidth);
    const int ph = IntegerPitch(heightFactor, itemHeight);
    if (pw <= 0 || ph <= 0)
        return false;
    const int dx = (pw - itemWidth) / 2;
    const int dy = (ph - itemHeight) / 2;
    const TAlign h = HorizontalAlign(area.HAlign);
    const TAlign v = VerticalAlign(area.VAlign);
    int x = 0;
    int y = 0;
    if (area.Horizontal) {
        // The area is stretched by the tolerance, then divided without rounding up: a width of 99
        // counts as 100 and holds four items with a pitch of 25.
        const int per = int(RoundHalfEven(area.Width * kLineTolerance)) / pw;
        if (per <= 0)
            return false;
        const TGridPlace p = PlaceOf(item, count, area, per);
        x = area.Left + Offset(h, area.Width - p.InLine * pw) + p.Pos * pw;
        y = area.Top + Offset(v, area.Height - p.Lines * ph) + p.Line * ph;
    } else {
        const int per = int(RoundHalfEven(area.Height * kLineTolerance)) / ph;
        if (per <= 0)
            return false;
        const TGridPlace p = PlaceOf(item, count, area, per);
        x = area.Left + Offset(h, area.Width - p.Lines * pw) + p.Line * pw;
        y = area.Top + Offset(v, area.Height - p.InLine * ph) + p.Pos * ph;
    }
    cell = TRect{x + dx, y + dy, x + dx + itemWidth, y + dy + itemHeight};
    Recentre(cell, area.DistributeWidth, area.DistributeHeight, halfWidth, halfHeight);
    return true;
}

bool GridCellRectRealFactors(int item, int count, const TGridCellArea& area, int itemWidth, int itemHeight,
                             double widthFactor, double heightFactor, TRect& cell)
{
    return RealGridCell<int>(item, count, area, itemWidth, itemHeight, widthFactor, heightFactor, cell);
}

bool GridCellRectF(int item, int count, const TGridCellArea& area, double itemWidth, double itemHeight,
                   double widthFactor, double heightFactor, TRect& cell)
{
    return RealGridCell<double>(item, count, area, itemWidth, itemHeight, widthFactor, heightFactor, cell);
}

int GridLineRest(int item, int areaWidth, int areaHeight, bool horizontal, int heightFactor, int widthFactor,
                 int itemHeight, int itemWidth)
{
    return LineRest<int>(item, areaWidth, areaHeight, horizontal, heightFactor, widthFactor, itemHeight, itemWidth);
}

int GridLineRestRealFactors(int item, int areaWidth, int areaHeight, bool horizontal, double heightFactor,
                            double widthFactor, int itemHeight, int itemWidth)
{
    return LineRest<double>(item, areaWidth, areaHeight, horizontal, heightFactor, widthFactor, itemHeight,
                            itemWidth);
}

int GridLineRestF(int item, int areaWidth, int areaHeight, bool horizontal, double heightFactor, double widthFactor,
                  double itemHeight, double itemWidth)
{
    const double pw = widthFactor != 100 ? widthFactor * itemWidth / 100 : itemWidth;
    const double ph = heightFactor != 100 ? heightFactor * itemHeight / 100 : itemHeight;
    const double pitch = horizontal ? pw : ph;
    if (!(pitch > 0) || item < 1)
        return 0;
    // Plain truncation without the tolerance: 200 at a pitch of 60 gives 3 cells. The checks below
    // also turn away NaN and numbers too large for an int.
    const double lineLength = std::trunc((horizontal ? areaWidth : areaHeight) / pitch);
    if (!(lineLength >= 1) || lineLength > 1e9)
        return 0;
    const int per = int(lineLength);
    const int a = (item - 1) % per;
    return a != 0 ? per - a : 0;
}
