// Hue, saturation and brightness of colour values, the model in which the
// colour registers step and shift their colours: hue in degrees 0..360 (0
// for greys), saturation and brightness in percent 0..100; and the COLORS
// values that change them.
#pragma once

#include "toolkit/Color.h"

#include <QString>

#include <array>

struct THsbColor {
    double Hue = 0;
    double Saturation = 0;
    double Brightness = 0;
};

// Saturation (max - min) * 100 / max (0 for black), brightness max * 100 / 255.
THsbColor ColorToHsb(TColor colour);
// The inverse; each channel rounded, hue taken modulo 360, saturation and
// brightness kept within 0..100.
TColor HsbToColor(const THsbColor& hsb);

// A COLORS value that changes saturation, brightness and hue: the colour
// text and the three numbers in that order.
struct THsbChange {
    QString Colour;
    std::array<double, 3> Values{};
};
// colour + signed numbers ("#FF0000+10-5+30"): a missing or unreadable
// number is 0.
THsbChange ParseHsbShift(const QString& text);
// colour + "=" numbers ("#FF0000=10==30"): a missing, empty or unreadable
// number is -1 (keep that component).
THsbChange ParseHsbSet(const QString& text);
