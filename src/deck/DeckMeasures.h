// The deck's measure scratch: the last element's rectangle (what an empty
// position or size parameter takes), the element being drawn, the last text
// and the LIMIT and TEXTLIMIT labels. Pixels unless said otherwise.
#pragma once

#include "toolkit/TRect.h"

#include <QString>

#include <vector>

// Font sizes in points become pixels at this logical screen resolution, on
// every system and without a display alike, so a build gives the same pixels.
inline constexpr int kScreenPixelsPerInch = 96;

struct TDeckMeasures {
    int LastX = 0;
    int LastY = 0;
    int LastWidth = 0;  // the card's width in pixels after ResetLastRect
    int LastHeight = 0;
    TRect DrawRect;     // bounding box of the element being drawn
    bool DrawRectSet = false;
    bool LineDrawn = false; // the line being built recorded an element
    TRect TextRect;     // the last text of TEXT, TEXTFONT, HTMLTEXT, HTMLFILE
    TRect TextPainted;  // the box the last TEXT or TEXTFONT drew every pixel in; empty when unknown
    // 0 the card; 1 and 3 are targets of the canvas's size (LAYER, ENDLAYER).
    int TargetBitmap = 0;
    // The rectangles drawn on the card (CONTOUR outlines them).
    std::vector<TRect> ElementRects;
    // Their outline (CONTOUR): horizontal and vertical segments, no two equal.
    std::vector<TRect> OutlineSegments;

    QString LimitLabelLeft;     // labels LIMIT fills with each element's edges
    QString LimitLabelRight;
    QString LimitLabelTop;
    QString LimitLabelBottom;
    QString TextLimitLabelLeft; // labels TEXTLIMIT fills with the last text's edges
    QString TextLimitLabelRight;
    QString TextLimitLabelTop;
    QString TextLimitLabelBottom;
};
