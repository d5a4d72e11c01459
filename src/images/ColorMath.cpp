/*
 * Converts colours between packed values, hue-saturation-brightness in doubles and HSL in whole
 * numbers, and reads the two kinds of colour rule. Both models take their hue from HueSixths,
 * which divides by the channel spread, so greys are sorted out before it is called. Both rule
 * parsers split their text with ReadRuleNumbers and read digits with RuleNumber; each passes its
 * own separators and its own way of storing a number. The step and percent helpers at the end
 * stand alone.
 */
#include "images/ColorMath.h"

#include "images/PixelMath.h"
#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// The hue of channels whose largest is mx and whose spread d is not 0, in
// sixths of the colour circle from red (-1..5; below 0 for the sixth
// before red).
double HueSixths(double r, double g, double b, double mx, double d)
{
    // The exact comparison holds because mx is a copy of one of the channels. On a tie red goes
    // first: magenta (255, 0, 255) gives -1, which the callers turn into 5 sixths or 300 degrees.
    if (mx == r)
        return (g - b) / d;
    if (mx == g)
        return (b - r) / d + 2;
    return (r - g) / d + 4;
}

} // namespace

TRgbTriple ColorToRGBTriple(TColor colour)
{
    return {quint8(ColorRed(colour)), quint8(ColorGreen(colour)), quint8(ColorBlue(colour))};
}

TColor RGBTripleToColor(TRgbTriple triple) { return MakeColor(triple.R, triple.G, triple.B); }

THsb RGBToHSB(TColor colour)
{
    const double r = ColorRed(colour);
    const double g = ColorGreen(colour);
    const double b = ColorBlue(colour);
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double d = mx - mn;
    // Black has no largest channel to divide by and counts as unsaturated. Saturation is 0 exactly
    // when the spread is 0, so the test below also keeps HueSixths from dividing by zero. For
    // (200, 100, 50) the result is hue 20, saturation 75 and brightness about 78.4.
    const double s = mx == 0 ? 0 : d * 255 / mx;
    double hue = s != 0 ? HueSixths(r, g, b, mx, d) * 60 : 0;
    if (hue < 0)
        hue += 360;
    return {hue, s * 100 / 255, mx * 100 / 255};
}

TRgbTriple HSBToRGB(const THsb& hsb)
{
    if (hsb.Saturation == 0) {
        const quint8 v = quint8(RoundByte(hsb.Brightness * 255 / 100));
        return {v, v, v};
    }
    const double s = hsb.Saturation / 100;
    const double v = hsb.Brightness / 100;
    const double h = hsb.Hue / 360 * 6;
    // For the hues RGBToHSB gives, from 0 to below 360, i is the sector 0..5 and f the position
    // within it. One channel stays at v, one at p, and the third rises through t or falls through
    // q.
    const double i = std::floor(h);
    const double f = h - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    double r = v, g = p, b = q; // the last case
    switch (TruncInt(i)) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: break;
    }
    return {quint8(RoundByte(r * 255)), quint8(RoundByte(g * 255)), quint8(RoundByte(b * 255))};
}

THsl RgbToHsl(TColor colour)
{
    const int r = ColorRed(colour);
    const int g = ColorGreen(colour);
    const int b = ColorBlue(colour);
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    THsl hsl;
    hsl.L = RoundHalfEvenInt((mx + mn) / 2.0);
    // Greys leave here with hue and saturation 0. Past this point the sum lies in 1..509, so
    // neither divisor below can be 0.
    if (mx == mn)
        return hsl;
    const double d = mx - mn;
    const double sum = mx + mn;
    hsl.S = RoundHalfEvenInt(255 * d / (sum <= 255 ? sum : 510 - sum));
    double hue = HueSixths(r, g, b, mx, d);
    if (hue < 0)
        hue += 6;
    // Rounding can reach 255, the full turn, which must read as red: (255, 0, 1) gives about
    // 254.8, rounds to 255 and becomes 0.
    hsl.H = RoundHalfEvenInt(hue * 255 / 6) % 255;
    return hsl;
}

TColor HslToRgb(THsl hsl)
{
    // The remainder of a negative number is negative in C++, so 255 is added before the second
    // modulo: -10 becomes 245.
    const double h = double(((hsl.H % 255) + 255) % 255) / 255;
    const double s = std::clamp(hsl.S, 0, 255) / 255.0;
    const double l = std::clamp(hsl.L, 0, 255) / 255.0;
    if (s == 0) {
        const int v = RoundByte(l * 255);
        return MakeColor(v, v, v);
    }
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    // The three channels read the same curve a third of a turn apart: it rises from p to q, stays
    // at q, falls back and rests at p. As h is within 0..1, a single step of 1 is enough to wrap
    // t.
    const auto channel = [p, q](double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        double v = p;
        if (t < 1.0 / 6)
            v = p + (q - p) * 6 * t;
        else if (t < 0.5)
            v = q;
        else if (t < 2.0 / 3)
            v = p + (q - p) * (2.0 / 3 - t) * 6;
        return RoundByte(v * 255);
    };
    return MakeColor(channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3));
}

// A hue just short of the full turn rounds up to 360, not back to 0: (255, 0, 1) gives 360.
int ColorHue(TColor colour) { return RoundHalfEvenInt(RGBToHSB(colour).Hue); }
int ColorSaturation(TColor colour) { return RoundHalfEvenInt(RGBToHSB(colour).Saturation); }

namespace {

// The value of a number text: the whole text when it is an integer, else
// its leading digits (0 when there are none), with whether it was whole.
std::pair<int, bool> RuleNumber(const QString& text)
{
    qint64 value = 0;
    qsizetype i = 0;
    // The cap is applied at each digit, so a long number stops at the largest int and can still be
    // negated. The test below 128 keeps out the digits of other scripts, for which subtracting '0'
    // would give a wrong value.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min<qint64>(value * 10 + (text[i].unicode() - '0'), std::numeric_limits<int>::max());
    return {int(value), i == text.size() && !text.isEmpty()};
}

// Splits the text after the colour at the separator characters; each
// closed number goes to the next of the three values through assign.
template <class IsSeparator, class Assign>
void ReadRuleNumbers(const QString& rest, IsSeparator isSeparator, Assign assign)
{
    bool started = false; // a number before the first separator is ignored
    QChar sign;
    QString number;
    int k = 0;
    const auto close = [&] {
        if (started && k < 3)
            assign(k++, number, sign);
        number.clear();
    };
    for (const QChar c : rest) {
        if (isSeparator(c)) {
            // Closing comes before the new sign is stored, because the number just read belongs to
            // the sign in front of it.
            close();
            started = true;
            sign = c;
        } else {
            number += c;
        }
    }
    // The last number has no separator after it and would be lost without this call.
    close();
}

} // namespace

TColorRule ParseColorDelta(const QString& text)
{
    TColorRule rule;
    rule.Color = text.left(7);
    if (text.size() == 7)
        return rule;
    ReadRuleNumbers(
        text.mid(7), [](QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('-'); },
        [&rule](int k, const QString& number, QChar sign) {
            // Two signs in a row give an empty number, read as 0 but still taking its place: "+-5"
            // sets the values 0, -5, 0.
            const auto [value, whole] = RuleNumber(number);
            rule.Values[size_t(k)] = whole && sign == QLatin1Char('-') ? -value : value;
        });
    return rule;
}

TColorRule ParseColorSet(const QString& text)
{
    TColorRule rule;
    rule.Color = text.left(7);
    // Set before the early return, so that a bare colour keeps every component.
    rule.Values = {-1, -1, -1};
    if (text.size() == 7)
        return rule;
    ReadRuleNumbers(
        text.mid(7), [](QChar c) { return c == QLatin1Char('='); },
        [&rule](int k, const QString& number, QChar) {
            rule.Values[size_t(k)] = number.isEmpty() ? -1 : RuleNumber(number).first;
        });
    return rule;
}

// Truncation goes towards zero, also for negative values: -17 with step 5 gives -15.
int TruncToStep(int a, int step)
{
    // A real division: a step of 0 gives an infinite quotient, truncated to 0.
    return step == 0 ? 0 : step * TruncInt(double(a) / step);
}

double RoundToStep(bool keepOneStep, double value, double step)
{
    // With keepOneStep, value 2 and step 5, the quotient 0.4 rounds to 0 and the result is 5; a
    // small negative value gives 5 as well.
    const double result = step * double(RoundHalfEven(value / step));
    return keepOneStep && result == 0 ? step : result;
}

int PercentOf255(int a) { return RoundHalfEvenInt(a / 255.0 * 100); }
