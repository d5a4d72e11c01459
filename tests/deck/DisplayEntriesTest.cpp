/*
 * Checks how a display entry works out its grid and its resized size, and how the list of entries
 * is searched. The grid test sets the card bounds, given columns or rows, and a range on a
 * TDisplayData, lets it compute, and reads back the grid and total size. ResizeSize then relies on
 * those totals for the proportions.
 */
#include "deck/DeckDisplay.h"

#include <gtest/gtest.h>

namespace {

// Columns or rows of 0 mean not given, and an empty range means that first to last counts. The
// last two fields are the expected grid.
struct GridCase {
    int first, last, columns, rows;
    const char* range;
    bool factorize;
    int gridColumns, gridRows;
};

TEST(DisplayEntries, GridTable)
{
    const GridCase cases[] = {
        {1, 10, 0, 0, "", false, 4, 3},    // near square: 4 = ceil(sqrt 10)
        {1, 10, 0, 0, "", true, 5, 2},     // nearest factor pair
        {1, 12, 0, 0, "", true, 4, 3},
        {1, 7, 0, 0, "", true, 7, 1},      // a prime
        {1, 10, 3, 0, "", false, 3, 4},    // columns given
        {1, 10, 3, 2, "", false, 3, 2},    // rows given win
        {1, 9, 0, 0, "", false, 3, 3},
        {1, 1, 0, 0, "", false, 1, 1},
        {7, 20, 0, 0, "2-5", false, 2, 2}, // the range's cards count, not first..last
        {1, 54, 0, 0, "1,3,5", false, 2, 2},
        {5, 4, 0, 0, "", false, 0, 0},     // no card: no grid
    };
    for (const GridCase& c : cases) {
        TDisplayData entry;
        entry.FirstCard = c.first;
        entry.LastCard = c.last;
        entry.Columns = c.columns;
        entry.Rows = c.rows;
        entry.Range = QString::fromLatin1(c.range);
        // The cell size is passed height first. With 4 columns and 3 rows the total is 4 * 6 = 24
        // wide and 3 * 9 = 27 high.
        if (entry.HasRange())
            entry.ComputeGridFromRange(c.factorize, 9, 6);
        else
            entry.ComputeGrid(c.factorize, 9, 6);
        EXPECT_EQ(entry.GridColumns, c.gridColumns) << c.first << "-" << c.last << " " << c.range;
        EXPECT_EQ(entry.GridRows, c.gridRows) << c.first << "-" << c.last << " " << c.range;
        EXPECT_DOUBLE_EQ(entry.TotalWidth, c.gridColumns * 6.0);
        EXPECT_DOUBLE_EQ(entry.TotalHeight, c.gridRows * 9.0);
    }
}

TEST(DisplayEntries, DefaultsOfAnEntry)
{
    const TDisplayData entry;
    EXPECT_EQ(entry.CardsPerFile, -1);
    EXPECT_EQ(entry.BitPlanes, 3);
    EXPECT_FALSE(entry.AreaGiven);
    EXPECT_FALSE(entry.HasRange());
}

TEST(DisplayEntries, TheMissingResizeSideFollowsTheGrid)
{
    TDisplayData entry;
    entry.TotalWidth = 30;
    entry.TotalHeight = 20;
    entry.ResizeHeight = 101;
    EXPECT_EQ(entry.ResizeSize(), std::make_pair(152, 101)); // 151.5 rounds to even
    entry.ResizeHeight = 0;
    entry.ResizeWidth = 300;
    EXPECT_EQ(entry.ResizeSize(), std::make_pair(300, 200));
    // With no total width there is no ratio to divide by, so the missing side stays 0.
    entry.TotalWidth = 0;
    EXPECT_EQ(entry.ResizeSize(), std::make_pair(300, 0));
}

TEST(DisplayEntries, ListAndLookUp)
{
    TDeckDisplay display;
    TDisplayData entry;
    entry.Range = QStringLiteral("1-3");
    display.AddDisplay(QStringLiteral("/some/folder/board.png"), entry);
    // The same object is changed and added again; the first entry still has to read "1-3", so the
    // list must hold its own copies.
    entry.Range = QStringLiteral("4-6");
    // The backslash counts as a folder separator too, so the base name is "Board".
    display.AddDisplay(QStringLiteral("out\\Board.PNG"), entry);
    entry.Range = QStringLiteral("7");
    // Guards against a match on the beginning of a name: a search for "Board" must not find
    // "boards".
    display.AddDisplay(QStringLiteral("boards.png"), entry);

    EXPECT_EQ(display.DisplayCount(), 3);
    EXPECT_EQ(display.GetDisplayName(2), QStringLiteral("boards.png"));
    EXPECT_TRUE(display.GetDisplayName(3).isEmpty());
    EXPECT_EQ(display.GetDisplay(-1), nullptr);
    ASSERT_NE(display.GetDisplay(0), nullptr);
    EXPECT_EQ(display.GetDisplay(0)->Range, QStringLiteral("1-3"));

    // The last matching entry wins, in any folder and any case.
    EXPECT_EQ(display.FindDisplayRange(QStringLiteral("Board")), QStringLiteral("4-6"));
    EXPECT_TRUE(display.FindDisplayRange(QStringLiteral("card")).isEmpty());

    display.ClearDisplayEntries();
    EXPECT_EQ(display.DisplayCount(), 0);
}

} // namespace
