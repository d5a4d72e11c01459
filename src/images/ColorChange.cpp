/*
 * Recolours a rectangle of a picture in place, pixel by pixel. The source colours are converted
 * once up front; each pixel then looks for its nearest source, must pass the level and corner
 * tests, and gets a new colour built from the paired destination, the mask and the mode. Pixels
 * that fail a test are left as they are. TSurfaceFormat translates between stored pixels and plain
 * colours on the way in and out.
 */
#include "images/ColorChange.h"

#include "images/ArgbPixels.h"
#include "images/BitmapHelpers.h"
#include "images/ColorMath.h"
#include "images/PixelMath.h"
#include "images/PngMask.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A source colour in both models with the channels of its paired destination, prepared before the
// pixel loop so that nothing here is converted again per pixel.
struct TSource {
    int Rgb[3];
    int Hsl[3];
    int Destination[3];
};

// |a - b| of two fractions a / 255 and b / 255, rounded: 1 from 128 on.
int RoundedFractionDifference(int a, int b) { return std::abs(a - b) >= 128 ? 1 : 0; }

} // namespace

void ColorChangeArea(QImage& picture, const TColorChange& change)
{
    // The test for empty destinations also protects the modulo below, which divides by their
    // count.
    if (picture.isNull() || !IsPixelFormat(picture.format()) || change.Sources.empty()
        || change.Destinations.empty())
        return;
    // After clamping, a reversed or wholly outside rectangle leaves the loops nothing to do.
    const int x1 = std::clamp(change.X1, 0, picture.width());
    const int x2 = std::clamp(change.X2, 0, picture.width());
    const int y1 = std::clamp(change.Y1, 0, picture.height());
    const int y2 = std::clamp(change.Y2, 0, picture.height());
    std::vector<TSource> sources;
    for (size_t i = 0; i < change.Sources.size(); ++i) {
        const TColor s = change.Sources[i];
        const TColor d = change.Destinations[i % change.Destinations.size()];
        const THsl hsl = RgbToHsl(s);
        sources.push_back({{ColorRed(s), ColorGreen(s), ColorBlue(s)},
                           {hsl.H, hsl.S, hsl.L},
                           {ColorRed(d), ColorGreen(d), ColorBlue(d)}});
    }
    const TMaskStretch mask(change.Mask, x2 - x1 + 1, y2 - y1 + 1);
    const TSurfaceFormat format(picture.format());
    for (int y = y1; y < y2; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = x1; x < x2; ++x) {
            const quint32 stored = row[x];
            const quint32 p = format.Colour(stored);
            const int pixel[3] = {PixelRed(p), PixelGreen(p), PixelBlue(p)};
            int hsl[3] = {0, 0, 0};
            // HSL is needed for matching without UseRgb and for the variable HSL mode, which may
            // be combined with RGB matching.
            if (!change.UseRgb || change.Mode == kChangeVariableHsl) {
                const THsl h = RgbToHsl(MakeColor(pixel[0], pixel[1], pixel[2]));
                hsl[0] = h.H;
                hsl[1] = h.S;
                hsl[2] = h.L;
            }
            // The nearest source and the largest difference from it.
            const TSource* nearest = nullptr;
            int nearestSum = 0;
            int largest = 0;
            for (const TSource& s : sources) {
                int sum = 0;
                int most = 0;
                for (int k = 0; k < 3; ++k) {
                    const int d = change.UseRgb ? std::abs(pixel[k] - s.Rgb[k])
                                                : RoundedFractionDifference(hsl[k], s.Hsl[k]);
                    sum += d;
                    most = std::max(most, d);
                }
                // The sum chooses the source, but the largest single difference is what the level
                // tests. Differences 10, 0, 0 (sum 10) win over 4, 4, 4 (sum 12), so at level 5
                // the pixel stays unchanged although the second source is within the level.
                if (!nearest || sum < nearestSum) {
                    nearest = &s;
                    nearestSum = sum;
                    largest = most;
                }
            }
            // In HSL each difference is 0 or 1, so level 0 asks for three zeros and a level of 1
            // or more lets every pixel through.
            if (largest > change.Level)
                continue;
            if (change.CornerRadius > 0 && OutsideRoundedRect(x, y, x1, y1, x2, y2, change.CornerRadius))
                continue;
            int made[3];
            for (int k = 0; k < 3; ++k) {
                made[k] = nearest->Destination[k];
                if (mask.Usable()) {
                    const int a = mask.Alpha(x - x1, y - y1);
                    // The mix runs between the source and destination colours, not from the
                    // pixel's own colour; the variable modes add the pixel's offset afterwards.
                    made[k] = TMaskStretch::Mix(nearest->Rgb[k], nearest->Destination[k], a);
                }
            }
            TColor result = MakeColor(made[0], made[1], made[2]);
            if (change.Mode == kChangeVariableRgb) {
                // Keeps the pixel's distance from its source: source 100, pixel 110 and
                // destination 200 give 210. The sum can leave the byte range, hence the clamp.
                result = MakeColor(ClampByte(made[0] - (nearest->Rgb[0] - pixel[0])),
                                   ClampByte(made[1] - (nearest->Rgb[1] - pixel[1])),
                                   ClampByte(made[2] - (nearest->Rgb[2] - pixel[2])));
            } else if (change.Mode == kChangeVariableHsl) {
                const THsl target = RgbToHsl(result);
                // The sums may leave 0..255 here because HslToRgb wraps the hue and clamps the
                // other two: target hue 250, source 10 and pixel 20 give 260, which is read as 5.
                result = HslToRgb({target.H - (nearest->Hsl[0] - hsl[0]), target.S - (nearest->Hsl[1] - hsl[1]),
                                   target.L - (nearest->Hsl[2] - hsl[2])});
            }
            row[x] = format.Store(stored, MakePixel(255, ColorRed(result), ColorGreen(result), ColorBlue(result)));
        }
    }
}
