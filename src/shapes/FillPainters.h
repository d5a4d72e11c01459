// The painters of fill descriptions: random colours (with spread, stripes
// and smoothing), value noise, linear gradients along one or more axes and
// the shaped gradients (radial, ellipse, square, rhombus, conic, star). Each
// repaints an area of a card surface: only the pixels of the key colour
// with keyOnly, every pixel without. Painted pixels are opaque.
#pragma once

#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

class TRandom;

// Passes of smoothing, octaves of noise and stripe levels beyond these
// change nothing visible; a script asking for more gets these.
inline constexpr int kMaxSmoothing = 64;
inline constexpr int kMaxNoiseOctaves = 16;
inline constexpr int kMaxStripeLevel = 1000;

// The pixels one painter repaints: the area (right and bottom exclusive)
// within the image, and which of them have the key colour.
class TFillTarget {
public:
    TFillTarget(QImage& image, const TRect& area, TColor key, bool keyOnly);

    QImage& Image() { return m_image; }
    // The whole area as given, and the part of it inside the image.
    const TRect& Area() const { return m_area; }
    const TRect& Clip() const { return m_clip; }
    bool Empty() const { return m_clip.Right <= m_clip.Left || m_clip.Bottom <= m_clip.Top; }
    // Whether the pixel (inside Clip) is repainted.
    bool Wanted(int x, int y) const
    {
        return !m_keyOnly || m_keyMask[size_t(y - m_clip.Top) * size_t(m_clip.Width()) + size_t(x - m_clip.Left)];
    }
    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor colour);
    // Every wanted pixel, row by row from the top left: paint(x, y).
    template <class Paint>
    void ForEach(Paint paint)
    {
        for (int y = m_clip.Top; y < m_clip.Bottom; ++y) {
            for (int x = m_clip.Left; x < m_clip.Right; ++x) {
                if (Wanted(x, y))
                    paint(x, y);
            }
        }
    }
    // Count passes of four-neighbour averaging over the area: every pixel
    // with keyOnly only the pixels that had the key colour before painting.
    void Smooth(int count);

private:
    QImage& m_image;
    TRect m_area;
    TRect m_clip;
    TColor m_key;
    bool m_keyOnly;
    std::vector<bool> m_keyMask;
};

// The colours of one gradient and how it passes from one to the next: the
// map has a character per segment (cyclically): "0" to "9" and "A" to "K"
// a noisy transition of 0 % to 200 %, any other character a smooth one.
struct TGradientStops {
    std::vector<TColor> Colours; // at least two
    QString Map;
    // The colour at v in 0..255 (clamped), drawing from random for noisy segments.
    TColor At(double v, TRandom& random) const;
};

// Each wanted pixel a colour of the palette at random; with spread a
// colour on the way between two neighbouring palette colours; with a stripe
// level s the left neighbour's colour continues (about 1 pixel in 5s starts
// afresh), with paletteOnly only when that colour belongs to the palette.
// Then smoothing passes.
void RandomColourFill(TFillTarget& target, const std::vector<TColor>& palette, int stripeLevel, int smoothing,
                      int spread, bool paletteOnly, TRandom& random);

// Value noise of octaves octaves, reshaped by compression (neither 0 nor
// +-1 skews the values towards the outer or the inner colours), coloured
// along the palette (grey levels for exactly black and white); then
// smoothing passes.
void NoiseFill(TFillTarget& target, const std::vector<TColor>& palette, double compression, int smoothing,
               int octaves, TRandom& random);

// The settings of the shaped gradients.
struct TShapedGradient {
    int Kind = 0;       // 0 radial, 1 ellipse, 2 square, 3 rhombus, 4 conic, 5 star
    int Points = 5;     // of the star
    QPointF Centre;     // used when UseCentre; else the area's centre
    bool UseCentre = false;
    double Compression = 1;
    double Rotation = 0; // degrees
    double Scatter = 0;  // degrees either way, drawn per pixel
    double Twist = 0;
    double Factor = 1;
};
void SpecialGradientFill(TFillTarget& target, const TGradientStops& stops, const TShapedGradient& shape,
                         TRandom& random);

// One axis of a linear gradient: its value runs from 0 at From to 255 at To.
struct TGradientAxis {
    QPointF From;
    QPointF To;
    TGradientStops Stops;
    QPointF Origin;
};
// How a pixel between several axes takes its colour.
enum TAxisBlend { kAxisNearer, kAxisFarther, kAxisMean, kAxisAll, kAxisWeighted };
// One axis: its colour. Several (all running from the same centre): the
// two axes whose directions bound the pixel's direction decide (nearer,
// farther, their mean), or all of them (mean, or weighted by the pixel's
// nearness to each axis's origin).
void AxisGradientFill(TFillTarget& target, const std::vector<TGradientAxis>& axes, TAxisBlend blend,
                      TRandom& random);
