// What the image compositor is told besides the picture: the per-call
// request of a drawing line (rectangles, transparency, tiling, alpha,
// mirror and skew) and the picture options of the deck that every picture
// of a card is drawn with (IMAGEFILTER, CHROMAKEY, COLOR, TRANSFORM, the
// oversample factor), filled from a deck by PictureOptionsOf
// (DeckPictureOptions.h).
#pragma once

#include "images/KeyTransparency.h"
#include "images/StretchFilters.h"
#include "toolkit/Color.h"
#include "toolkit/DrawParams.h"
#include "toolkit/TRect.h"

#include <QString>

#include <vector>

class TRandom;

// The defaults of InitDrawParams with level 0: a record that draws nothing
// until a level is given (the HTML text starts from it).
inline void InitDrawParamsZero(TDrawParams& params)
{
    InitDrawParams(params);
    params.StartAlpha = 0;
}

// The plain placement: the corners where the picture's are, no light.
inline void InitPlaceParams(TPlaceParams& params) { params = TPlaceParams(); }

struct TPictureOptions {
    quint8 Filter = kFilterLinear;  // stretch filter 0..6
    quint8 Blend = 0;               // blend mode 0..15 (BlendModes.h)
    QString MaskFile;               // PNG whose alpha masks the picture; empty = none
    QString Tint;                   // COLOR gains "#RRGGBB"; empty = none
    QString BriConSat;              // COLOR brightness, contrast, saturation "#BBCCSS"
    quint8 KeyMode = kKeyModeTopLeft;
    std::vector<TColor> KeyColors{0xFFFFFF};
    std::vector<int> KeyTolerances{0};
    bool UsePlace = false;          // project through Place
    TPlaceParams Place;
    double TileScale = 1;           // tile size factor when the line gives none
    TRandom* Random = nullptr;      // scatter of shaped gradients; a fixed generator when none
};

struct TImageDraw {
    TRect SrcRect;    // source pixels
    TRect DestRect;   // canvas pixels; may reach beyond the canvas
    bool Transparent = false;
    bool Tile = false;
    int TileWidth = 0;   // 0: from the source size and the tile scale
    int TileHeight = 0;
    TDrawParams Draw;    // alpha level or gradient
    bool FlipH = false;
    bool FlipV = false;
    double SkewX = 0;
    double SkewY = 0;
};
