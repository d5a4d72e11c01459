// Colour arithmetic shared by the picture and shape code: colour values
// split into red, green and blue bytes and back, hue-saturation-brightness,
// the parsers of colour rules ("#RRGGBB+r-g+b", "#RRGGBB=r=g=b") and a few
// rounding helpers. Colour values hold red in the low byte; the brightness
// of a colour is ColorBrightness (deck/ColorCensus.h).
#pragma once

#include "toolkit/Color.h"
#include "toolkit/ColorTimeGeometry.h"

#include <QString>

#include <array>

struct TRgbTriple {
    quint8 R = 0;
    quint8 G = 0;
    quint8 B = 0;
    friend bool operator==(const TRgbTriple&, const TRgbTriple&) = default;
};

// Only the low 24 bits of a colour value carry its colour.
TRgbTriple ColorToRGBTriple(TColor colour);
TColor RGBTripleToColor(TRgbTriple triple);

THsb RGBToHSB(TColor colour);

// Hue, saturation and lightness on a scale of 0..255 each (the fractions
// 0..1 times 255, rounded): lightness (max + min) / 2 of the channels,
// saturation the spread over (max + min), or over (510 - max - min) above
// half lightness; hue the position on the colour circle, 255 being the
// full turn back at red (so it is kept within 0..254). Greys have hue and
// saturation 0.
struct THsl {
    int H = 0;
    int S = 0;
    int L = 0;
    friend bool operator==(const THsl&, const THsl&) = default;
};
THsl RgbToHsl(TColor colour);
// The inverse; the hue is taken modulo 255, saturation and lightness
// within 0..255.
TColor HslToRgb(THsl hsl);
TRgbTriple HSBToRGB(const THsb& hsb);
// The rounded hue and saturation.
int ColorHue(TColor colour);
int ColorSaturation(TColor colour);

// A colour rule: the colour text (the first 7 characters) and three numbers.
struct TColorRule {
    QString Color;
    std::array<int, 3> Values{};
};
// "#RRGGBB" followed by up to three signed offsets ("+10-5"); missing
// offsets are 0. A number before the first sign and a fourth are ignored;
// an unreadable number gives the value of its leading digits, unsigned.
TColorRule ParseColorDelta(const QString& text);
// "#RRGGBB" followed by up to three "="-separated values ("=10==50"); an
// empty or missing value is -1 (keep the component).
TColorRule ParseColorSet(const QString& text);

// step * Trunc(a / step); 0 for a step of 0.
int TruncToStep(int a, int step);
// step * Round(value / step); with keepOneStep a result of 0 gives one step.
double RoundToStep(bool keepOneStep, double value, double step);
// Round(a / 255 * 100).
int PercentOf255(int a);
