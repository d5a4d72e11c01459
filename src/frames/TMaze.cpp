/*
 * Carves a random maze into a grid of cells, some of which a mask may exclude. The constructor
 * marks the borders, picks the start and records a problem text when no maze can be made, in which
 * case Generate does nothing. Otherwise Generate walks the cells depth first, numbers them as it
 * visits them, opens a wall to each new one and settles the end cell on the way. The walls and
 * visit numbers are the shared state: Parent follows them back to the start, and WallText writes
 * out the walls. BuildMazeMask derives a mask from frame coordinates beforehand.
 */
#include "frames/TMaze.h"

#include "toolkit/TextOps.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Steps for sides 0 to 3: up, right, down, left. Opposite depends on this order, because facing
// sides must be two apart, and the DIR_ indexes into Walls have to agree with it.
constexpr std::array<int, 4> kDx{0, 1, 0, -1};
constexpr std::array<int, 4> kDy{-1, 0, 1, 0};

int Opposite(int side)
{
    return (side + 2) % 4;
}

QString CellText(int x, int y)
{
    return QString::number(x) + QLatin1Char(',') + QString::number(y);
}

} // namespace

// Start coordinates count from 1, and 0 asks for a random one; cell indexes count from 0. The
// checks run in order and the first failure leaves its text in m_problem, so later members may
// then be unset.
TMaze::TMaze(const TMazeOptions& options, TRandom& random)
    : m_width(options.Width), m_height(options.Height), m_options(options), m_random(random)
{
    if (m_width < 1 || m_height < 1) {
        m_problem = QStringLiteral("FRAMEMAZE needs a grid of 1 x 1 cells or more");
        return;
    }
    m_cells.assign(size_t(m_width) * size_t(m_height), TMazeCell());
    for (int x = 0; x < m_width; ++x) {
        m_cells[size_t(Index(x, 0))].Walls[DIR_TOP] = WALL_BORDER;
        m_cells[size_t(Index(x, m_height - 1))].Walls[DIR_BOT] = WALL_BORDER;
    }
    for (int y = 0; y < m_height; ++y) {
        m_cells[size_t(Index(0, y))].Walls[DIR_LEF] = WALL_BORDER;
        m_cells[size_t(Index(m_width - 1, y))].Walls[DIR_RIG] = WALL_BORDER;
    }
    if (!options.Mask.empty()) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (!Allowed(x, y)) {
                    ++MaskedCount;
                    // SetWall also marks the facing wall of each neighbour, and Generate opens
                    // closed walls only, so no passage can lead into a masked cell.
                    for (int side = 0; side < 4; ++side)
                        SetWall(x, y, WALL_BORDER, side);
                }
    }
    const int available = m_width * m_height - MaskedCount;
    if (options.StartX < 0 || options.StartY < 0 || options.StartX > m_width || options.StartY > m_height) {
        m_problem = QStringLiteral("FRAMEMAZE start cell ") + CellText(options.StartX, options.StartY)
                    + QStringLiteral(" lies outside the grid of ") + QString::number(m_width) + QStringLiteral(" x ")
                    + QString::number(m_height) + QStringLiteral(" cells");
        return;
    }
    if (available < 2) {
        m_problem = QStringLiteral("FRAMEMAZE needs 2 cells or more to carve, the grid has ")
                    + QString::number(available);
        return;
    }
    // A start is drawn only among the cells its given coordinates allow.
    bool anyStart = false;
    // This search guarantees that the drawing loop below can end: at least one allowed cell agrees
    // with the coordinates given.
    for (int y = 0; y < m_height && !anyStart; ++y)
        for (int x = 0; x < m_width && !anyStart; ++x)
            anyStart = Allowed(x, y) && (options.StartX == 0 || options.StartX == x + 1)
                       && (options.StartY == 0 || options.StartY == y + 1);
    if (!anyStart) {
        m_problem = QStringLiteral("FRAMEMAZE start cell ") + CellText(options.StartX, options.StartY)
                    + QStringLiteral(" is excluded by the mask");
        return;
    }
    // A given coordinate stays fixed and uses no random number; the others are drawn again until
    // the cell is allowed.
    do {
        StartX = options.StartX != 0 ? options.StartX : m_random.Below(m_width) + 1;
        StartY = options.StartY != 0 ? options.StartY : m_random.Below(m_height) + 1;
    } while (!Allowed(StartX - 1, StartY - 1));
    if (options.Edge) {
        // Looks at the given coordinates, not the drawn ones, so a random start that happens to
        // lie on the border leaves 0. In a corner the earlier test wins: the start 1,1 gets edge
        // 1, the top.
        StartEdge = options.StartY == 1                ? 1
                    : options.StartX == m_width && options.StartX != 0 ? 2
                    : options.StartY == m_height && options.StartY != 0 ? 3
                    : options.StartX == 1                ? 4
                                                         : 0;
    }
    m_problem = CheckReachable();
}

// True in the mask means that the cell may be used. No mask allows every cell, while cells beyond
// the end of a short mask are excluded.
bool TMaze::Allowed(int x, int y) const
{
    if (m_options.Mask.empty())
        return true;
    const size_t i = size_t(Index(x, y));
    return i < m_options.Mask.size() && m_options.Mask[i];
}

// Flood fill from the start over allowed cells, without wrapping round the grid. Generate needs a
// connected area to reach its full cell count.
QString TMaze::CheckReachable() const
{
    std::vector<bool> seen(m_cells.size(), false);
    std::vector<QPoint> todo{QPoint(StartX - 1, StartY - 1)};
    seen[size_t(Index(StartX - 1, StartY - 1))] = true;
    int reached = 1;
    while (!todo.empty()) {
        const QPoint c = todo.back();
        todo.pop_back();
        for (int side = 0; side < 4; ++side) {
            const int x = c.x() + kDx[size_t(side)], y = c.y() + kDy[size_t(side)];
            if (x < 0 || y < 0 || x >= m_width || y >= m_height || seen[size_t(Index(x, y))] || !Allowed(x, y))
                continue;
            // Marked when pushed, not when popped, so that a cell reachable from two sides is
            // counted once.
            seen[size_t(Index(x, y))] = true;
            ++reached;
            todo.push_back(QPoint(x, y));
        }
    }
    if (reached == m_width * m_height - MaskedCount)
        return QString();
    return QStringLiteral("FRAMEMAZE mask leaves ") + QString::number(m_width * m_height - MaskedCount - reached)
           + QStringLiteral(" cells that the start cannot reach");
}

// Wraps round the grid: in a grid 5 wide, left of x 0 is x 4. The result is therefore always a
// valid cell, and callers rely on the border walls to keep passages from crossing the edge.
QPoint TMaze::Neighbour(QPoint cell, int side) const
{
    const int x = (cell.x() + kDx[size_t(side)] + m_width) % m_width;
    const int y = (cell.y() + kDy[size_t(side)] + m_height) % m_height;
    return QPoint(x, y);
}

// Writes both copies of a wall, the cell's own and its neighbour's. Changing one alone would make
// the carving and WallText disagree.
void TMaze::SetWall(int x, int y, TWallState state, int side)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    m_cells[size_t(Index(x, y))].Walls[size_t(side)] = state;
    const QPoint n = Neighbour(QPoint(x, y), side);
    m_cells[size_t(Index(n.x(), n.y()))].Walls[size_t(Opposite(side))] = state;
}

// The open neighbour with the lowest visit number below the cell's own is the one it was carved
// from. The start has none and gives (-1, -1).
QPoint TMaze::Parent(QPoint cell) const
{
    const TMazeCell& c = Cell(cell.x(), cell.y());
    QPoint best(-1, -1);
    int lowest = c.Order;
    for (int side = 0; side < 4; ++side) {
        if (c.Walls[size_t(side)] != WALL_OPEN)
            continue;
        const QPoint n = Neighbour(cell, side);
        const int order = Cell(n.x(), n.y()).Order;
        if (order < lowest) {
            lowest = order;
            best = n;
        }
    }
    return best;
}

// Expects a freshly constructed maze: Order 0 means unvisited, and old visit numbers are not
// cleared here.
void TMaze::Generate()
{
    if (!m_problem.isEmpty())
        return;
    const int total = m_width * m_height - MaskedCount;
    // The cell of each visit number, and each cell's depth along the carved
    // passages: stepping back finds both without a search. A cell's only
    // open side to a lower visit number leads to the cell it was carved
    // from, so its depth never changes once it is visited.
    std::vector<QPoint> ofOrder(size_t(total) + 1);
    std::vector<int> depthOf(m_cells.size(), 0);
    // A cell found without candidates never gets one again (its neighbours
    // only ever become visited), and looking at it draws no random number:
    // stepping back passes over such cells at once, which carves the same
    // maze as stepping through them one by one, without walking the same
    // dead ends again after every new branch. live[n] is n while the cell
    // of visit n may still have candidates, else a lower visit to try.
    std::vector<int> live(size_t(total) + 1);
    for (size_t n = 0; n < live.size(); ++n)
        live[n] = int(n);
    // Finds the highest visit at or below n that may still have candidates, 0 when there is none,
    // then points the whole chain straight at it. With live[5] = 4 and live[4] = 3, a call for 5
    // returns 3 and sets both entries to 3.
    const auto lastLive = [&live](int n) {
        int root = n;
        while (root > 0 && live[size_t(root)] != root)
            root = live[size_t(root)];
        while (n != root) {
            const int next = live[size_t(n)];
            live[size_t(n)] = root;
            n = next;
        }
        return root;
    };
    QPoint current(StartX - 1, StartY - 1);
    m_cells[size_t(Index(current.x(), current.y()))].Order = 1;
    ofOrder[1] = current;
    int visited = 1;
    int depth = 0;
    int best = 0;
    std::array<int, 4> candidates{};
    while (visited < total) {
        TMazeCell& cell = m_cells[size_t(Index(current.x(), current.y()))];
        int count = 0;
        for (int side = 0; side < 4; ++side) {
            if (cell.Walls[size_t(side)] != WALL_CLOSED)
                continue;
            const QPoint n = Neighbour(current, side);
            // Masked neighbours never get this far, as their walls are border walls.
            if (Cell(n.x(), n.y()).Order == 0)
                candidates[size_t(count++)] = side;
        }
        if (count == 0) {
            // Every reachable cell is carved before the first cell runs out
            // of candidates (the reach was checked).
            live[size_t(cell.Order)] = cell.Order - 1;
            const int back = lastLive(cell.Order - 1);
            if (back < 1)
                break;
            current = ofOrder[size_t(back)];
            // The jump back may skip several cells, so the depth is looked up rather than counted
            // down.
            depth = depthOf[size_t(Index(current.x(), current.y()))];
            continue;
        }
        const int side = candidates[size_t(m_random.Below(count))];
        SetWall(current.x(), current.y(), WALL_OPEN, side);
        current = Neighbour(current, side);
        ++visited;
        m_cells[size_t(Index(current.x(), current.y()))].Order = visited;
        ofOrder[size_t(visited)] = current;
        ++depth;
        depthOf[size_t(Index(current.x(), current.y()))] = depth;
        // Only a strictly greater depth replaces the end, so the first of several equally distant
        // cells stays. With Edge set, cells inside the grid are passed over without raising best.
        if (depth > best) {
            const int x = current.x(), y = current.y();
            const bool onBorder = y == 0 || x == m_width - 1 || y == m_height - 1 || x == 0;
            if (!m_options.Edge || onBorder) {
                // Edges are numbered from 1 at the top, clockwise; in a corner the first match
                // counts, so the top right cell gets 1.
                if (m_options.Edge)
                    EndEdge = y == 0 ? 1 : x == m_width - 1 ? 2 : y == m_height - 1 ? 3 : 4;
                EndX = x + 1;
                EndY = y + 1;
                best = depth;
            }
        }
    }
    if (m_options.Solution && EndX > 0) {
        QPoint c(EndX - 1, EndY - 1);
        const QPoint start(StartX - 1, StartY - 1);
        // The path is stored from the end back to the start, both included.
        SolutionCells.push_back(c);
        while (c != start) {
            c = Parent(c);
            if (c.x() < 0)
                break;
            SolutionCells.push_back(c);
        }
    }
    // Entry 0 of ofOrder is unused, so the copy starts at 1 and gives the visited cells in visit
    // order.
    if (m_options.Map)
        MapCells.assign(ofOrder.begin() + 1, ofOrder.begin() + 1 + visited);
}

// For each row the top walls, then the left walls and one right wall; after the last row its
// bottom walls. Since adjoining cells agree on their shared wall, each wall appears once. A 3 x 2
// grid gives 2 * 7 + 3 = 17 characters.
QString TMaze::WallText() const
{
    QString text;
    if (m_cells.empty())
        return text;
    text.reserve(m_height * (2 * m_width + 1) + m_width);
    const auto put = [&](int x, int y, int side) {
        // The array maps the wall state to its digit: state 0 is written as 1, state 1 as 0 and
        // state 2 as 2.
        text += QChar(u'0' + int(std::array{1, 0, 2}[Cell(x, y).Walls[size_t(side)]]));
    };
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x)
            put(x, y, DIR_TOP);
        for (int x = 0; x < m_width; ++x)
            put(x, y, DIR_LEF);
        put(m_width - 1, y, DIR_RIG);
    }
    for (int x = 0; x < m_width; ++x)
        put(x, m_height - 1, DIR_BOT);
    return text;
}

// Lays a grid of width by height cells over the rectangle enclosing the edge frames and allows the
// cells that hold the centre of a mask frame. Without edges every cell stays excluded, which
// differs from an empty mask.
std::vector<bool> BuildMazeMask(const QStringList& edges, const QStringList& maskFrames, int width, int height)
{
    std::vector<bool> mask(size_t(width) * size_t(height), false);
    if (edges.isEmpty() || width < 1 || height < 1)
        return mask;
    double minX = 0, minY = 0, maxRight = 0, maxBottom = 0;
    bool first = true;
    for (const QString& edge : edges) {
        const auto r = ParseFloatRect(edge);
        if (first) {
            // The first rectangle sets the extent; starting from the zeros would stretch it to the
            // origin.
            minX = r[0], minY = r[1], maxRight = r[0] + r[2], maxBottom = r[1] + r[3];
            first = false;
            continue;
        }
        minX = std::min(minX, r[0]);
        minY = std::min(minY, r[1]);
        maxRight = std::max(maxRight, r[0] + r[2]);
        maxBottom = std::max(maxBottom, r[1] + r[3]);
    }
    const double cw = (maxRight - minX) / width;
    const double ch = (maxBottom - minY) / height;
    for (const QString& frame : maskFrames) {
        const auto r = ParseFloatRect(frame);
        // Over an extent from 0 to 90 with 3 columns, cw is 30, and a frame at x 30 with width 30
        // has its centre at 45: 45 / 30 = 1.5 gives column 1. The tests below run on doubles, so
        // an infinite or undefined quotient from an extent of size 0 is rejected before the
        // conversion to an index.
        const double column = std::trunc((r[0] + r[2] / 2 - minX) / cw);
        const double row = std::trunc((r[1] + r[3] / 2 - minY) / ch);
        // Centres outside the edges' extent belong to no cell.
        if (column >= 0 && column < width && row >= 0 && row < height)
            mask[size_t(column) + size_t(width) * size_t(row)] = true;
    }
    return mask;
}
