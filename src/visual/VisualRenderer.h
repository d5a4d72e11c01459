// The visual editor draws every object with the handlers that build the
// cards: the object's line goes to its directive's handler, range test off,
// on a picture of the card's size in the backdrop colour, after the
// settings objects above it (the last EDGE, BRUSH and FONT, every FONTRANGE,
// ICON and HTML definition) were applied to the deck. The picture, cut to
// the rectangle the handler recorded, becomes the object's layer over the
// card: opaque, transparent where the backdrop shows, or half transparent,
// by the tool.
#pragma once

#include "toolkit/TRect.h"
#include "visual/TVisualModel.h"

#include <QImage>
#include <QRectF>
#include <QRgb>

#include <memory>
#include <vector>

class TDeck;
class TEngine;
struct TDeckDrawingState;

// The deck the editor draws on: a copy of deck's run (its labels, icons and
// drawing state with it) that shares its validated script, so that nothing
// the editor draws or defines reaches the deck itself.
std::unique_ptr<TDeck> VisualEditorDeck(const TDeck& deck);

// What a picture leaves undrawn: red, green and blue 254.
inline constexpr QRgb kVisualBackdrop = 0xFFFEFEFE;

// One drawing of an object's line.
struct TVisualPicture {
    QImage Picture; // the card's pixels, the backdrop where nothing was drawn
    TRect Element;  // the element rectangle the handler recorded, card pixels
    QRect Drawn;    // the box of every pixel off the backdrop outside Element (empty: none)
};

// An object's layer over the card, in work pixels.
struct TVisualLayer {
    QImage Image;          // the layer's bitmap (ARGB32 premultiplied)
    QRectF Location;       // where it lies over the card
    double Opacity = 1;    // frames are half transparent
};

// Layer modes of the tool table.
enum TVisualLayerMode : int {
    kLayerOpaque = 0,
    kLayerTransparent = 1,       // the backdrop is not drawn
    kLayerFontTransparent = 2,   // transparent when the deck's font has the T flag
    kLayerFlagTransparent = 3,   // transparent when the third trailing item holds T or B
    kLayerHalfTransparent = 4,   // blended at half opacity
};

// The box of the image's pixels off the backdrop within the area (empty:
// none).
QRect PixelsOffBackdrop(const QImage& image, const QRect& area);
// The same, the pixels within the hole left out.
QRect PixelsOffBackdropAround(const QImage& image, const QRect& area, const QRect& hole);
// The part of the picture a drawing covers: its element rectangle and every
// pixel off the backdrop.
QRect DrawnArea(const TVisualPicture& picture);
// The layer of a picture: its source rectangle drawn, scaled, over a bitmap
// of location's size (rounded up), the backdrop made transparent when
// transparent is set; half gives half opacity (frames).
TVisualLayer MakeVisualLayer(const TVisualPicture& picture, const QRect& source, const QRectF& location,
                             bool transparent, bool half = false);

// The work area's grid on a transparent picture of that size (at least a
// pixel): a red cross with arms of a hundredth of the width, a pixel thick,
// at every inner crossing of hSteps columns and vSteps rows.
QImage VisualGridPicture(int width, int height, double hSteps, double vSteps);

// The layers drawn in order over a white card of that size.
QImage ComposeVisualLayers(const QSize& card, const std::vector<const TVisualLayer*>& layers);

class TVisualRenderer {
public:
    // Draws on deck, through engine's handlers; the deck's drawing state as
    // it is now is what every drawing starts from.
    TVisualRenderer(TEngine& engine, TDeck& deck);
    ~TVisualRenderer();
    TVisualRenderer(const TVisualRenderer&) = delete;
    TVisualRenderer& operator=(const TVisualRenderer&) = delete;

    // The tool's line (its parameters) drawn for card on a picture of the
    // card's pixel size that holds nothing else, after the settings objects
    // of the model's rows 0..lastStateRow that the tool draws with (none for
    // -1) were applied. The picture shares the renderer's scratch pixels:
    // drop it before the next drawing, which would otherwise copy them.
    TVisualPicture DrawVisualObject(const TVisualModel& model, int toolRow, const QString& params, int card,
                                    int lastStateRow);

    // The object drawn for the model's current card as the editor shows it:
    // a data tool without data as a black placeholder rectangle, with the
    // settings above it; its layer placed by its position in per cent, or
    // where the drawing put it. Nothing for a setting. The model learns the
    // place of an object whose position the drawing alone knows.
    std::optional<TVisualLayer> RenderObject(TVisualModel& model, int id);

    // The objects to draw again after the object of that row changed: the
    // rows below an EDGE (BRUSH) up to the next one, the texts below a FONT
    // or FONTRANGE, every ICONS after an ICON, every HTMLTEXT after an HTML
    // definition, and the object itself when it draws.
    static std::vector<int> DependentsOf(const TVisualModel& model, int row);
    // The objects that change with the card shown: those drawn again per
    // card and those whose drawing line holds braces.
    static std::vector<int> CardDependent(const TVisualModel& model);

    // The rectangle in work pixels the object's own position gives, when
    // each value is a percentage (or 0); nothing otherwise.
    static std::optional<QRectF> ObjectRectFromParams(const TVisualModel& model, const TVisualObject& object);
    // A rectangle of card pixels in work pixels.
    QRectF ElementToView(const TVisualModel& model, const TRect& element) const;

private:
    // The settings objects a tool draws with, applied in order.
    void ApplyStates(const TVisualModel& model, int toolRow, int lastStateRow, int card, QImage& surface);
    bool CallHandler(const QString& directive, const QString& params, int card, bool forced, QImage& surface);
    // The scratch picture of that size, the backdrop everywhere again.
    void ClearScratch(int width, int height);
    // The part the last drawing covered, the backdrop again.
    void ClearDirty();
    // Where the tool's drawing left pixels off the backdrop outside the
    // element rectangle.
    QRect FindDrawn(int toolRow, const TRect& element) const;

    TEngine& m_engine;
    TDeck& m_deck;
    std::unique_ptr<TDeckDrawingState> m_baseline;
    // One card-sized picture serves every drawing: only the part the last
    // drawing covered is cleared before the next. A renderer leaves it clean
    // for the next one of this thread.
    QImage m_scratch;
    QRect m_dirty;
};
