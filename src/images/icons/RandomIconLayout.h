// Random layouts of edge-matching tiles (ICONS with flag O and no keys):
// every defined icon takes part its number of times; tiles are drawn at
// random from the pool and placed row by row, each turned so that its edges
// match the tiles already placed and the border of the grid. The grid is
// square (four edges a tile, clockwise from the top) or hexagonal with flat
// tops (clockwise from the top) or pointed tops (clockwise from the upper
// left). The result is the key string ICONS draws, "+" pieces before every
// turned tile and blanks for a cell no tile fitted.
#pragma once

#include <QString>

#include <vector>

class TRandom;

struct TLayoutTile {
    QString Key;
    QString Boundary; // one character an edge, or a "|" list of one string a rotation; empty fits all
    int Number = 1;   // copies in the pool
};

struct TIconLayoutRequest {
    int LayoutWidth = 0;
    int KeyLength = 1;
    QString Border; // "|" list of edge types along each side, clockwise; cyclic
    bool RepeatUntilAllUsed = false; // Q
    bool Square = true;
    bool FlatTop = true;
    // Q repeats a layout with a hole at most this often.
    int MaxTries = 1000;
};

struct TIconLayout {
    QString Keys;
    int Tries = 0;
    bool GaveUp = false; // Q stopped at MaxTries with a hole left
};

TIconLayout LayoutIcons(const std::vector<TLayoutTile>& tiles, const TIconLayoutRequest& request, TRandom& random);

// A single boundary string turned n steps clockwise (its last character
// moved to the front n times); of a "|" list, item n modulo the count.
QString RotateBoundary(const QString& boundary, int n);
// The pseudo-neighbour a border string gives at index: its character
// (index modulo its length) repeated sides times; empty for an empty text
// or a blank.
QString BorderEdge(const QString& text, int index, int sides);
// Every neighbour that is not empty has, on the edge facing the tile, the
// type of the tile's edge (square: 1 with 3, 2 with 4; hexagons: k with
// k + 3). neighbours[k] faces edge k + 1. An empty tile fits anything.
bool TileFits(const QString& tile, const std::vector<QString>& neighbours);
