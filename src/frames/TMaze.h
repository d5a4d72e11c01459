// A random spanning maze over a grid of cells, carved depth first: from the
// start, a random closed side to an unvisited neighbour is opened, and a
// dead end steps back to the cell visited just before it (by visit order,
// not by the way it came). The end is the first cell reached at the
// greatest depth (with the exit switch: the deepest on the grid's border).
// A mask leaves cells out, walled in on all sides. Random numbers come from
// the deck's generator, so a seed repeats the maze.
#pragma once

#include "toolkit/TRandom.h"

#include <QPoint>
#include <QString>

#include <array>
#include <vector>

enum TDir : int { DIR_TOP = 0, DIR_RIG = 1, DIR_BOT = 2, DIR_LEF = 3 };

enum TWallState : quint8 { WALL_CLOSED = 0, WALL_OPEN = 1, WALL_BORDER = 2 };

struct TMazeCell {
    int Order = 0; // visit number from 1; 0 while not visited
    std::array<TWallState, 4> Walls{WALL_CLOSED, WALL_CLOSED, WALL_CLOSED, WALL_CLOSED};
};

struct TMazeOptions {
    int Width = 0;
    int Height = 0;
    int StartX = 0; // 1-based; 0 draws it at random
    int StartY = 0;
    bool Solution = false;
    bool Map = false;
    bool Edge = false;
    std::vector<bool> Mask; // column + Width x row; empty: every cell belongs
};

class TMaze {
public:
    // The grid, borders and mask, and the start drawn. Check() says why
    // the maze cannot be carved; Generate must not be called then.
    TMaze(const TMazeOptions& options, TRandom& random);

    // Empty when the maze can be carved; otherwise why not: the start lies
    // outside the grid or every allowed start is masked out, fewer than two
    // cells belong, or cells cannot be reached from the start.
    QString Check() const { return m_problem; }
    void Generate();

    // One character per side ("1" closed, "0" open, "2" border): per row
    // the top sides, then the left sides and the last right side; after the
    // last row its bottom sides. H x (2W + 1) + W characters, the order of
    // a grid's edges from FRAMEPER.
    QString WallText() const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const TMazeCell& Cell(int x, int y) const { return m_cells[size_t(Index(x, y))]; }
    // 1-based; 0 when there is none.
    int StartX = 0, StartY = 0, StartEdge = 0;
    int EndX = 0, EndY = 0, EndEdge = 0;
    int MaskedCount = 0;
    // 0-based (column, row): the solution from the end to the start, and
    // the cells in visit order.
    std::vector<QPoint> SolutionCells;
    std::vector<QPoint> MapCells;

    // The adjacent cell, wrapping round the grid's edges.
    QPoint Neighbour(QPoint cell, int side) const;
    void SetWall(int x, int y, TWallState state, int side);

private:
    int Index(int x, int y) const { return x + m_width * y; }
    bool Allowed(int x, int y) const;
    // The open neighbour of lower visit order: the cell it was carved from.
    QPoint Parent(QPoint cell) const;
    QString CheckReachable() const;

    int m_width = 0;
    int m_height = 0;
    TMazeOptions m_options;
    TRandom& m_random;
    std::vector<TMazeCell> m_cells; // row by row
    QString m_problem;
};

// The mask of a grid from its edge frames and the frames that belong: the
// cell under each mask frame's centre, the cells being the edge frames'
// extent divided into width x height.
std::vector<bool> BuildMazeMask(const QStringList& edges, const QStringList& maskFrames, int width, int height);
