// The program's colour value: 32 bits with red in the low byte, then green,
// then blue (the value scripts and settings have always stored). The core
// keeps colours in this form and converts to QColor only where it draws.
#pragma once

#include <QColor>
#include <QtGlobal>

using TColor = quint32;

inline constexpr TColor kWhite = 0xFFFFFF;

constexpr int ColorRed(TColor c) { return int(c & 0xFFu); }
constexpr int ColorGreen(TColor c) { return int((c >> 8) & 0xFFu); }
constexpr int ColorBlue(TColor c) { return int((c >> 16) & 0xFFu); }

// Channels outside 0..255 keep only their low byte.
constexpr TColor MakeColor(int red, int green, int blue)
{
    return TColor(quint32(red) & 0xFFu) | (TColor(quint32(green) & 0xFFu) << 8)
        | (TColor(quint32(blue) & 0xFFu) << 16);
}

// A pixel's channels in the order bitmaps store them.
struct TBgr {
    quint8 B = 0;
    quint8 G = 0;
    quint8 R = 0;
    friend bool operator==(const TBgr&, const TBgr&) = default;
};

inline QColor ToQColor(TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); }
inline TColor FromQColor(const QColor& c) { return MakeColor(c.red(), c.green(), c.blue()); }
