// Drawing a TEXT or TEXTFONT line onto the card. A text that needs nothing
// special is drawn straight on the card; a rotated, partly transparent,
// mirrored, stretched, fitted, hollow or letter-filled text is drawn into
// an off-screen picture, turned and given its fills there, and laid onto
// the card by the image compositor.
#pragma once

#include "text/TextJob.h"
#include "toolkit/TRect.h"

class TCardContext;
struct TDeckFontStyle;

struct TTextResult {
    TRect TextRect;           // where the text went (pixels)
    int LayoutWidth = 0;      // the size it was laid out in
    int LayoutHeight = 0;
    double WidthFactor = 100; // the factors it was stretched by
    double HeightFactor = 100;
    TRect Painted;            // the box every pixel drawn lies in; empty when unknown
    QString Error;            // what kept it from the card; empty when drawn
};

bool NeedsOffscreen(const TTextJob& job, const TDeckFontStyle& style);
TTextResult DrawTextDirect(TCardContext& context, const TTextJob& job);
TTextResult DrawTextOffscreen(TCardContext& context, const TTextJob& job);
