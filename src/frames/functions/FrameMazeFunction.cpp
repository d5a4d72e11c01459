/*
 * Carves a maze over a grid of edge frames and defines frames for its parts. The size is checked
 * first, then the options are filled, the maze is built from them and a seed, checked and
 * generated. Its walls and cells are read after that, and turned back into coordinates through the
 * list of edges, whose order therefore has to match the maze's own.
 */
#include "frames/functions/FrameMazeFunction.h"

#include "frames/FrameReferences.h"
#include "frames/TMaze.h"
#include "frames/functions/GridFrames.h"
#include "toolkit/DirectiveLine.h"
#include "toolkit/NumberRead.h"

namespace {

// Missing and unreadable numbers both become 0, which the size check below refuses.
int IntOr0(const QString& text)
{
    int value = 0;
    return TryStrToInt(text.trimmed(), value) ? value : 0;
}

} // namespace

bool FrameMazeFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    TMazeOptions options;
    options.Width = IntOr0(call.Param(1));
    options.Height = IntOr0(call.Param(2));
    if (options.Width <= 0 || options.Height <= 0) {
        host.Report(FuncSyntaxMsg(call.Row.Hint.toString()) + call.Value);
        return false;
    }
    // Multiplied in 64 bits: 100000 by 100000 would not fit an int and could slip past the limit.
    if (qint64(options.Width) * options.Height > kMaxGridPositions) {
        host.Report(GridTooLargeMessage(QStringLiteral("FRAMEMAZE")));
        return false;
    }
    options.StartX = IntOr0(call.Param(3));
    options.StartY = IntOr0(call.Param(4));
    options.Solution = call.Flags.contains(QLatin1Char('S'));
    options.Map = call.Flags.contains(QLatin1Char('M'));
    options.Edge = call.Flags.contains(QLatin1Char('E'));
    const QStringList edges = call.EvalRef(call.Param(0));
    if (call.Params.size() > 6) {
        const QStringList maskFrames = call.EvalRef(call.Param(6));
        // A mask reference that yields no frames leaves the mask unset, as if the parameter had
        // not been given.
        if (!maskFrames.isEmpty())
            options.Mask = BuildMazeMask(edges, maskFrames, options.Width, options.Height);
    }
    // Seeded from the deck's generator once per call, so that every label
    // step that runs the definition carves the same maze.
    TRandom random(host.DrawSeed());
    TMaze maze(options, random);
    // Asked before Generate, so that options the maze refuses are reported instead of carved.
    if (!maze.Check().isEmpty()) {
        host.Report(maze.Check());
        return false;
    }
    maze.Generate();
    const QString walls = maze.WallText();

    const QString name = call.PlainName();
    const int w = options.Width;
    // Columns and rows count from 1. A cell for which no coordinates come back is left out
    // silently. In label [m] the start cell gets both the name and the group "mSTART".
    const auto defineCell = [&](const QString& word, int column, int row) {
        const QString coords = MazeCellCoords(edges, w, column, row);
        if (!coords.isEmpty())
            call.Define(name + word, coords, name + word);
    };
    const auto defineEdge = [&](const QString& word, int column, int row, int side) {
        const QString coords = MazeWallCoords(edges, w, column, row, side);
        if (!coords.isEmpty())
            call.Define(name + word, coords, name + word);
    };
    // A 0 in either coordinate means that there is no such cell, and a 0 edge that it has no exit
    // side.
    if (maze.StartX != 0 && maze.StartY != 0) {
        defineCell(QStringLiteral("START"), maze.StartX, maze.StartY);
        if (maze.StartEdge != 0)
            defineEdge(QStringLiteral("STARTEDGE"), maze.StartX, maze.StartY, maze.StartEdge);
    }
    if (maze.EndX != 0 && maze.EndY != 0) {
        defineCell(QStringLiteral("END"), maze.EndX, maze.EndY);
        if (maze.EndEdge != 0)
            defineEdge(QStringLiteral("ENDEDGE"), maze.EndX, maze.EndY, maze.EndEdge);
    }
    // The solution is walked from its last cell to its first, so the frames stand in that order.
    // These cells count from 0, hence the 1 added to each coordinate.
    for (auto cell = maze.SolutionCells.rbegin(); cell != maze.SolutionCells.rend(); ++cell)
        defineCell(QStringLiteral("SOLUTION"), cell->x() + 1, cell->y() + 1);
    for (const QPoint& cell : maze.MapCells)
        defineCell(QStringLiteral("MAP"), cell.x() + 1, cell.y() + 1);
    // Character i of the wall text belongs to edge i, and "0" marks an opened edge: "1101" keeps
    // edges 0, 1 and 3. The shorter of the two ends the loop.
    for (qsizetype i = 0; i < walls.size() && i < edges.size(); ++i)
        if (walls[i] != QLatin1Char('0'))
            call.Define(name, edges[i], name);
    call.Result = call.RunTogether();
    return true;
}
