// One DISPLAY entry: a set of built cards laid out in a grid on the canvas
// and saved as a picture (or several, a given number of cards each). The
// validation records the line and completes the grid at its end; the build
// writes the picture after the last card.
#pragma once

#include "toolkit/TRect.h"

#include <QString>
#include <QtGlobal>

#include <utility>

struct TDisplayData {
    int FirstCard = 0;
    int LastCard = 0;       // 0: the card count, filled in at the validation's end
    int Columns = 0;        // asked for; 0 = automatic
    int Rows = 0;           // asked for; 0 = as many as needed
    int GridColumns = 0;    // computed
    int GridRows = 0;
    int CardsPerFile = -1;  // -1 = all in one file
    double TotalHeight = 0; // cm, computed
    double TotalWidth = 0;
    QString Range;          // cards outside it are not drawn
    QString TransparentColor;
    QString MaskFile;       // PNG whose transparency masks the picture
    quint8 BitPlanes = 3;   // 0 = 4, 1 = 8, 2 = 16, 3 = 24 bits per pixel
    bool AreaGiven = false; // only an area of each card is drawn
    TRect AreaRect;         // that area in pixels
    double AreaWidth = 0;   // and its size in cm
    double AreaHeight = 0;
    int ResizeHeight = 0;   // pixels; 0 = not resized
    int ResizeWidth = 0;
    int ResizeHeightMode = 0; // 0 always; 1 only when larger (">="); -1 only when smaller ("<=")
    int ResizeWidthMode = 0;

    bool HasRange() const { return !Range.isEmpty(); }
    void SetAreaSize(double width, double height)
    {
        AreaWidth = width;
        AreaHeight = height;
    }
    double GetAreaWidth() const { return AreaWidth; }
    double GetAreaHeight() const { return AreaHeight; }

    // The grid for the cards FirstCard..LastCard, and its size for cells of
    // cellWidth x cellHeight cm. Columns given win; otherwise the nearest
    // factor pair with factorize, else a near-square grid. No cards, no grid.
    void ComputeGrid(bool factorize, double cellHeight, double cellWidth);
    // The same for the cards of Range.
    void ComputeGridFromRange(bool factorize, double cellHeight, double cellWidth);

    // The picture's size in pixels when only one side was given: the other
    // follows the grid's proportions. (0, 0) when none is given.
    std::pair<int, int> ResizeSize() const;

private:
    void computeGrid(int count, bool factorize, double cellHeight, double cellWidth);
};
