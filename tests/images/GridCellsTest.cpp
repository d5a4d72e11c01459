// The cells of items laid out in a grid, in the three number variants: the
// shape of the grid, alignment, spacing factors, spreading, reverse order,
// single lines, the 1 % tolerance and the items that get no cell.
#include "images/icons/GridCells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TGridCellArea Area(int width, int height, const char* h = "CENTER", const char* v = "CENTER")
{
    TGridCellArea area;
    area.Width = width;
    area.Height = height;
    area.HAlign = QString::fromLatin1(h);
    area.VAlign = QString::fromLatin1(v);
    return area;
}

std::vector<TRect> Cells(int count, const TGridCellArea& area, int w, int h, int wf = 100, int hf = 100)
{
    std::vector<TRect> cells;
    for (int i = 1; i <= count; ++i) {
        TRect cell;
        EXPECT_TRUE(GridCellRect(i, count, area, w, h, wf, hf, cell)) << i;
        cells.push_back(cell);
    }
    return cells;
}

std::vector<TRect> CellsF(int count, const TGridCellArea& area, double w, double h)
{
    std::vector<TRect> cells;
    for (int i = 1; i <= count; ++i) {
        TRect cell;
        EXPECT_TRUE(GridCellRectF(i, count, area, w, h, 100, 100, cell)) << i;
        cells.push_back(cell);
    }
    return cells;
}

TEST(GridCells, ThreeItemsFillOneLineOfTheirWidth)
{
    // 3 items of 2 cm in a 6 x 2 cm area at 300 dpi (236 pixels a 2 cm item).
    const auto cells = Cells(3, Area(708, 236), 236, 236);
    EXPECT_EQ(cells[0], (TRect{0, 0, 236, 236}));
    EXPECT_EQ(cells[1], (TRect{236, 0, 472, 236}));
    EXPECT_EQ(cells[2], (TRect{472, 0, 708, 236}));
}

TEST(GridCells, LinesHoldWhatFitsAndTheLastLineIsCentredOnItsOwn)
{
    // 5 items of 10 in an area of 30 x 40: 3 on the first line, 2 centred on
    // the second, the two lines centred vertically.
    const auto cells = Cells(5, Area(30, 40), 10, 10);
    const std::vector<TRect> expected = {{0, 10, 10, 20}, {10, 10, 20, 20}, {20, 10, 30, 20},
                                         {5, 20, 15, 30}, {15, 20, 25, 30}};
    EXPECT_EQ(cells, expected);
}

TEST(GridCells, AlignmentTable)
{
    struct Case {
        const char* h;
        const char* v;
        TRect first;
    };
    // One item of 10 x 10 in a 40 x 30 area.
    const Case cases[] = {
        {"LEFT", "TOP", {0, 0, 10, 10}},       {"CENTER", "CENTER", {15, 10, 25, 20}},
        {"RIGHT", "BOTTOM", {30, 20, 40, 30}}, {"other", "other", {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        TGridCellArea area = Area(40, 30, c.h, c.v);
        area.Left = 100;
        area.Top = 200;
        TRect cell;
        ASSERT_TRUE(GridCellRect(1, 1, area, 10, 10, 100, 100, cell));
        const TRect shifted{c.first.Left + 100, c.first.Top + 200, c.first.Right + 100, c.first.Bottom + 200};
        EXPECT_EQ(cell, shifted) << c.h << " " << c.v;
        ASSERT_TRUE(GridCellRectF(1, 1, area, 10, 10, 100, 100, cell));
        EXPECT_EQ(cell, shifted) << c.h << " " << c.v;
    }
}

TEST(GridCells, ReverseFillsTheLinesFromTheLast)
{
    // 5 items, 3 a line.
    TGridCellArea area = Area(30, 20, "LEFT", "TOP");
    area.Reverse = true;
    const auto cells = Cells(5, area, 10, 10);
    // Integer variant: line order only.
    EXPECT_EQ(cells[0], (TRect{0, 10, 10, 20}));
    EXPECT_EQ(cells[2], (TRect{20, 10, 30, 20}));
    EXPECT_EQ(cells[3], (TRect{0, 0, 10, 10}));
    EXPECT_EQ(cells[4], (TRect{10, 0, 20, 10}));
    // Real sizes: the item order too: the bottom line holds 5, 4, 3 and the
    // top line 2, 1.
    const auto real = CellsF(5, area, 10, 10);
    EXPECT_EQ(real[4], (TRect{0, 10, 10, 20}));
    EXPECT_EQ(real[3], (TRect{10, 10, 20, 20}));
    EXPECT_EQ(real[2], (TRect{20, 10, 30, 20}));
    EXPECT_EQ(real[1], (TRect{0, 0, 10, 10}));
    EXPECT_EQ(real[0], (TRect{10, 0, 20, 10}));
}

TEST(GridCells, ColumnsFirstWhenVertical)
{
    TGridCellArea area = Area(20, 30, "LEFT", "TOP");
    area.Horizontal = false;
    const auto cells = Cells(4, area, 10, 10);
    const std::vector<TRect> expected = {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 20, 10, 30}, {10, 0, 20, 10}};
    EXPECT_EQ(cells, expected);
}

TEST(GridCells, WidthFactorCentresTheItemInAWiderCell)
{
    const auto cells = Cells(2, Area(30, 10, "LEFT", "TOP"), 10, 10, 150);
    // Pitch 15, the item 2 pixels in (div 2 of 5).
    EXPECT_EQ(cells[0], (TRect{2, 0, 12, 10}));
    EXPECT_EQ(cells[1], (TRect{17, 0, 27, 10}));
    TRect cell;
    ASSERT_TRUE(GridCellRectRealFactors(2, 2, Area(30, 10, "LEFT", "TOP"), 10, 10, 150, 100, cell));
    EXPECT_EQ(cell, (TRect{18, 0, 28, 10})); // 15 + 2.5 rounded
}

TEST(GridCells, DistributedWidthKeepsTheItemsOwnWidthInTheMiddle)
{
    // W with 2 items of 100 in 1000: cells of 500, each item in the middle.
    TGridCellArea area = Area(1000, 100, "LEFT", "TOP");
    area.DistributeWidth = true;
    area.SingleLine = true;
    const auto cells = Cells(2, area, 100, 100);
    EXPECT_EQ(cells[0], (TRect{200, 0, 300, 100}));
    EXPECT_EQ(cells[1], (TRect{700, 0, 800, 100}));
    EXPECT_EQ(CellsF(2, area, 100, 100), cells);
}

TEST(GridCells, NearSquareShapeAndItsFallbackDecideTheSpreadSize)
{
    // 6 items, H: NearSquareFactors gives 3 columns x 2 rows, rows of 50;
    // item 4 starts the second row and keeps its height of 10 in its middle.
    TGridCellArea area = Area(300, 100, "LEFT", "TOP");
    area.DistributeHeight = true;
    TRect cell;
    ASSERT_TRUE(GridCellRect(4, 6, area, 100, 10, 100, 100, cell));
    EXPECT_EQ(cell, (TRect{0, 70, 100, 80}));
    // The fallback: 4 items of 100 x 60 do not fit 2 x 2 in 400 x 100, all
    // four go on one line, which counts as one row of the whole height.
    TGridCellArea wide = Area(400, 100, "LEFT", "TOP");
    wide.DistributeHeight = true;
    ASSERT_TRUE(GridCellRect(1, 4, wide, 100, 60, 100, 100, cell));
    EXPECT_EQ(cell, (TRect{0, 20, 100, 80}));
}

TEST(GridCells, OnePercentToleranceLetsALineHoldARoundedItem)
{
    // Three items of 101 in 300: 303 <= round(300 x 1.01).
    TRect cell;
    ASSERT_TRUE(GridCellRect(3, 3, Area(300, 101, "LEFT", "TOP"), 101, 101, 100, 100, cell));
    EXPECT_EQ(cell.Top, 0);
    ASSERT_TRUE(GridCellRect(3, 3, Area(300, 101, "LEFT", "TOP"), 102, 101, 100, 100, cell));
    EXPECT_EQ(cell.Top, 101); // 306 > 303: the third goes to the next line
}

TEST(GridCells, ItemsWithoutACell)
{
    TRect cell;
    EXPECT_FALSE(GridCellRect(1, 1, Area(100, 100), 0, 10, 100, 100, cell));
    EXPECT_FALSE(GridCellRect(1, 1, Area(50, 100), 60, 10, 100, 100, cell));
    EXPECT_FALSE(GridCellRectRealFactors(1, 1, Area(100, 100), 10, 0, 100, 100, cell));
    EXPECT_FALSE(GridCellRectF(1, 1, Area(10, 100), 30, 10, 100, 100, cell));
    // A factor of 0 gives a pitch of 0: no cell, no division by zero.
    EXPECT_FALSE(GridCellRect(1, 2, Area(100, 100), 10, 10, 0, 100, cell));
    EXPECT_FALSE(GridCellRectF(1, 2, Area(100, 100), 10, 10, 0, 0, cell));
}

TEST(GridCells, SlotListCountsTheDistinctSlotsOfTheLine)
{
    // Slots 1, 2, 0, 4 with 3 a line: the first line holds two distinct
    // slots, centred as two cells.
    const int pieceSlots[] = {1, 2, 0, 4};
    TGridCellArea area = Area(30, 10);
    area.Slots = pieceSlots;
    TRect cell;
    ASSERT_TRUE(GridCellRect(1, 4, area, 10, 10, 100, 100, cell));
    EXPECT_EQ(cell.Left, 5);
}

TEST(GridCells, LineRestAndLineCount)
{
    struct Case {
        int item;
        int expected;
    };
    // 3 cells of 10 a line of 30.
    for (const Case& c : {Case{1, 0}, Case{2, 2}, Case{3, 1}, Case{4, 0}, Case{5, 2}}) {
        EXPECT_EQ(GridLineRest(c.item, 30, 10, true, 100, 100, 10, 10), c.expected) << c.item;
        EXPECT_EQ(GridLineRestRealFactors(c.item, 30, 10, true, 100, 100, 10, 10), c.expected) << c.item;
        EXPECT_EQ(GridLineRestF(c.item, 30, 10, true, 100, 100, 10, 10), c.expected) << c.item;
    }
    EXPECT_EQ(GridLineRest(2, 10, 30, false, 100, 100, 10, 10), 2);
    EXPECT_EQ(GridLineRest(2, 30, 10, true, 100, 100, 10, 0), 0); // no pitch
    int lines = 0;
    int most = 0;
    GridLineCount(7, 30, 10, lines, most);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(most, 3);
    GridLineCount(2, 5, 10, lines, most);
    EXPECT_EQ(most, 0); // nothing fits a line
}

} // namespace
