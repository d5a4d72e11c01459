/*
 * Converts colours to hue, saturation and brightness and back, and reads the two text forms that
 * change these components. The parsers only split the text and collect numbers; the colour part
 * stays unread text, and applying the change is left to the caller.
 */
#include "deck/ColorHsb.h"

#include "toolkit/NumberText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// The largest channel picks the 120-degree third of the circle, and the difference of the other
// two shifts the hue within it. For red 255, green 128, blue 0 the sector is 128 / 255 = 0.502, so
// the hue is about 30.1.
THsbColor ColorToHsb(TColor colour)
{
    const int r = ColorRed(colour);
    const int g = ColorGreen(colour);
    const int b = ColorBlue(colour);
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    THsbColor hsb;
    hsb.Brightness = high * 100.0 / 255.0;
    if (high == 0 || high == low)
        return hsb;
    const double span = high - low;
    hsb.Saturation = span * 100.0 / high;
    double sector = 0;
    if (high == r)
        sector = (g - b) / span;
    else if (high == g)
        sector = 2 + (b - r) / span;
    else
        sector = 4 + (r - g) / span;
    hsb.Hue = sector * 60.0;
    // Red with more blue than green gives a negative sector: 255, 0, 128 yields -30.1, stored as
    // 329.9.
    if (hsb.Hue < 0)
        hsb.Hue += 360.0;
    return hsb;
}

TColor HsbToColor(const THsbColor& hsb)
{
    const double value = std::clamp(hsb.Brightness, 0.0, 100.0) / 100.0 * 255.0;
    const double saturation = std::clamp(hsb.Saturation, 0.0, 100.0) / 100.0;
    if (saturation == 0 || !std::isfinite(hsb.Hue)) {
        const int grey = RoundHalfEvenInt(value);
        return MakeColor(grey, grey, grey);
    }
    double hue = std::fmod(hsb.Hue, 360.0);
    if (hue < 0)
        hue += 360.0;
    const double sector = hue / 60.0;
    // Adding 360 to a tiny negative hue can round to exactly 360, which would give sector 6; the
    // cap keeps it in the last one.
    const int index = std::min(int(sector), 5);
    const double fraction = sector - index;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * fraction);
    const double t = value * (1 - saturation * (1 - fraction));
    // These are the channels of sector 0; the switch rearranges them for sectors 1 to 5.
    double channels[3] = {value, t, p};
    switch (index) {
    case 1: channels[0] = q; channels[1] = value; channels[2] = p; break;
    case 2: channels[0] = p; channels[1] = value; channels[2] = t; break;
    case 3: channels[0] = p; channels[1] = q; channels[2] = value; break;
    case 4: channels[0] = t; channels[1] = p; channels[2] = value; break;
    case 5: channels[0] = value; channels[1] = p; channels[2] = q; break;
    default: break;
    }
    return MakeColor(RoundHalfEvenInt(channels[0]), RoundHalfEvenInt(channels[1]), RoundHalfEvenInt(channels[2]));
}

namespace {

// A number of a COLORS value ("." as decimal point); nothing when it does not read.
bool ReadValue(const QString& text, double& value)
{
    bool ok = false;
    const double read = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(read))
        value = read;
    return ok && std::isfinite(read);
}

} // namespace

THsbChange ParseHsbShift(const QString& text)
{
    THsbChange change;
    qsizetype i = 0;
    while (i < text.size() && text[i] != QLatin1Char('+') && text[i] != QLatin1Char('-'))
        ++i;
    change.Colour = text.left(i);
    size_t k = 0;
    while (i < text.size() && k < change.Values.size()) {
        const bool negative = text[i] == QLatin1Char('-');
        qsizetype end = i + 1;
        // Each sign ends the number before it, so an exponent with a sign, such as 1e+2, is read
        // as two numbers.
        while (end < text.size() && text[end] != QLatin1Char('+') && text[end] != QLatin1Char('-'))
            ++end;
        double value = 0;
        ReadValue(text.mid(i + 1, end - i - 1), value);
        change.Values[k++] = negative ? -value : value;
        i = end;
    }
    return change;
}

THsbChange ParseHsbSet(const QString& text)
{
    THsbChange change;
    change.Values = {-1, -1, -1};
    const QStringList parts = text.split(QLatin1Char('='));
    change.Colour = parts.first();
    // Splitting keeps empty parts, so positions hold: "#FF0000=10==30" gives 10, -1, 30. Parts
    // after the third number are ignored.
    for (qsizetype k = 1; k < parts.size() && k <= qsizetype(change.Values.size()); ++k) {
        double value = -1;
        if (!ReadValue(parts[k], value))
            value = -1;
        change.Values[size_t(k - 1)] = value;
    }
    return change;
}
