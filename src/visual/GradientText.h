// The colour expressions of the gradient builder: a gradient from an end
// colour through middle colours to a start colour at an angle or shape
// ("#0000FF#00FF00#FF0000@90"), or random colour stripes with their options
// ("ç" per stripe, "!" no continuation, "%" spread, "$" smoothing, "&"
// noise). The builder writes and reads only this subset of the fill
// descriptions; colours are the core's colour values.
#pragma once

#include "toolkit/Color.h"

#include <QString>

#include <vector>

struct TGradientSpec {
    TColor Start = MakeColor(255, 0, 0);
    TColor End = MakeColor(0, 0, 255);
    std::vector<TColor> Middles; // as the list shows them, first to last
    bool Random = false;
    int Angle = 0;
    int Stripes = 0;
    bool NoContinuation = false;
    int Percent = 0;
    int Smooth = 1;
    int Noise = 0;
    friend bool operator==(const TGradientSpec&, const TGradientSpec&) = default;
};

// The shape buttons: the angle each sets.
inline constexpr int kGradientLinear = 0;
inline constexpr int kGradientRadial = 360;
inline constexpr int kGradientEllipse = 361;
inline constexpr int kGradientSquare = 362;
inline constexpr int kGradientRhombus = 363;
inline constexpr int kGradientConic = 364;

// The expression: end colour, the middle colours from the last to the first,
// the start colour, then "@angle" or the random marks that differ from
// their defaults.
QString GradientText(const TGradientSpec& spec);

// The expression loaded over spec: values that cannot be read keep what
// spec had (the angle), the rest is set from the text.
TGradientSpec ReadGradientText(const QString& text, TGradientSpec spec = {});

// Start and end swapped, the middle colours in reverse order.
void ReverseGradient(TGradientSpec& spec);

struct TDeckGradients;
class QImage;

// The expression painted over the whole image with the deck's gradient
// settings, as the builder previews it; the same picture every time for
// the same expression.
void PaintGradientPreview(QImage& image, const QString& expression, const TDeckGradients& gradients);
