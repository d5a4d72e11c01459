/*
 * Recolours a rectangle of a 32-bit picture in place and leaves its alpha as it is. TColours turns
 * stored pixels into opaque colours and back; TRegion holds a copy of the colours for effects that
 * look at neighbouring or moved pixels, so that pixels already written do not feed into later
 * ones. Inside clips the rectangle to the picture, while TAreaRules measures mask and corners from
 * the rectangle it is given. Blur and noise run through NeighbourhoodPasses and supply just the
 * colour of one pixel; the other effects have loops of their own.
 */
#include "images/PixelEffects.h"

#include "images/ArgbPixels.h"
#include "images/BitmapHelpers.h"
#include "images/PixelMath.h"
#include "images/PngMask.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"
#include "toolkit/TRandom.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The colours of a surface as opaque 0xFFRRGGBB words, whatever its format;
// a written colour keeps the pixel's alpha.
class TColours {
public:
    // Keeps a reference, so the picture must outlive this object; the format is taken once, here,
    // and must not change afterwards.
    explicit TColours(QImage& picture) : m_picture(picture), m_format(picture.format()) {}

    // The effects ask this before they touch a pixel, because Row treats scan lines as 32-bit
    // words and a null picture has none.
    bool Usable() const { return !m_picture.isNull() && IsPixelFormat(m_picture.format()); }
    int Width() const { return m_picture.width(); }
    int Height() const { return m_picture.height(); }
    // constScanLine does not detach a shared QImage, so reading costs no copy; the writing variant
    // detaches one first.
    const quint32* Row(int y) const { return reinterpret_cast<const quint32*>(std::as_const(m_picture).constScanLine(y)); }
    quint32* Row(int y) { return reinterpret_cast<quint32*>(m_picture.scanLine(y)); }
    quint32 Get(int x, int y) const { return m_format.Colour(Row(y)[x]); }
    void Set(int x, int y, quint32 colour)
    {
        // The old word goes into Store along with the colour, since its alpha has to survive the
        // write.
        quint32& p = Row(y)[x];
        p = m_format.Store(p, colour);
    }

private:
    QImage& m_picture;
    TSurfaceFormat m_format;
};

// A copy of a part of the surface's colours, read at picture positions.
class TRegion {
public:
    TRegion(const TColours& colours, const QRect& part) : m_part(part)
    {
        // An empty QRect can have a negative width, which as size_t would ask for a huge vector;
        // it counts as 0 here.
        m_pixels.resize(size_t(std::max(part.width(), 0)) * size_t(std::max(part.height(), 0)));
        size_t i = 0;
        for (int y = part.top(); y <= part.bottom(); ++y)
            for (int x = part.left(); x <= part.right(); ++x)
                m_pixels[i++] = colours.Get(x, y);
    }
    quint32 At(int x, int y) const
    {
        // No bounds are tested: x and y must lie in the part, so callers copy their rectangle
        // widened by the reach of the neighbours they read.
        return m_pixels[size_t(y - m_part.top()) * size_t(m_part.width()) + size_t(x - m_part.left())];
    }
    const quint32* Row(int y) const { return &m_pixels[size_t(y - m_part.top()) * size_t(m_part.width())]; }
    const QRect& Part() const { return m_part; }

private:
    QRect m_part;
    std::vector<quint32> m_pixels;
};

// The shift is 16, 8 or 0: for 0xFF102030, k = 1 gives 0x20.
int Channel(quint32 p, int k) { return int((p >> (16 - 8 * k)) & 0xFF); } // 0 red, 1 green, 2 blue
quint32 Colour(int r, int g, int b) { return MakePixel(255, r, g, b); }

// The rectangle's pixels inside the picture and inside margin of its edges:
// columns margin..width - 1 - margin.
QRect Inside(const TColours& colours, const TEffectArea& a, int margin)
{
    // In a picture 10 wide with margin 2, an area 0..9 becomes 2..7. If nothing is left, right
    // falls below left and the QRect is empty.
    const int left = std::max(a.X1, margin);
    const int top = std::max(a.Y1, margin);
    const int right = std::min(a.X2, colours.Width() - 1 - margin);
    const int bottom = std::min(a.Y2, colours.Height() - 1 - margin);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// The mask over the rectangle and the corner test, by picture position.
class TAreaRules {
public:
    // Refers to the area instead of copying it, so the area must outlive the rules. Width and
    // height are the size the mask is stretched to.
    TAreaRules(const TEffectArea& a, int width, int height)
        : m_area(a), m_mask(a.Mask, width, height)
    {
    }
    bool Left(int x, int y) const
    {
        return m_area.CornerRadius > 0
            && OutsideRoundedRect(x, y, m_area.X1, m_area.Y1, m_area.X2, m_area.Y2, m_area.CornerRadius);
    }
    bool Masked() const { return m_mask.Usable(); }
    // The old colour moved towards the new one by the mask.
    quint32 Mix(quint32 old, quint32 made, int x, int y) const
    {
        if (!m_mask.Usable())
            return made;
        // Counting from the area's corner keeps the mask in place when the area begins left of or
        // above the picture. Old 100, new 200 and alpha 128 give 100 + 50 = 150.
        const int a = m_mask.Alpha(x - m_area.X1, y - m_area.Y1);
        return Colour(TMaskStretch::Mix(Channel(old, 0), Channel(made, 0), a),
                      TMaskStretch::Mix(Channel(old, 1), Channel(made, 1), a),
                      TMaskStretch::Mix(Channel(old, 2), Channel(made, 2), a));
    }

private:
    const TEffectArea& m_area;
    TMaskStretch m_mask;
};

// Caps from above alone: zero or a negative count passes through, and the loops then run no pass.
int Passes(int passes) { return std::min(passes, kMaxEffectPasses); }

// The 25 weights of a schema: a digit its value, anything else 1.
std::array<int, 25> SchemaWeights(const QString& schema)
{
    // Text past the 25th character is ignored. "102" gives 1, 0, 2 and then 22 ones.
    std::array<int, 25> weights;
    weights.fill(1);
    for (int i = 0; i < 25 && i < schema.size(); ++i) {
        const QChar c = schema[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            weights[size_t(i)] = c.unicode() - '0';
    }
    return weights;
}

} // namespace

namespace {

// Passes over the rectangle's pixels away from the picture's two outer rows
// and columns that the corners do not cut off: each pass reads a copy of the
// rectangle with a margin of two, prepare(copy, inside) runs first, then
// every pixel takes colour(copy, x, y).
template <class Prepare, class Make>
void NeighbourhoodPasses(QImage& picture, const TEffectArea& area, int passes, Prepare prepare, Make colour)
{
    TColours colours(picture);
    if (!colours.Usable())
        return;
    // The margin of two guarantees that the 5 x 5 cells around a pixel exist, so the colour
    // functions need no edge tests.
    const QRect inside = Inside(colours, area, 2);
    if (inside.isEmpty())
        return;
    // The mask spans the whole requested rectangle, including columns and rows that the margin cut
    // away.
    const TAreaRules rules(area, area.X2 - area.X1 + 1, area.Y2 - area.Y1 + 1);
    const QRect part = inside.adjusted(-2, -2, 2, 2);
    for (int pass = 0; pass < Passes(passes); ++pass) {
        // A fresh copy per pass: within a pass pixels see the state it began with, and the next
        // pass builds on the result.
        const TRegion copy(colours, part);
        // Has to run again in each pass, as whatever it derived from the last copy is out of date.
        prepare(copy, inside);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                // The colour function is not called for pixels cut off by a corner, so noise draws
                // no random numbers for them.
                if (!rules.Left(x, y))
                    colours.Set(x, y, rules.Mix(copy.At(x, y), colour(copy, x, y), x, y));
            }
        }
    }
}

} // namespace

void BlurArea(QImage& picture, const TEffectArea& area, int passes, const QString& schema)
{
    const std::array<int, 25> weights = SchemaWeights(schema);
    // Even weights also arise from a schema without digits or with 1 as its only digit; the row
    // sums then give the same result with fewer reads.
    const bool even = schema.isEmpty() || std::all_of(weights.begin(), weights.end(), [](int w) { return w == 1; });
    int divisor = 0;
    for (const int w : weights)
        divisor += w;
    // With 25 zeros the sums are 0 too, so the pixels turn black; the 1 just prevents an integer
    // division by zero.
    if (divisor == 0)
        divisor = 1;
    // Even weights: each pixel's sum is the sum of five row sums of five.
    std::vector<std::array<int, 3>> rowSums;
    // Shared by the two functions below: prepare fills rowSums and sums for a pass, then the
    // colour function reads them.
    QRect sums;
    const auto prepare = [&](const TRegion& copy, const QRect& inside) {
        if (!even)
            return;
        const QRect& part = copy.Part();
        // Columns of the inner rectangle but rows of the widened one: a pixel in the top row also
        // needs the row sums one and two rows above it.
        sums = QRect(inside.left(), part.top(), inside.width(), part.height());
        rowSums.assign(size_t(sums.height()) * size_t(sums.width()), {0, 0, 0});
        for (int y = sums.top(); y <= sums.bottom(); ++y) {
            const quint32* row = copy.Row(y);
            for (int x = sums.left(); x <= sums.right(); ++x) {
                std::array<int, 3>& s = rowSums[size_t(y - sums.top()) * size_t(sums.width()) + size_t(x - sums.left())];
                for (int dx = -2; dx <= 2; ++dx) {
                    const quint32 p = row[x + dx - part.left()];
                    s[0] += Channel(p, 0);
                    s[1] += Channel(p, 1);
                    s[2] += Channel(p, 2);
                }
            }
        }
    };
    NeighbourhoodPasses(picture, area, passes, prepare, [&](const TRegion& copy, int x, int y) {
        int sum[3] = {0, 0, 0};
        for (int dy = -2; dy <= 2; ++dy) {
            if (even) {
                const std::array<int, 3>& s =
                    rowSums[size_t(y + dy - sums.top()) * size_t(sums.width()) + size_t(x - sums.left())];
                for (int k = 0; k < 3; ++k)
                    sum[k] += s[size_t(k)];
                continue;
            }
            const quint32* row = copy.Row(y + dy);
            for (int dx = -2; dx <= 2; ++dx) {
                // Row by row from the top left: dy = -2, dx = -2 is index 0, the pixel itself 12,
                // and dy = 2, dx = 2 is 24.
                const int w = weights[size_t((dy + 2) * 5 + dx + 2)];
                const quint32 p = row[x + dx - copy.Part().left()];
                for (int k = 0; k < 3; ++k)
                    sum[k] += w * Channel(p, k);
            }
        }
        // Integer division drops the fraction: a sum of 3210 over 25 gives 128. Weights are not
        // negative, so the mean stays within 0..255 without a clamp.
        return Colour(sum[0] / divisor, sum[1] / divisor, sum[2] / divisor);
    });
}

void InvertArea(QImage& picture, const TEffectArea& area)
{
    TColours colours(picture);
    if (!colours.Usable())
        return;
    const QRect inside = Inside(colours, area, 0);
    const TAreaRules rules(area, area.X2 - area.X1 + 1, area.Y2 - area.Y1 + 1);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (rules.Left(x, y))
                continue;
            // Flipping the 24 colour bits turns 0x10 into 0xEF, for instance. No copy of the area
            // is needed, since the new colour depends on the pixel's own old one alone.
            const quint32 old = colours.Get(x, y);
            colours.Set(x, y, rules.Mix(old, old ^ 0x00FFFFFFu, x, y));
        }
    }
}

void NoiseArea(QImage& picture, const TEffectArea& area, int passes, int colourNoise, const QString& schema,
               TRandom& random)
{
    std::array<bool, 25> allowed;
    allowed.fill(true);
    // Any character but "0" permits its cell, letters included; digits do not weigh the chances
    // here as they weigh a blur.
    for (int i = 0; i < 25 && i < schema.size(); ++i)
        allowed[size_t(i)] = schema[i] != QLatin1Char('0');
    // Without this fallback a schema of 25 zeros would keep the draw below looping for ever.
    if (std::none_of(allowed.begin(), allowed.end(), [](bool a) { return a; }))
        allowed.fill(true);
    // The pixel takes the colour of an allowed cell (mixed by the mask with
    // its own), then each channel moves by the colour noise.
    TEffectArea unmasked = area;
    // The mask is applied inside the colour function, to the borrowed colour and before the colour
    // noise; left in here, NeighbourhoodPasses would apply it a second time.
    unmasked.Mask = nullptr;
    const TAreaRules rules(area, area.X2 - area.X1 + 1, area.Y2 - area.Y1 + 1);
    // For a noise of 10 the channels move by -5..4.
    const int half = colourNoise / 2;
    NeighbourhoodPasses(picture, unmasked, passes, [](const TRegion&, const QRect&) {}, [&](const TRegion& copy, int x, int y) {
        // Forbidden cells are drawn again, so a schema with zeros can use up more random numbers
        // and shift what later draws from the same generator return.
        int k = random.Below(25);
        while (!allowed[size_t(k)])
            k = random.Below(25);
        // k counts cells row by row: 7 is the one directly above (dx 0, dy -1), 12 the pixel
        // itself.
        quint32 made = rules.Mix(copy.At(x, y), copy.At(x + k % 5 - 2, y + k / 5 - 2), x, y);
        if (colourNoise != 0) {
            int c[3];
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = ClampByte(Channel(made, ch) + random.Below(colourNoise) - half);
            made = Colour(c[0], c[1], c[2]);
        }
        return made;
    });
}

void PixelateArea(QImage& picture, const TEffectArea& area, int blockSize)
{
    TColours colours(picture);
    // The rectangle worked on ends two short of X2 and Y2, so a difference of 2 leaves one column
    // or row, and less would leave none.
    if (!colours.Usable() || area.X2 - area.X1 < 2 || area.Y2 - area.Y1 < 2)
        return;
    // The area X1..X2 - 2, Y1..Y2 - 2, within the picture; a block larger
    // than the area is one block.
    const QRect whole(QPoint(area.X1, area.Y1), QPoint(area.X2 - 2, area.Y2 - 2));
    // At least 1, or the loops below would not advance; the guard above keeps the upper bound at 1
    // or more, as clamp requires.
    const int block = std::clamp(blockSize, 1, std::max(whole.width(), whole.height()));
    const QRect inside = whole & QRect(0, 0, colours.Width(), colours.Height());
    if (inside.isEmpty())
        return;
    // The mask spans the shortened rectangle, whereas the corners are still tested on the area's
    // full X2 and Y2.
    const TAreaRules rules(area, whole.width(), whole.height());
    // Counted in 64 bits so that adding a block near the top of the int range cannot overflow.
    for (qint64 by = area.Y1; by <= whole.bottom(); by += block) {
        for (qint64 bx = area.X1; bx <= whole.right(); bx += block) {
            // The grid hangs on the area's corner, not on the picture: with X1 = -3 and blocks of
            // 5 the first cell covers -3..1 and is cut to 0..1.
            const QRect cell = QRect(int(bx), int(by), block, block) & inside;
            if (cell.isEmpty())
                continue;
            // One block can cover a whole picture; beyond about 8.4 million bright pixels an int
            // sum would overflow.
            qint64 sum[3] = {0, 0, 0};
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const quint32 p = colours.Get(x, y);
                    for (int k = 0; k < 3; ++k)
                        sum[k] += Channel(p, k);
                }
            }
            const double count = double(cell.width()) * cell.height();
            // The mean includes pixels outside a rounded corner, which are left out at writing.
            // Ties go to the even number: a sum of 10 over 4 pixels is 2.5 and gives 2.
            const quint32 mean = Colour(RoundHalfEvenInt(double(sum[0]) / count), RoundHalfEvenInt(double(sum[1]) / count),
                                        RoundHalfEvenInt(double(sum[2]) / count));
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    if (!rules.Left(x, y))
                        colours.Set(x, y, rules.Mix(colours.Get(x, y), mean, x, y));
                }
            }
        }
    }
}

void PixelSortArea(QImage& picture, int x1, int y1, int x2, int y2, double minimum, double maximum, bool descending)
{
    TColours colours(picture);
    if (!colours.Usable())
        return;
    // The pairs i, i + 1 with x1 <= i <= x2 reach the pixels x1..x2 + 1.
    const int left = std::max(x1, 0);
    // Added in 64 bits, since x2 may be the largest int.
    const int right = int(std::min<qint64>(qint64(x2) + 1, colours.Width() - 1));
    if (right <= left)
        return;
    // The brightness is the largest channel x 100 / 255: the window is tested
    // on it, and the order follows the largest channel alone.
    const auto largest = [](quint32 p) { return std::max({Channel(p, 0), Channel(p, 1), Channel(p, 2)}); };
    std::array<bool, 256> within;
    // The largest channel has just 256 values, so the test is tabled: with a minimum of 50, 127
    // (49.8) is outside and 128 (50.2) within.
    for (int m = 0; m < 256; ++m) {
        const double b = m * 100.0 / 255;
        within[size_t(m)] = b >= minimum && b <= maximum;
    }
    // A row's colours, read once.
    const int count = right - left + 1;
    std::vector<quint32> row(static_cast<size_t>(count));
    const auto ascending = [&](quint32 a, quint32 b) { return largest(a) < largest(b); };
    const auto falling = [&](quint32 a, quint32 b) { return largest(a) > largest(b); };
    for (int y = std::max(y1, 0); y <= std::min(y2, colours.Height() - 1); ++y) {
        // Opaque pixels are their colours: such a row is sorted in place.
        quint32* stored = colours.Row(y) + left;
        // Whole words may change places where their alphas are equal. In other rows the colours
        // alone move, through row and Set, and the alpha stays at its position.
        const bool opaque = std::all_of(stored, stored + count, [](quint32 p) { return p >= kOpaque; });
        quint32* pixels = opaque ? stored : row.data();
        if (!opaque) {
            for (int i = 0; i < count; ++i)
                row[size_t(i)] = colours.Get(left + i, y);
        }
        int i = 0;
        while (i < count) {
            // A run of pixels within the window, between pixels outside it.
            const int start = i;
            while (i < count && within[size_t(largest(pixels[i]))])
                ++i;
            // The pixel at start is outside the window: stepping over it leaves it in place, and
            // without the step the loop would not end.
            if (i == start) {
                ++i;
                continue;
            }
            // Swaps happen only for a strictly brighter (darker) left pixel:
            // equal ones keep their order.
            if (descending)
                std::stable_sort(pixels + start, pixels + i, falling);
            else
                std::stable_sort(pixels + start, pixels + i, ascending);
            // Just the sorted runs are written back, so pixels outside the window keep their exact
            // stored words.
            if (!opaque) {
                for (int k = start; k < i; ++k)
                    colours.Set(left + k, y, row[size_t(k)]);
            }
        }
    }
}

void SobelContourArea(QImage& picture, const TEffectArea& area, int threshold, int thickenPasses,
                      const QString& outline, const QString& background)
{
    TColours colours(picture);
    if (!colours.Usable())
        return;
    // The gradient needs all eight neighbours, so the picture's outermost rows and columns get
    // none of their own.
    const QRect inside = Inside(colours, area, 1);
    if (inside.isEmpty())
        return;
    const auto colourOf = [](const QString& text) {
        const TColor c = HexToColor(text);
        return Colour(ColorRed(c), ColorGreen(c), ColorBlue(c));
    };
    const bool hasOutline = !outline.isEmpty();
    const bool hasBackground = !background.isEmpty();
    // Black stands in for a missing outline in the thickening below, although the first loop then
    // draws no line.
    const quint32 line = hasOutline ? colourOf(outline) : Colour(0, 0, 0);
    const quint32 ground = colourOf(background);
    const TAreaRules rules(area, area.X2 - area.X1 + 1, area.Y2 - area.Y1 + 1);
    const QRect part = inside.adjusted(-1, -1, 1, 1);
    // Greys are taken before anything is written; computed on the fly, pixels already recoloured
    // would distort the gradients of those after them.
    std::vector<int> grey(size_t(part.width()) * size_t(part.height()));
    {
        const TRegion copy(colours, part);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const quint32 p = copy.At(x, y);
                grey[size_t(y - part.top()) * size_t(part.width()) + size_t(x - part.left())] =
                    RoundHalfEvenInt(0.299 * Channel(p, 0) + 0.587 * Channel(p, 1) + 0.114 * Channel(p, 2));
            }
        }
    }
    const auto g = [&](int x, int y) {
        return grey[size_t(y - part.top()) * size_t(part.width()) + size_t(x - part.left())];
    };
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Right column minus left, the middle row counted twice: a vertical edge from 0 to 100
            // gives 400.
            const int gx = (g(x + 1, y - 1) + 2 * g(x + 1, y) + g(x + 1, y + 1))
                - (g(x - 1, y - 1) + 2 * g(x - 1, y) + g(x - 1, y + 1));
            const int gy = (g(x - 1, y + 1) + 2 * g(x, y + 1) + g(x + 1, y + 1))
                - (g(x - 1, y - 1) + 2 * g(x, y - 1) + g(x + 1, y - 1));
            // The two amounts are added instead of taking the root of their squares, so the
            // threshold is on that scale. A strong pixel without an outline colour keeps its own.
            if (std::abs(gx) + std::abs(gy) > threshold) {
                if (hasOutline)
                    colours.Set(x, y, rules.Mix(colours.Get(x, y), line, x, y));
            } else if (hasBackground) {
                colours.Set(x, y, ground);
            }
        }
    }
    for (int pass = 0; pass < Passes(thickenPasses); ++pass) {
        // Read from a copy, or a line would spread on across the rectangle within a single pass.
        const TRegion copy(colours, part);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                // Compared by exact colour: pixels that had this colour before grow too, while
                // ones the mask moved part of the way do not.
                if (copy.At(x, y) != line)
                    continue;
                // Can reach one pixel beyond the inner rectangle, which still lies in the picture
                // thanks to the margin of one.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        colours.Set(x + dx, y + dy, line);
            }
        }
    }
}

void PosterizeArea(QImage& picture, const TEffectArea& area, int levels, bool dither)
{
    TColours colours(picture);
    if (!colours.Usable())
        return;
    const QRect inside = Inside(colours, area, 0);
    if (inside.isEmpty())
        return;
    // Three levels make a step of 127.5 and the values 0, 128 and 255, so 60 becomes 0 and 100
    // becomes 128.
    const double step = levels < 2 ? 255 : 255.0 / (levels - 1);
    // Every value met is a whole number 0..255: its level once for all.
    std::array<int, 256> level;
    for (int v = 0; v < 256; ++v)
        level[size_t(v)] = RoundHalfEvenInt(step * double(RoundHalfEven(v / step)));
    const TAreaRules rules(area, area.X2 - area.X1 + 1, area.Y2 - area.Y1 + 1);
    // The errors carried to this row and the next, per picture column and
    // channel; only the rectangle's columns and their neighbours are met.
    const int width = colours.Width();
    // Two rows of three channels in one block; current and next point to its halves and change
    // places after each row.
    std::vector<double> errors(dither ? size_t(width) * 6 : 0, 0.0);
    double* current = errors.data();
    double* next = dither ? errors.data() + size_t(width) * 3 : nullptr;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const quint32 old = colours.Get(x, y);
            int q[3];
            for (int k = 0; k < 3; ++k) {
                int v = Channel(old, k);
                // Carried errors can push a value past either end; the clamp keeps it a valid
                // index into level.
                if (dither)
                    v = std::clamp(RoundHalfEvenInt(v + current[size_t(x) * 3 + size_t(k)]), 0, 255);
                q[k] = level[size_t(v)];
                if (!dither)
                    continue;
                // With 100 rounded to 128, e is -28: -12.25 goes right, and -5.25, -8.75 and -1.75
                // go to the row below. The mask plays no part in the error.
                const double e = v - q[k];
                if (x + 1 < width)
                    current[size_t(x + 1) * 3 + size_t(k)] += e * 7 / 16;
                if (y + 1 < colours.Height()) {
                    if (x > 0)
                        next[size_t(x - 1) * 3 + size_t(k)] += e * 3 / 16;
                    next[size_t(x) * 3 + size_t(k)] += e * 5 / 16;
                    if (x + 1 < width)
                        next[size_t(x + 1) * 3 + size_t(k)] += e * 1 / 16;
                }
            }
            colours.Set(x, y, rules.Mix(old, Colour(q[0], q[1], q[2]), x, y));
        }
        if (dither) {
            // The finished row's half is zeroed after the swap, or its errors would be added again
            // two rows on.
            std::swap(current, next);
            std::fill(next, next + size_t(width) * 3, 0.0);
        }
    }
}

void TwirlArea(QImage& picture, int x1, int y1, int x2, int y2, double level, double level2, bool level2Given)
{
    TColours colours(picture);
    if (!colours.Usable() || qint64(x2) - x1 < 4 || qint64(y2) - y1 < 4)
        return;
    const QRect inside = QRect(QPoint(x1, y1), QPoint(x2, y2)) & QRect(0, 0, colours.Width(), colours.Height());
    if (inside.isEmpty())
        return;
    // Pixels fetch their colours from elsewhere in the rectangle, so they must read it as it was.
    const TRegion copy(colours, inside);
    // A whole pixel, with the half dropped: 0..9 has its centre at 4.
    const int cx = int((qint64(x1) + x2) / 2);
    const int cy = int((qint64(y1) + y2) / 2);
    // Half the diagonal: 5 for a rectangle 0..8 by 0..6.
    const double reach = std::sqrt(std::pow((x2 - x1) / 2.0, 2) + std::pow((y2 - y1) / 2.0, 2));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double rho = std::sqrt(dx * dx + dy * dy);
            if (rho <= 0)
                continue;
            const double t = rho / reach;
            double extra = level * (1 - t);
            // With level 2 and level2 1, t = 0.25 turns by 1.5 and t = 0.75 by 0.5; both branches
            // meet at level2 when t is 0.5.
            if (level2Given)
                extra = t <= 0.5 ? level + (level2 - level) * t / 0.5 : level2 * (1 - (t - 0.5) / 0.5);
            // Works backwards, from target to source, so no holes arise. As y grows downwards, a
            // positive angle fetches from further clockwise and the picture appears turned
            // anticlockwise.
            const double theta = std::atan2(dy, dx) + extra;
            const double sx = cx + rho * std::cos(theta);
            const double sy = cy + rho * std::sin(theta);
            // A source outside the rectangle leaves the pixel its own colour; the negated form
            // also catches NaN.
            if (!(sx >= x1 && sx <= x2 && sy >= y1 && sy <= y2))
                continue;
            const int px = RoundHalfEvenInt(sx);
            const int py = RoundHalfEvenInt(sy);
            // A source beyond the picture's edge has no colour to give.
            if (inside.contains(px, py))
                colours.Set(x, y, copy.At(px, py));
        }
    }
}

void EmbossArea(QImage& picture, const TEffectArea& area, int intensity, int direction)
{
    TColours colours(picture);
    if (!colours.Usable())
        return;
    // Shrunk at the picture's edge so that a neighbour exists in each direction. The mask is
    // therefore stretched over the shrunken rectangle, whereas the blur's spans the requested one.
    TEffectArea clamped = area;
    clamped.X1 = std::max(area.X1, 1);
    clamped.Y1 = std::max(area.Y1, 1);
    clamped.X2 = std::min(area.X2, colours.Width() - 2);
    clamped.Y2 = std::min(area.Y2, colours.Height() - 2);
    if (clamped.Y2 < clamped.Y1 || clamped.X2 < clamped.X1)
        return;
    static constexpr int kOffsets[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    // Directions out of range take the nearest end: 0 is north, 9 north-west.
    const int* offset = kOffsets[std::clamp(direction, 1, 8) - 1];
    const QRect inside(QPoint(clamped.X1, clamped.Y1), QPoint(clamped.X2, clamped.Y2));
    // Neighbours above and to the left are already overwritten on the surface, so greys come from
    // this copy.
    const TRegion copy(colours, inside.adjusted(-1, -1, 1, 1));
    const TAreaRules rules(clamped, inside.width(), inside.height());
    const auto grey = [&](int x, int y) {
        const quint32 p = copy.At(x, y);
        return (Channel(p, 0) + Channel(p, 1) + Channel(p, 2)) / 3;
    };
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Flat areas give 128. With intensity 2, grey 120 beside 100 gives 2 x 20 + 128 = 168.
            // The product is formed in 64 bits, as a large intensity would overflow an int.
            const qint64 v = qint64(intensity) * (grey(x, y) - grey(x + offset[0], y + offset[1])) + 128;
            const int g = int(std::clamp<qint64>(v, 0, 255));
            colours.Set(x, y, rules.Mix(copy.At(x, y), Colour(g, g, g), x, y));
        }
    }
}
