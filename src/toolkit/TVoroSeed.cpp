/*
 * Builds a seed from its position, colour, weight and gradient text, and mixes its gradient
 * colours for a given fraction.
 */
#include "toolkit/TVoroSeed.h"

#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>

TVoroSeed::TVoroSeed(QPointF position, TColor colour, double weight, const QString& gradientText,
                     const TColorParser& parseColor)
    : X(position.x()), Y(position.y()), Colour(colour),
      B(quint8(ColorBlue(colour))), G(quint8(ColorGreen(colour))), R(quint8(ColorRed(colour))),
      Weight(weight == 0.0 ? 1.0 : weight)
{
    constexpr int kColourTextLength = 7;
    const int pieces = int(gradientText.size() / kColourTextLength);
    // Without a whole piece or a parser the seed keeps its default gradient, the single colour 0.
    if (pieces == 0 || !parseColor)
        return;
    GradientColours.clear();
    GradientColours.reserve(size_t(pieces));
    for (int i = 0; i < pieces; ++i)
        GradientColours.push_back(parseColor(gradientText.mid(i * kColourTextLength, kColourTextLength)));
    GradientCount = pieces;
}

TBgr TVoroSeed::ColourAt(double f) const
{
    const int n = int(GradientColours.size());
    const TColor last = n > 0 ? GradientColours.back() : 0;
    auto bgr = [](TColor c) {
        return TBgr{quint8(ColorBlue(c)), quint8(ColorGreen(c)), quint8(ColorRed(c))};
    };
    if (n < 2 || !std::isfinite(f))
        return bgr(last);
    f = std::clamp(f, 0.0, 1.0);
    // The n colours stand at equal steps over 0..1. With three colours step is 0.5, so f = 0.75
    // gives c = 1 and t = 0.5, halfway between the second and third. At f = 1 c reaches n - 1,
    // where no next colour exists.
    const double step = 1.0 / (n - 1);
    const int c = int(std::trunc(f / step));
    if (c >= n - 1)
        return bgr(last);
    const double t = (f - step * c) / step;
    const TColor a = GradientColours[size_t(c)];
    const TColor b = GradientColours[size_t(c) + 1];
    auto mix = [t](int from, int to) {
        return quint8(std::clamp(RoundHalfEvenInt(from + (to - from) * t), 0, 255));
    };
    return TBgr{mix(ColorBlue(a), ColorBlue(b)), mix(ColorGreen(a), ColorGreen(b)),
                mix(ColorRed(a), ColorRed(b))};
}
