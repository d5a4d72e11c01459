// The rectangle geometry of IMAGE: its flag letters, where the picture goes
// inside the line's rectangle when it is placed by img width and height,
// and how its destination and source rectangles are fitted (proportional,
// cropped to fill, natural size, crop by percent, not shrunk when turned).
#pragma once

#include "toolkit/TRect.h"

#include <QString>

struct TImageFlags {
    bool Transparent = false; // T
    int Smooth = 0;           // the number of A
    bool Proportional = false; // P
    bool NaturalSize = false; // D
    bool Grey = false;        // G
    bool Texture = false;     // X
    bool MirrorH = false;     // H
    bool MirrorV = false;     // V
    bool PngAlpha = false;    // N
    bool Grow = false;        // R
    bool CropFill = false;    // C
    bool Up = false;          // U
    bool East = false;        // E
    bool South = false;       // S
    bool West = false;        // W
    bool Exif = false;        // I
    bool AltJpeg = false;     // J
    bool CropPart = false;    // O

    // The letters anywhere in the (upper-cased) text.
    static TImageFlags Of(const QString& flags);
};

// Where the picture's centre goes when img width and height are given
// without loc values: 50 %, unless U, E, S or W (in that order, each
// overriding) push it to a side of the W x H rectangle; n x m is the
// picture's size there.
void PlacementCentre(const TImageFlags& flags, int n, int m, int w, int h, double& locX, double& locY);

// The crop of flag O in percent of the picture.
struct TImageCrop {
    double X = 0;
    double Y = 0;
    double Width = 100;
    double Height = 100;
};

struct TImageFit {
    TRect Dest;    // starts as the line's rectangle
    TRect Src;     // starts as the whole (turned) picture
};

// Grows the rectangle by the growth of the dw x dh picture turned by the
// angle (flag R).
TRect GrowForTurn(const TRect& rect, int dw, int dh, double angle);

// The fitting of flags P, C, D and O in that order. dw x dh is the picture
// before it was turned; fileDpi its resolution (0: the deck's), targetDpi
// the deck's resolution times its oversampling.
void FitImage(TImageFit& fit, const TImageFlags& flags, int dw, int dh, double angle, int fileDpi, int deckDpi,
              int targetDpi, const TImageCrop& crop);
