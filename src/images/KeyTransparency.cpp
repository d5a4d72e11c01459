/*
 * Turns the pixels of a key colour into transparent white, matching by exact colour or by distance
 * in Lab. ApplyKeyTransparency takes the key from a pixel of the picture or from a list and passes
 * it to one of four functions, which differ in the test they give to the shared pixel loop.
 * KeyColorOfBitmap finds a key without changing the picture. Rows are read as 32-bit values, so
 * the picture must have 32 bits per pixel.
 */
#include "images/KeyTransparency.h"

#include "images/ArgbPixels.h"
#include "platform/LabColors.h"

#include <algorithm>
#include <numeric>

namespace {

// The colour value of a pixel (red in the low byte), alpha dropped.
TColor PixelColour(quint32 p) { return MakeColor(PixelRed(p), PixelGreen(p), PixelBlue(p)); }

TLab LabOf(TColor c) { return CachedRgbToLab(quint8(ColorRed(c)), quint8(ColorGreen(c)), quint8(ColorBlue(c))); }

template <class Keyed>
void KeyOut(QImage& picture, Keyed keyed)
{
    // The non-const scanLine detaches a shared QImage, so other copies of the picture keep their
    // pixels.
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (keyed(row[x]))
                row[x] = kTransparentWhite;
        }
    }
}

TLab PixelLab(quint32 p) { return CachedRgbToLab(quint8(PixelRed(p)), quint8(PixelGreen(p)), quint8(PixelBlue(p))); }

// The corner or centre pixel of a key mode 1..5.
QPoint KeyPoint(const QImage& picture, int mode)
{
    // The picture must not be empty: a width of 0 would give column -1.
    const int right = picture.width() - 1;
    const int bottom = picture.height() - 1;
    switch (mode) {
    case kKeyModeTopRight: return {right, 0};
    case kKeyModeBottomLeft: return {0, bottom};
    case kKeyModeBottomRight: return {right, bottom};
    // Integer halves: a picture of 5 x 4 gives column 2, row 2.
    case kKeyModeCenter: return {picture.width() / 2, picture.height() / 2};
    default: return {0, 0};
    }
}

} // namespace

void KeyOutColor(QImage& picture, TColor colour)
{
    // Rebuilt in pixel order with alpha 0, so it can be compared with a pixel whose alpha is
    // masked off; a pixel's own alpha plays no part in the match.
    const quint32 rgb = quint32(MakePixel(0, ColorRed(colour), ColorGreen(colour), ColorBlue(colour)));
    KeyOut(picture, [rgb](quint32 p) { return (p & 0xFFFFFFu) == rgb; });
}

void KeyOutColorNear(QImage& picture, TColor colour, int tolerance)
{
    const TLab key = LabOf(colour);
    KeyOut(picture, [&](quint32 p) { return ColorTripleDistance(PixelLab(p), key) <= tolerance; });
}

void KeyOutColorList(QImage& picture, const std::vector<TColor>& colours)
{
    std::vector<quint32> rgbs;
    for (const TColor c : colours)
        rgbs.push_back(MakePixel(0, ColorRed(c), ColorGreen(c), ColorBlue(c)));
    KeyOut(picture, [&rgbs](quint32 p) {
        return std::find(rgbs.begin(), rgbs.end(), p & 0xFFFFFFu) != rgbs.end();
    });
}

void KeyOutColorListNear(QImage& picture, const std::vector<TColor>& colours, const std::vector<int>& tolerances)
{
    // Without colours nothing can match, and an empty tolerance list would make the modulo below
    // divide by zero.
    if (colours.empty() || tolerances.empty())
        return;
    std::vector<TLab> keys;
    for (const TColor c : colours)
        keys.push_back(LabOf(c));
    KeyOut(picture, [&](quint32 p) {
        const TLab lab = PixelLab(p);
        for (size_t i = 0; i < keys.size(); ++i) {
            // Tolerances are used in turn: with {5, 10}, the third colour gets 5 again.
            if (ColorTripleDistance(lab, keys[i]) <= tolerances[i % tolerances.size()])
                return true;
        }
        return false;
    });
}

void ApplyKeyTransparency(QImage& picture, int keyMode, const std::vector<TColor>& keyColors,
                          const std::vector<int>& keyTolerances)
{
    if (picture.isNull())
        return;
    const int mode = keyMode & 0x7F;
    if (mode >= kKeyModeTopLeft && mode <= kKeyModeCenter) {
        const QPoint at = KeyPoint(picture, mode);
        // Copied out before the keying, which overwrites this very pixel.
        const TColor key = PixelColour(reinterpret_cast<const quint32*>(picture.constScanLine(at.y()))[at.x()]);
        const int tolerance = keyTolerances.empty() ? 0 : keyTolerances.front();
        if (tolerance != 0)
            KeyOutColorNear(picture, key, tolerance);
        else
            KeyOutColor(picture, key);
        return;
    }
    // Tolerances of {0, 0}, or none at all, sum to 0 and take the exact list; {0, 8} takes the Lab
    // way, where the first colour keys at distance 0. Starting from a qint64 keeps the sum from
    // overflowing an int.
    const qint64 sum = std::accumulate(keyTolerances.begin(), keyTolerances.end(), qint64(0));
    if (sum != 0)
        KeyOutColorListNear(picture, keyColors, keyTolerances);
    else
        KeyOutColorList(picture, keyColors);
}

TColor KeyColorOfBitmap(const QImage& picture, int keyMode, const std::vector<TColor>& keyColors)
{
    if (keyMode >= kKeyModeTopLeft && keyMode <= kKeyModeCenter) {
        if (picture.isNull())
            return 0xFFFFFF;
        const QPoint at = KeyPoint(picture, keyMode);
        return FromQColor(picture.pixelColor(at));
    }
    return keyColors.empty() ? TColor(0xFFFFFF) : keyColors.front() & 0xFFFFFFu;
}
