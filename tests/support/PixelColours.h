// Colours the drawing tests look for: red, green and blue bytes as the
// low 24 bits (what Rgb reads off a picture; white is the program's kWhite),
// and opaque ARGB values.
#pragma once

#include "toolkit/Color.h"

#include <QImage>

inline constexpr unsigned kBlack = 0x000000u;
inline constexpr unsigned kRed = 0xFF0000u;
inline constexpr unsigned kGreen = 0x00FF00u;
inline constexpr unsigned kBlue = 0x0000FFu;
inline constexpr unsigned kYellow = 0xFFFF00u;

inline constexpr QRgb kOpaqueWhite = 0xFFFFFFFFu;
inline constexpr QRgb kOpaqueBlack = 0xFF000000u;
inline constexpr QRgb kOpaqueBlue = 0xFF0000FFu;

// The colour of a pixel without its alpha.
inline unsigned Rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFFu;
}
