// The largest bitmap the program makes. A card, the canvas or a picture a
// script asks for beyond it would need gigabytes of memory: the validation
// refuses it instead of letting the build fail to allocate.
#pragma once

#include <QtGlobal>

inline constexpr qint64 kMaxBitmapBytes = qint64(1) << 30; // 32 bits a pixel
inline constexpr qint64 kMaxBitmapSide = 65536;

inline bool BitmapTooLarge(qint64 width, qint64 height)
{
    if (width > kMaxBitmapSide || height > kMaxBitmapSide)
        return true;
    return width > 0 && height > 0 && width * height * 4 > kMaxBitmapBytes;
}
