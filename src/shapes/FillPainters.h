// The painters of fill descriptions: random colours (with spread, stripes
// and smoothing), value noise, linear gradients along one or more axes and
// the shaped gradients (radial, ellipse, square, rhombus, conic, star). Each
// repaints an area of a card surface: only the pixels of the key colour
// with keyOnly, every pixel without. Painted pixels are opaque.
#pragma once

#include "images/ArgbPixels.h"
#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QPointF>
#include <QString>

#include <algorithm>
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
    TColor Pixel(int x, int y) const;
    // Every wanted pixel, row by row from the top left, takes colour(x, y)
    // (a TColor) before the next one is asked for. A pixel is wanted when it
    // has the key colour up to its own turn: painting one pixel never
    // changes whether another is wanted.
    template <class Colour>
    void Paint(Colour colour)
    {
        for (int y = m_clip.Top; y < m_clip.Bottom; ++y) {
            auto* row = reinterpret_cast<quint32*>(m_image.scanLine(y));
            for (int x = m_clip.Left; x < m_clip.Right; ++x) {
                if (!m_keyOnly || row[x] == m_keyPixel)
                    row[x] = OpaquePixel(colour(x, y));
            }
        }
    }
    // The same for painters that draw no random numbers per pixel, a row at
    // a time: fill(y, pixels) writes the opaque pixels of the clip's columns
    // of row y, and the wanted ones are copied into the image.
    template <class Fill>
    void PaintRows(Fill fill)
    {
        std::vector<quint32> pixels(size_t(m_clip.Width()));
        for (int y = m_clip.Top; y < m_clip.Bottom; ++y) {
            fill(y, pixels.data());
            quint32* row = reinterpret_cast<quint32*>(m_image.scanLine(y)) + m_clip.Left;
            const quint32 key = m_keyPixel;
            if (!m_keyOnly) {
                std::copy(pixels.begin(), pixels.end(), row);
                continue;
            }
            // Written every time, so that the loop runs several pixels at once.
            for (size_t i = 0; i < pixels.size(); ++i)
                row[i] = row[i] == key ? pixels[i] : row[i];
        }
    }
    // Notes which pixels have the key colour now; a painter that smooths
    // calls it before painting.
    void KeepKeyMask();
    // Count passes of four-neighbour averaging over the area: every pixel
    // without keyOnly, with it only the pixels KeepKeyMask found in the key
    // colour.
    void Smooth(int count);

    static quint32 OpaquePixel(TColor colour)
    {
        return MakePixel(255, ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
    }

private:
    QImage& m_image;
    TRect m_area;
    TRect m_clip;
    TColor m_key;
    quint32 m_keyPixel;
    bool m_keyOnly;
    std::vector<quint8> m_keyMask; // by KeepKeyMask, row by row over the clip
};

// The colours of one gradient and how it passes from one to the next: the
// map has a character per segment (cyclically): "0" to "9" and "A" to "K"
// a noisy transition of 0 % to 200 %, any other character a smooth one.
// The painters read the colour at a value v in 0..255 (clamped): segment j
// of n covers 256 / n, its colours mixed by the place r in it (0..256):
// smoothly per channel round(a + (b - a) * r / 256), noisily a or b as a
// random threshold about 128 falls.
struct TGradientStops {
    std::vector<TColor> Colours; // at least two
    QString Map;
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
