// The cells of a grid of equal items laid out in an area (ICONS, PATTERN):
// rows (or columns) as near a square as the count allows, aligned in the
// area, spaced by width and height factors, optionally spread over the
// whole width or height, in reverse line order or on one line. Three
// variants differ in their number types and rounding: integer sizes and
// factors, integer sizes with real factors, real sizes and factors. A line
// holds an item whose rounding makes the sum pass the area by up to 1 %.
#pragma once

#include "toolkit/TRect.h"

#include <QString>

#include <span>

// The area and the layout switches every variant shares.
struct TGridCellArea {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    // The slot numbers of the pieces of an ICONS key (0 for pieces without
    // a cell); empty when the items have no slot list.
    std::span<const int> Slots;
    bool SingleLine = false;       // L
    bool DistributeHeight = false; // H
    bool DistributeWidth = false;  // W
    bool Horizontal = true;        // not V: lines are rows
    bool Reverse = false;          // R
    QString VAlign;                // "TOP", "CENTER", "BOTTOM"; anything else: TOP
    QString HAlign;                // "LEFT", "CENTER", "RIGHT"; anything else: LEFT
};

// The rectangle of item (1-based) of count; false when the item gets no
// cell (a size of 0, or no item fits on a line). Factors in percent.
bool GridCellRect(int item, int count, const TGridCellArea& area, int itemWidth, int itemHeight, int widthFactor,
                  int heightFactor, TRect& cell);
bool GridCellRectRealFactors(int item, int count, const TGridCellArea& area, int itemWidth, int itemHeight,
                             double widthFactor, double heightFactor, TRect& cell);
// Reverse here also reverses the item order within the lines.
bool GridCellRectF(int item, int count, const TGridCellArea& area, double itemWidth, double itemHeight,
                   double widthFactor, double heightFactor, TRect& cell);

// The cells from cell item - 1 to the end of its line; 0 when that cell
// starts a line (or no cell fits on a line).
int GridLineRest(int item, int areaWidth, int areaHeight, bool horizontal, int heightFactor, int widthFactor,
                 int itemHeight, int itemWidth);
int GridLineRestRealFactors(int item, int areaWidth, int areaHeight, bool horizontal, double heightFactor,
                            double widthFactor, int itemHeight, int itemWidth);
int GridLineRestF(int item, int areaWidth, int areaHeight, bool horizontal, double heightFactor, double widthFactor,
                  double itemHeight, double itemWidth);

// Items of itemLength filled into lines of length: the lines used (at
// least one) and the most items a line holds.
void GridLineCount(int count, int length, int itemLength, int& lines, int& mostPerLine);
