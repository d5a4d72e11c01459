// The painters of fill descriptions: linear gradients along one or more
// axes, the shaped gradients (radial, elliptic, rectangular, rhombic, conic,
// star), value noise and random colours (with spread, runs and smoothing).
// Each repaints the rectangle (right and bottom exclusive) of a card
// surface: only the pixels of the key colour with keyOnly, every pixel
// without. Painted pixels are opaque.
#pragma once

#include "images/ArgbPixels.h"
#include "toolkit/Color.h"
#include "toolkit/TRect.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <cmath>
#include <vector>

class TRandom;

// Passes of smoothing, octaves of noise and run lengths beyond these
// change nothing visible; a script asking for more gets these.
inline constexpr int kMaxSmoothing = 64;
inline constexpr int kMaxNoiseOctaves = 16;
inline constexpr int kMaxRunLength = 1000;

// The pixels one painter repaints: the rectangle within the image, and
// which of them have the key colour.
class TFillTarget {
public:
    TFillTarget(QImage& image, const TRect& area, TColor key, bool keyOnly);

    QImage& Image() { return m_image; }
    // The whole rectangle as given, and the part of it inside the image.
    const TRect& Area() const { return m_area; }
    const TRect& Clip() const { return m_clip; }
    bool KeyOnly() const { return m_keyOnly; }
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
            CopyOverKey(row, pixels.data(), pixels.size(), key);
        }
    }
    // The pixels of row that equal key take those of pixels.
    static void CopyOverKey(quint32* row, const quint32* pixels, size_t count, quint32 key);
    // Notes which pixels have the key colour now (the reference of the
    // keyed smoothing); a painter that smooths calls it before painting.
    void KeepKeyMask();
    // Count passes of four-neighbour averaging over the rectangle with its
    // right column and bottom row (as SmoothArea takes its edges): every
    // pixel without keyOnly, with it only the pixels KeepKeyMask found in
    // the key colour.
    void Smooth(int count);

    static quint32 OpaquePixel(TColor colour)
    {
        return MakePixel(255, ColorRed(colour), ColorGreen(colour), ColorBlue(colour));
    }

private:
    // The smoothed rectangle: the clip with the right column and bottom row.
    TRect SmoothedArea() const;

    QImage& m_image;
    TRect m_area;
    TRect m_clip;
    TColor m_key;
    quint32 m_keyPixel;
    bool m_keyOnly;
    QImage m_reference; // by KeepKeyMask: the key colour where the image had it
};

// The colour segments of one gradient: segment j runs from colour j to
// colour j + 1 (a single colour makes one flat segment). The map has a
// letter per segment, used cyclically: "0" a sharp step at the middle of
// the segment, "1".."9" and "A".."K" a step moved at random by up to
// +-1.28 times the level (10..200), any other letter (or no map) a
// smooth blend.
struct TGradientData {
    int SegmentCount = 0;
    std::vector<int> StartR, StartG, StartB;
    std::vector<int> EndR, EndG, EndB;
    std::vector<int> DeltaR, DeltaG, DeltaB;
    QString Map;

    TGradientData() = default;
    TGradientData(const std::vector<TColor>& colours, const QString& map);

    // "#RRGGBB" items written one after another (a pair that is not
    // hexadecimal counts as 0); an empty text gives black.
    void Parse(const QString& colours, const QString& map);
    void SetColours(const std::vector<TColor>& colours);
    void SetSegmentCount(int count);
    void SetMap(const QString& map) { Map = map; }
    // The noise level of segment j: -1 smooth, else 0..200.
    int Level(int j) const;
    // A channel of segment j at position v (0..256) with the random value r:
    // smooth start + delta * v / 256, else the start or the end colour's.
    double RedAt(int j, double r, double v) const { return At(StartR, EndR, DeltaR, j, r, v); }
    double GreenAt(int j, double r, double v) const { return At(StartG, EndG, DeltaG, j, r, v); }
    double BlueAt(int j, double r, double v) const { return At(StartB, EndB, DeltaB, j, r, v); }
    // A value 0..255 placed into its segment: v * SegmentCount, then 256 off
    // for each whole segment passed while it is above 256.
    void Place(double v, int& segment, double& position) const;
    // The rounded colour of the value (limited to 0..255; NaN reads as 0);
    // a random value is drawn only for a noisy segment.
    TColor ColourAt(double v, TRandom& random) const;

private:
    double At(const std::vector<int>& start, const std::vector<int>& end, const std::vector<int>& delta, int j,
              double r, double v) const;
};

// A gradient value limited to 0..255; NaN counts as 0.
inline double LimitGradientValue(double v)
{
    return v != v ? 0.0 : std::clamp(v, 0.0, 255.0);
}

// Blend of several axes (the GRADIENTS type).
enum TAxisBlend { kAxisNearest, kAxisSecond, kAxisMeanOfTwo, kAxisMeanOfAll, kAxisWeighted };

// One axis (two points): the value 255 at points[1], 0 at points[0].
// Several axes: points[0] is the centre, points[i + 1] the end of axis i,
// whose value runs from 0 at its end through the centre to 255 at the
// mirrored point; angles[i] its direction. The type picks how a pixel takes
// its colour: 0 the axis nearest to the pixel's direction, 1 the second
// nearest, 2 the root mean square of these two, 3 that of all axes, 4 the
// mean of all weighted by the pixel's distance to each axis's origin. Any
// other type leaves the pixels.
void FillGradientLinear(TFillTarget& target, const std::vector<QPoint>& points, const std::vector<QPoint>& origins,
                        const std::vector<TGradientData>& gradients, const std::vector<double>& angles, int type,
                        TRandom& random);

// The shaped gradients, solid at the centre: kind 0 radial, 1 elliptic, 2
// rectangular, 3 rhombic, 4 conic, 5 star of points arms. The centre is the
// rectangle's ((Left + Right) div 2, (Top + Bottom) div 2), or centre when
// useCentre; the scale 255 / (distance from the rectangle's centre to its
// top-left corner) times compression.
struct TShapedFill {
    int Kind = 0;
    int Points = 5;
    bool UseCentre = false;
    QPoint Centre;
    double Compression = 1;
    double Rotation = 0; // degrees
    double Factor = 1;
    double Twist = 0;
    double Scatter = 0;  // degrees either way, drawn per pixel
};
void FillGradientShaped(TFillTarget& target, const TGradientData& gradient, const TShapedFill& shape,
                        TRandom& random);

// Value noise: a field of random values shaped by the compression
// (MakeNoise), octaves smoothed and summed (PerlinNoise), painted in grey
// for exactly white and black, else along the colours; then smoothing
// passes.
void FillNoise(TFillTarget& target, const std::vector<TColor>& colours, int octaves, int smoothPasses,
               double compression, TRandom& random);

// A noise field indexed [x][y] (stored x-major).
struct TNoiseField {
    int Width = 0;
    int Height = 0;
    std::vector<double> Values;
    double At(int x, int y) const { return Values[size_t(x) * size_t(Height) + size_t(y)]; }
};
// Uniform values r in [0, 1), shaped unless the compression c is 0 or 1:
// c > 0 r^c below one half, 1 - (1 - r)^c above (towards the outer
// colours); c < 0 with e = |c|: 0.5 (2r)^(1/e) below one half,
// 1 - 0.5 (2 (1 - r))^(1/e) above (towards the inner colours).
TNoiseField MakeNoise(int width, int height, double compression, TRandom& random);
double ShapeNoiseValue(double r, double compression);
// Octave k: the field sampled every 2^k cells and blended bilinearly
// between the samples, wrapping at the edges.
TNoiseField SmoothNoise(const TNoiseField& field, int octave);
// Octaves 0..o - 1 weighted 0.5 for o - 1, 0.25 for o - 2 and so on, over
// the sum of the weights.
TNoiseField PerlinNoise(const TNoiseField& field, int octaves);

// Random colours of the list, or with a spread (percent) colours on the way
// from a random colour of the list to the next; with a run length a pixel
// continues its left neighbour's colour except once in 5 x runLength
// (paintedOnly: only a colour of the list or made by the spread); then
// smoothing passes.
void FillRandomColors(TFillTarget& target, const std::vector<TColor>& colours, bool paintedOnly, int spread,
                      int smoothPasses, int runLength, TRandom& random);

// 180 - ||b - a| - 180|: the angle between two directions in degrees.
inline double AngleDiff(double a, double b)
{
    const double d = b - a;
    return 180 - std::abs(std::abs(d) - 180);
}
