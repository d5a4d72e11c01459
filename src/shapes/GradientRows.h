// Gradients prepared once per fill, so that a pixel costs a few operations:
// the stops per segment, an axis's projection, and whole rows of values and
// colours at once for the painters that draw no random numbers per pixel.
// Every value is the plain formula's, term for term (a row kernel computes
// the same operations in the same order, several pixels at a time), so the
// pixels are exactly those of a pixel-by-pixel painter.
#pragma once

#include "shapes/FillPainters.h"
#include "toolkit/Color.h"

#include <algorithm>
#include <cmath>
#include <vector>

class TRandom;

// A channel value (well within +-2^51) rounded half to even, as RoundHalfEven
// does, without a library call: adding and taking away 1.5 * 2^52 leaves
// the nearest integer in the default rounding mode (the build keeps strict
// floating point).
inline int RoundChannel(double x)
{
    constexpr double kShift = 6755399441055744.0;
    return int((x + kShift) - kShift);
}

// The colours of a gradient prepared for painting: the value v in 0..255
// (limited; NaN reads as 0) placed into its segment as TGradientData
// places it.
class TStopTable {
public:
    explicit TStopTable(const TGradientData& gradient);

    // No segment is noisy: a colour needs no random numbers.
    bool Smooth() const { return m_smooth; }
    TColor At(double v, TRandom& random) const
    {
        if (m_smooth)
            return SmoothAt(v);
        return m_gradient.ColourAt(v, random);
    }
    // The colour at v; only for Smooth stops.
    TColor Colour(double v) const { return SmoothAt(v); }
    // The opaque pixels of count values; only for Smooth stops.
    void Pixels(const double* values, int count, quint32* pixels) const;

private:
    struct TSegment {
        double Start[3]; // the channels of the first colour
        double Span[3];  // second minus first, per channel
    };
    // Per channel round(a + (b - a) * r / 256). Where two segments meet
    // (r 256 of one, 0 of the next) both give the same colour, so the
    // segment may be taken as the whole number of 256 steps.
    static TColor Mix(const TSegment& s, double r)
    {
        return MakeColor(RoundChannel(s.Start[0] + s.Span[0] * r / 256), RoundChannel(s.Start[1] + s.Span[1] * r / 256),
                         RoundChannel(s.Start[2] + s.Span[2] * r / 256));
    }
    TColor SmoothAt(double v) const;

    TGradientData m_gradient;
    std::vector<TSegment> m_segments;
    int m_count = 0; // segments
    bool m_smooth = true;
};

// One axis of a linear gradient: the value 255 * p / |a|^2 of a pixel's
// projection p = (x - x0) ax + (y - y0) ay on the axis a from (x0, y0),
// limited to 0..255; 0 everywhere for an axis without length.
class TAxisLine {
public:
    TAxisLine(QPointF from, QPointF to);

    double Value(double x, double y) const
    {
        if (m_length == 0)
            return 0;
        return LimitGradientValue(255 * ((x - m_fromX) * m_ax + (y - m_fromY) * m_ay) / m_length);
    }
    // The values of the count pixels from (left, y) rightwards.
    void RowValues(int left, int y, int count, double* values) const;
    // The value at a projection (x - x0) * ax + (y - y0) * ay.
    double ValueOfProjection(double projection) const
    {
        return m_length == 0 ? 0 : LimitGradientValue(255 * projection / m_length);
    }
    double FromX() const { return m_fromX; }
    double FromY() const { return m_fromY; }
    double StepX() const { return m_ax; }
    double StepY() const { return m_ay; }

private:
    double m_fromX;
    double m_fromY;
    double m_ax;
    double m_ay;
    double m_length;
};

// The radial gradient's value: the distance from the centre times scale.
struct TRadialValue {
    double CentreX;
    double CentreY;
    double Scale;

    double Value(double x, double y) const
    {
        const double dx = x - CentreX;
        const double dy = y - CentreY;
        return std::sqrt(dx * dx + dy * dy) * Scale;
    }
    void RowValues(int left, int y, int count, double* values) const;
    // The value at a squared distance.
    double ValueOfSquare(double square) const { return std::sqrt(square) * Scale; }
};

// Paints every wanted pixel of the target with the stops' colour at the
// source's value, a row at a time (Smooth stops only).
template <class Source>
void PaintRowsOfValues(TFillTarget& target, const TStopTable& stops, const Source& source)
{
    const TRect& clip = target.Clip();
    std::vector<double> values(size_t(clip.Width()));
    target.PaintRows([&](int y, quint32* pixels) {
        source.RowValues(clip.Left, y, clip.Width(), values.data());
        stops.Pixels(values.data(), clip.Width(), pixels);
    });
}

// Pixels by a whole-number key, each computed on its first use. Painted
// pixels are opaque, so 0 marks a key not met yet.
class TKeyedPixels {
public:
    explicit TKeyedPixels(size_t size) : m_pixels(size, 0) {}
    template <class Compute>
    quint32 Get(size_t key, Compute compute)
    {
        quint32& pixel = m_pixels[key];
        if (pixel == 0)
            pixel = compute(key);
        return pixel;
    }

private:
    std::vector<quint32> m_pixels;
};

// Where the axis's ends and the pixels lie on whole numbers, a pixel's
// projection (x - x0) * ax + (y - y0) * ay is a whole number computed
// exactly, and its colour depends on that number alone: each one met is
// computed once. False (nothing painted) when the numbers are not whole or
// would need more entries than the area has pixels.
bool PaintAxisByProjection(TFillTarget& target, const TStopTable& stops, const TAxisLine& axis);
// The same for a radial gradient about a centre on whole or half pixels:
// the colour depends on the squared distance alone.
bool PaintRadialByDistance(TFillTarget& target, const TStopTable& stops, const TRadialValue& radial);
