/*
 * Fills a grid with tiles so that touching edges carry the same letter, and returns the result as
 * a string of icon keys. LayoutIcons sets up one TLayoutBuilder, which works out the rotations and
 * the pool of copies, and then runs Try until a try succeeds or the limit is reached. Each try
 * fills the grid row by row from a random place in the pool, without going back over earlier
 * cells. Keys reads the grid of the latest try, so it has to come after Try. The free functions at
 * the end hold the edge rules: turning a boundary, reading a border letter and comparing edges.
 */
#include "images/icons/RandomIconLayout.h"

#include "toolkit/Sequence.h"
#include "toolkit/TRandom.h"

#include <algorithm>

namespace {

// One cell of the grid of a try.
struct TLayoutCell {
    int Tile = -1;      // index into the tiles; -1 empty
    bool Blank = false; // no tile fitted
    // Counts turns of one edge, from 0 to sides - 1, and indexes the tile's entry in m_turns.
    int Rotation = 0;
};

QStringList ItemsOf(const QString& text)
{
    QStringList items;
    const TStringListD list = SplitParams(text);
    for (int i = 0; i < list.Count(); ++i)
        items.append(list[i]);
    return items;
}

class TLayoutBuilder {
public:
    TLayoutBuilder(const std::vector<TLayoutTile>& tiles, const TIconLayoutRequest& request)
        : m_tiles(tiles), m_request(request), m_sides(request.Square ? 4 : 6)
    {
        const QStringList borders = request.Border.isEmpty() ? QStringList() : ItemsOf(request.Border);
        // Fewer items than edges are reused in turn: on a square, two items serve edges 1 and 3,
        // and 2 and 4.
        for (int k = 0; k < m_sides; ++k)
            m_borders.append(borders.isEmpty() ? QString() : borders[k % borders.size()]);
        // Every tile's boundary in each rotation, worked out once.
        for (const TLayoutTile& tile : tiles) {
            // Stays empty for a tile without a boundary, which Place takes as a tile that fits
            // anywhere.
            std::vector<QString> turns;
            for (int n = 0; n < m_sides && !tile.Boundary.isEmpty(); ++n)
                turns.push_back(RotateBoundary(tile.Boundary, n));
            m_turns.push_back(std::move(turns));
            // One entry per copy, so a tile with more copies is met more often. The index is that
            // of the turns just added, which is also the tile's index.
            for (int copy = 0; copy < tile.Number; ++copy)
                m_pool.push_back(int(m_turns.size()) - 1);
        }
        m_columns = std::max(1, request.LayoutWidth);
        // Rounds up: 7 copies in 3 columns give (7 + 2) / 3 = 3 rows, and an empty pool gives
        // none.
        m_rows = int((m_pool.size() + size_t(m_columns) - 1) / size_t(m_columns));
    }

    // One try; false when a cell stayed blank while tiles were left.
    bool Try(TRandom& random)
    {
        // Grid and pool start afresh each time; m_pool itself is never used up, so a try can be
        // repeated.
        m_grid.assign(size_t(m_rows) * size_t(m_columns), TLayoutCell());
        std::vector<int> pool = m_pool;
        bool failed = false;
        for (int r = 0; r < m_rows; ++r) {
            for (int c = 0; c < m_columns; ++c) {
                if (pool.empty())
                    return true; // every tile placed: no further try
                Place(r, c, pool, random, failed);
            }
        }
        // A blank cell need not spoil the try: 5 copies in 3 columns have 6 cells, so one may stay
        // blank if the rest take all the copies.
        return !failed || pool.empty();
    }

    // Each turn is written as KeyLength plus signs before the key: length 2, rotation 3 and key AB
    // give ++++++AB. A blank cell becomes spaces, and cells not reached because the pool ran out
    // add nothing.
    QString Keys() const
    {
        QString keys;
        for (const TLayoutCell& cell : m_grid) {
            if (cell.Blank) {
                keys += QString(m_request.KeyLength, QLatin1Char(' '));
            } else if (cell.Tile >= 0) {
                keys += QString(cell.Rotation * m_request.KeyLength, QLatin1Char('+'));
                keys += m_tiles[size_t(cell.Tile)].Key;
            }
        }
        return keys;
    }

private:
    const TLayoutCell* CellAt(int r, int c) const
    {
        if (r < 0 || c < 0 || r >= m_rows || c >= m_columns)
            return nullptr;
        return &m_grid[size_t(r) * size_t(m_columns) + size_t(c)];
    }

    // Empty means no demand on the edge. That covers cells outside the grid, blank or not yet
    // filled ones, and tiles without a boundary.
    QString BoundaryAt(int r, int c) const
    {
        const TLayoutCell* cell = CellAt(r, c);
        if (!cell || cell->Tile < 0)
            return QString();
        const auto& turns = m_turns[size_t(cell->Tile)];
        return turns.empty() ? QString() : turns[size_t(cell->Rotation)];
    }

    QString Border(int edge, int index) const { return BorderEdge(m_borders[edge - 1], index, m_sides); }

    // The neighbours of cell (r, c), neighbours[k] facing edge k + 1.
    std::vector<QString> Neighbours(int r, int c) const
    {
        // Cells are filled left to right and top to bottom, so edges towards later cells stay
        // empty here; those cells do the comparing when their turn comes.
        std::vector<QString> n(static_cast<size_t>(m_sides));
        const bool lastRow = r == m_rows - 1;
        const bool lastColumn = c == m_columns - 1;
        const auto set = [&](int edge, const QString& value) { n[size_t(edge - 1)] = value; };
        if (m_request.Square) {
            set(1, r > 0 ? BoundaryAt(r - 1, c) : Border(1, c));
            set(4, c > 0 ? BoundaryAt(r, c - 1) : Border(4, r));
            if (lastRow)
                set(3, Border(3, c));
            if (lastColumn)
                set(2, Border(2, r));
        } else if (m_request.FlatTop) {
            set(1, r > 0 ? BoundaryAt(r - 1, c) : Border(1, c));
            if (lastRow)
                set(4, Border(4, c));
            // Odd columns sit half a cell lower, so their upper left neighbour is in the same row;
            // for even columns it is in the row above.
            if (c % 2 == 1) {
                set(6, BoundaryAt(r, c - 1));
                set(5, lastRow ? Border(5, r) : BoundaryAt(r + 1, c - 1));
                if (lastColumn)
                    set(2, Border(2, r));
                if (lastRow || lastColumn)
                    set(3, Border(3, r));
            } else {
                set(6, r > 0 && c > 0 ? BoundaryAt(r - 1, c - 1) : Border(6, r));
                set(5, c > 0 ? BoundaryAt(r, c - 1) : Border(5, r));
                set(2, r > 0 && !lastColumn ? BoundaryAt(r - 1, c + 1) : Border(2, r));
                if (lastColumn)
                    set(3, Border(3, r));
            }
        } else {
            set(6, c > 0 ? BoundaryAt(r, c - 1) : Border(6, r));
            if (lastColumn)
                set(3, Border(3, r));
            if (lastRow)
                set(4, Border(4, c));
            // Odd rows sit half a cell to the right, so the cells above them are c and c + 1; for
            // even rows they are c - 1 and c.
            if (r % 2 == 1) {
                set(1, BoundaryAt(r - 1, c));
                set(2, !lastColumn ? BoundaryAt(r - 1, c + 1) : Border(2, c));
                if (lastRow)
                    set(5, Border(5, c));
            } else {
                set(1, r > 0 && c > 0 ? BoundaryAt(r - 1, c - 1) : Border(1, c));
                set(2, r > 0 ? BoundaryAt(r - 1, c) : Border(2, c));
                if (lastRow || c == 0)
                    set(5, Border(5, c));
            }
        }
        return n;
    }

    // Goes once round the pool from a random start and takes the first tile that fits, in its
    // lowest fitting rotation. With 5 entries and start 3 the order is 3, 4, 0, 1, 2. The pool
    // must not be empty, which Try checks before each call.
    void Place(int r, int c, std::vector<int>& pool, TRandom& random, bool& failed)
    {
        TLayoutCell& cell = m_grid[size_t(r) * size_t(m_columns) + size_t(c)];
        const int size = int(pool.size());
        const int start = random.Below(size);
        std::vector<QString> neighbours;
        for (int t = 0; t < size; ++t) {
            const int at = (start + t) % size;
            const auto& turns = m_turns[size_t(pool[size_t(at)])];
            int rotation = -1;
            if (turns.empty()) {
                rotation = 0;
            } else {
                // Worked out at most once per cell, and only when a tile with a boundary comes up.
                if (neighbours.empty())
                    neighbours = Neighbours(r, c);
                for (int n = 0; n < m_sides && rotation < 0; ++n)
                    if (TileFits(turns[size_t(n)], neighbours))
                        rotation = n;
            }
            if (rotation >= 0) {
                cell.Tile = pool[size_t(at)];
                cell.Rotation = rotation;
                pool.erase(pool.begin() + at);
                return;
            }
        }
        // Tile stays -1, so later cells see no demand from this one, and the pool keeps its tiles
        // for them.
        cell.Blank = true;
        failed = true;
    }

    // Tiles and request are held by reference and must outlive the builder.
    const std::vector<TLayoutTile>& m_tiles;
    const TIconLayoutRequest& m_request;
    int m_sides;
    QStringList m_borders;
    std::vector<std::vector<QString>> m_turns;
    std::vector<int> m_pool;
    int m_columns = 1;
    int m_rows = 0;
    std::vector<TLayoutCell> m_grid;
};

} // namespace

// Turning by n moves each letter n edges on: ABCD turned by 1 is DABC. A text with a bar is
// instead a list of ready boundaries, of which item n is taken, starting over past the end.
QString RotateBoundary(const QString& boundary, int n)
{
    if (boundary.contains(QLatin1Char('|'))) {
        const QStringList items = ItemsOf(boundary);
        return items.isEmpty() ? QString() : items[n % items.size()];
    }
    if (boundary.isEmpty())
        return boundary;
    const qsizetype shift = n % boundary.size();
    return boundary.right(shift) + boundary.left(boundary.size() - shift);
}

// The letter is repeated for all sides, so TileFits finds it whichever facing edge it looks at. A
// space leaves that place of the border open, and the text repeats along the side: index 4 in a
// text of 3 reads letter 1.
QString BorderEdge(const QString& text, int index, int sides)
{
    if (text.isEmpty())
        return QString();
    const QChar edge = text[index % text.size()];
    return edge == QLatin1Char(' ') ? QString() : QString(sides, edge);
}

bool TileFits(const QString& tile, const std::vector<QString>& neighbours)
{
    if (tile.isEmpty())
        return true;
    const int sides = int(neighbours.size());
    for (int k = 0; k < sides; ++k) {
        const QString& other = neighbours[size_t(k)];
        if (other.isEmpty())
            continue;
        // The facing edge: square 1-3, 2-4; hexagon k, k + 3.
        const int facing = (k + sides / 2) % sides;
        // Edges beyond the end of either text are not compared, so a short boundary leaves its
        // remaining edges free.
        if (k < tile.size() && facing < other.size() && tile[k] != other[facing])
            return false;
    }
    return true;
}

TIconLayout LayoutIcons(const std::vector<TLayoutTile>& tiles, const TIconLayoutRequest& request, TRandom& random)
{
    TIconLayout layout;
    // The result is then empty, with no tries counted.
    if (request.LayoutWidth <= 0 || request.KeyLength <= 0)
        return layout;
    TLayoutBuilder builder(tiles, request);
    for (;;) {
        ++layout.Tries;
        const bool complete = builder.Try(random);
        if (complete || !request.RepeatUntilAllUsed)
            break;
        // Tested after a try, so at least one is made even with a limit of 0.
        if (layout.Tries >= request.MaxTries) {
            layout.GaveUp = true;
            break;
        }
    }
    // After giving up, this is the last try with its blanks, not the best one seen.
    layout.Keys = builder.Keys();
    return layout;
}
