// The grids of FRAMEBOX and FRAMEHEX as frame records made from plain
// values: every position of the grid in generation order, with the code
// its frame's name takes and its coordinate text. Positions walk row by row
// from the area's top-left corner; the first position is always made, even
// when one frame does not fit in the area.
#pragma once

#include <QString>

#include <vector>

// Positions beyond which a grid is refused rather than made.
inline constexpr int kMaxGridPositions = 1000000;

// One frame of a grid.
struct TGridFrame {
    QString Code;   // the name's suffix by the naming flag; empty without one
    QString Coords; // "x,y,w,h" in card units, grid form
};

struct TGridResult {
    std::vector<TGridFrame> Frames; // the defined positions, in generation order
    bool Named = false;             // a naming flag was given
    QString Error;                  // why no grid was made; empty when it was
};

// The zoom of each position: the k-th position (from 1) takes item
// (k - 1) modulo the count, a percentage of the frame's size about its
// centre; an empty list is 100.
struct TGridZoom {
    std::vector<double> X;
    std::vector<double> Y;
};

// What every grid starts from: its area (card units), flags (upper case)
// and zooms.
struct TGridArea {
    double X0 = 0, Y0 = 0, Width = 0, Height = 0;
    QString Flags;
    TGridZoom Zoom;
};

// FRAMEBOX: frames of FrameWidth x FrameHeight side by side over the area.
// Flags: naming L N P C E R with separator "." "-" "_"; W keeps the white
// positions of a chessboard whose top-left cell is white, B the black ones
// (W wins).
struct TBoxGrid : TGridArea {
    double FrameWidth = 0, FrameHeight = 0;
};
TGridResult MakeBoxFrames(const TBoxGrid& grid);

// FRAMEHEX: one square frame around each hexagon of side Size. Flags: X
// trihexagonal layout, else A rows of pointed hexagons, else
// columns of flat ones; I inner frames (around the inscribed circle) unless
// O; S lines start shifted; T leaves out the last hexagon of shifted lines;
// M takes the size across the flats, F the size as a count of hexagons;
// naming L N P C 2 E with separator "." "-" "_". Scales in per cent
// stretch the steps between hexagons.
struct THexGrid : TGridArea {
    double Size = 0;
    double ScaleX = 100, ScaleY = 100;
};
// The layout the flags choose, with M and F applied to the size first.
TGridResult MakeHexFrames(const THexGrid& grid);
// The layouts themselves, for a size that is already a side length.
TGridResult MakeHexColumnFrames(const THexGrid& grid);
TGridResult MakeHexRowFrames(const THexGrid& grid);
TGridResult MakeTrihexFrames(const THexGrid& grid);

// The name code of one repetition of FRAMEPATTERN by the first naming
// letter of the flags (L N P C E R) and separator ("." "-" "_"): as a
// grid's, numbered by the repetition, with C padded to the digits of the
// largest column and row and R counting rows back from the largest.
QString PatternNameCode(const QString& flags, int column, int row, int repetition, int maxColumn, int maxRow,
                        int maxRepetition);

// The messages of grids that are not made.
inline const QString kHexSizeNotPositive = QStringLiteral("The hex size must be greater than zero");
QString GridStepMessage(const QString& function);
QString GridTooLargeMessage(const QString& function);
