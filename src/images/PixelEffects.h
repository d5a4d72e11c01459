// The pixel effects of COLORCHANGE on a rectangle of a card surface: blur,
// invert, noise, pixelation, pixel sort, Sobel contour, posterize, twirl
// and emboss. They change the surface's colours in place (its alpha stays)
// and share three conventions: the rectangle X1..X2, Y1..Y2 with both ends
// included, the PNG mask whose alpha a moves an old channel o towards the
// effect's value n as o + Trunc((n - o) * a / 255), stretched over the
// rectangle, and the rounded corners of radius r that leave out the pixels
// outside the rounded rectangle. Nothing is kept between calls.
#pragma once

#include <QImage>
#include <QString>

class TRandom;
struct TPngMask;

// The rectangle an effect works on, with its mask (nullptr, or a mask
// without alpha, for none) and corner radius (0 for square corners).
struct TEffectArea {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int CornerRadius = 0;
    const TPngMask* Mask = nullptr;
};

// More passes than this change nothing that shows; a level asking for
// more gets this many.
inline constexpr int kMaxEffectPasses = 1000;

// Each pass: every channel becomes the weighted sum of the 5 x 5
// neighbourhood (of the picture as the pass found it) div the sum of the
// weights. The schema gives the 25 weights row by row from the top left
// (a character that is no digit, or missing, weighs 1; all 1 without a
// schema; a sum of 0 divides by 1). The two outermost rows and columns of
// the picture never change.
void BlurArea(QImage& picture, const TEffectArea& area, int passes, const QString& schema);

// Every channel c becomes 255 - c.
void InvertArea(QImage& picture, const TEffectArea& area);

// Each pass: every pixel takes the colour of a random cell of its 5 x 5
// neighbourhood (the cells whose schema character is "0" are never drawn,
// unless none is left); with a colour noise n every channel then moves by
// Random(n) - n div 2. The two outermost rows and columns never change.
void NoiseArea(QImage& picture, const TEffectArea& area, int passes, int colourNoise, const QString& schema,
               TRandom& random);

// Blocks of blockSize x blockSize from (X1, Y1) take the rounded mean of
// their pixels in X1..X2 - 2, Y1..Y2 - 2 (the mask stretched over that
// area); a rectangle narrower than 3 pixels is left.
void PixelateArea(QImage& picture, const TEffectArea& area, int blockSize);

// In every row Y1..Y2, the pixels X1..X2 + 1 whose brightness (the largest
// channel x 100 / 255) lies within minimum..maximum are sorted by it,
// ascending or descending; the others never move and split the row into
// runs sorted apart. Equal brightnesses keep their order.
void PixelSortArea(QImage& picture, int x1, int y1, int x2, int y2, double minimum, double maximum, bool descending);

// Every pixel (away from the picture's edge) whose Sobel gradient of grey
// exceeds the threshold takes the outline colour ("#RRGGBB", mixed by the
// mask), every other the background colour (not mixed); an empty text
// gives no colour. Then each thickening pass grows the outline colour
// (black without one) by one pixel on every side.
void SobelContourArea(QImage& picture, const TEffectArea& area, int threshold, int thickenPasses,
                      const QString& outline, const QString& background);

// Every channel to one of levels values (two below 2), row by row; with
// dither the rounding error is spread by Floyd-Steinberg weights.
void PosterizeArea(QImage& picture, const TEffectArea& area, int levels, bool dither);

// Turns the rectangle's pixels about its centre by an angle (radians) that
// falls from level at the centre to 0 at the corners, or with level2 from
// level at the centre through level2 halfway to 0 at the corners.
void TwirlArea(QImage& picture, int x1, int y1, int x2, int y2, double level, double level2, bool level2Given);

// Grey of intensity x (grey - grey of the neighbour in the direction) +
// 128, directions 1 north .. 8 north-west clockwise.
void EmbossArea(QImage& picture, const TEffectArea& area, int intensity, int direction);
