// What the image compositor is told besides the picture: the per-call
// request of a drawing line (rectangles, transparency, tiling, alpha,
// mirror and skew) and the picture options of the deck that every picture
// of a card is drawn with (IMAGEFILTER, CHROMAKEY, COLOR, TRANSFORM, the
// oversample factor), taken from a run by PictureOptionsOf
// (DeckPictureOptions.h).
#pragma once

#include "deck/DeckDrawingState.h"
#include "images/KeyTransparency.h"
#include "images/StretchFilters.h"
#include "toolkit/Color.h"
#include "toolkit/DrawParams.h"
#include "toolkit/TRect.h"

#include <QString>

#include <optional>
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

// What a picture is drawn with: the run's picture style, pointed to and not
// copied (a drawing that keys or tints differently edits a copy of its own),
// and what the line itself decides.
class TPictureOptions {
public:
    // The defaults of every style field.
    TPictureOptions() = default;
    explicit TPictureOptions(const TPictureStyle& style) : m_style(&style) {}

    const TPictureStyle& Style() const { return m_own ? *m_own : *m_style; }
    // The style for this drawing alone, copied on the first edit.
    TPictureStyle& EditStyle()
    {
        if (!m_own)
            m_own = *m_style;
        return *m_own;
    }

    bool UsePlace = false;          // project through Place
    TPlaceParams Place;
    double TileScale = 1;           // tile size factor when the line gives none
    TRandom* Random = nullptr;      // scatter of shaped gradients; a fixed generator when none

private:
    static const TPictureStyle& DefaultStyle();
    const TPictureStyle* m_style = &DefaultStyle();
    std::optional<TPictureStyle> m_own;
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
