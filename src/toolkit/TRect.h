// An integer rectangle given by its four edges, as the language's geometry
// works with it: Width is Right - Left and Height is Bottom - Top (unlike
// QRect, whose right edge is one pixel inside).
#pragma once

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};
