// A layer kept under its name by ENDLAYER for the LAYERDRAW lines of the
// same build: its placement, its own picture and the draw record it was made
// with. A plain value: copying a layer copies its picture.
#pragma once

#include "toolkit/DrawParams.h"
#include "toolkit/TRect.h"

#include <QImage>

struct TObjLayer {
    int OffsetX = 0;   // pixels
    int OffsetY = 0;
    double Angle = 0;  // degrees
    double WidthFactor = 100;  // percent, 100 = unchanged
    double HeightFactor = 100;
    TRect SourceRect;
    TRect DestRect;
    QImage Bitmap;     // 24-bit colour
    TDrawParams Draw;

    TObjLayer() = default;
    // A white picture of that size; sizes below 1 give no picture.
    TObjLayer(int width, int height);
};
