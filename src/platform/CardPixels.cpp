/*
 * Works on pictures as rows of 32-bit pixels: it shrinks them by averaging square blocks, makes
 * them opaque, and tests or measures their colours. Nothing is kept between calls, so the
 * functions can be called in any order. One row test for full alpha decides whether a picture's
 * memory can be relabelled as another format instead of converted. The two functions that relabel
 * return a null picture when it cannot, and they differ in who keeps the pixels alive. Sizes that
 * do not divide evenly are handed back unreduced.
 */
#include "platform/CardPixels.h"

#include "toolkit/CpuClones.h"

#include <QColorSpace>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr QRgb kOpaqueAlpha = 0xFF000000u;

// Sums of up to 16 x 16 channel values fit a 16-bit lane.
constexpr int kMaxFactor = 16;

// The pixel's four channels in the four 16-bit lanes of a word, so that one
// addition sums all four.
inline quint64 Lanes(quint32 p)
{
    // Blue and red stay at bits 0 and 16, while green and alpha move up to bits 32 and 48. The
    // largest sum, 256 pixels of 255, is 65280, so no lane carries into the next.
    return quint64(p & 0x00ff00ffu) | (quint64(p & 0xff00ff00u) << 24);
}

} // namespace

// Both sides must divide exactly: 300 x 200 passes for factor 4, 301 x 200 does not. The reduction
// relies on this to read whole blocks only.
bool ReducesByWhole(const QImage& picture, int factor)
{
    return factor >= 2 && factor <= kMaxFactor && !picture.isNull() && picture.width() % factor == 0
        && picture.height() % factor == 0;
}

QImage ReduceByWhole(const QImage& picture, int factor)
{
    if (!ReducesByWhole(picture, factor))
        return picture;
    const bool usable
        = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
    // Means of premultiplied pixels weigh each colour by how much of it shows.
    const QImage source = usable ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int sourceWidth = source.width();
    const int width = sourceWidth / factor;
    const int height = source.height() / factor;
    QImage out(width, height, source.format());
    if (out.isNull())
        return out;
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    const quint32 count = quint32(factor) * quint32(factor);
    const quint32 half = count / 2;
    // (sum + half) / count as a multiplication: exact for sums this small,
    // and far cheaper than four divisions a pixel.
    const quint64 reciprocal = ((quint64(1) << 32) + count - 1) / count;
    const auto mean = [half, reciprocal](quint64 sum) {
        return quint32((quint64(quint32(sum & 0xffff) + half) * reciprocal) >> 32);
    };
    // The column sums of the factor rows behind one output row.
    std::vector<quint64> columns(static_cast<size_t>(sourceWidth), 0);
    for (int y = 0; y < height; ++y) {
        // Without clearing, the sums of the previous output row would be added to this one.
        std::fill(columns.begin(), columns.end(), quint64(0));
        for (int r = 0; r < factor; ++r) {
            const auto* row = reinterpret_cast<const quint32*>(source.constScanLine(y * factor + r));
            for (int x = 0; x < sourceWidth; ++x)
                columns[size_t(x)] += Lanes(row[x]);
        }
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        const quint64* column = columns.data();
        // The column pointer runs on through the row, factor sums per pixel, and ends exactly at
        // the source width because that width is a multiple of the factor.
        for (int x = 0; x < width; ++x) {
            quint64 sum = 0;
            for (int k = 0; k < factor; ++k)
                sum += *column++;
            // Lanes: blue, red, green, alpha from the lowest.
            line[x] = mean(sum >> 48) << 24 | mean(sum >> 16) << 16 | mean(sum >> 32) << 8 | mean(sum);
        }
    }
    return out;
}

QImage OpaqueRgb32(const QImage& picture)
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied && picture.format() != QImage::Format_ARGB32)
        return picture.convertToFormat(QImage::Format_RGB32);
    const bool premultiplied = picture.format() == QImage::Format_ARGB32_Premultiplied;
    QImage out(picture.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    const int width = picture.width();
    const int height = picture.height();
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        auto* line = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const quint32 p = in[x];
            // Unpremultiplying restores the full colour before the alpha is forced to 255: alpha
            // 128 with a stored red of 64 becomes red 128. Pixels already at 255 skip that, and a
            // premultiplied pixel of alpha 0 becomes black.
            line[x] = 0xff000000u | (premultiplied && qAlpha(p) != 255 ? qUnpremultiply(p) : p);
        }
    }
    return out;
}

// ANDs all pixels together and looks at the alpha once at the end: a single alpha below 255 leaves
// a zero bit in the top byte. There is no early exit within the row, and a width of 0 counts as
// opaque.
QUILLOR_AVX2_CLONES
bool OpaqueRow(const uchar* row, int width)
{
    // Qt's rows of 32-bit pixels are aligned to their words.
    const quint32* pixels = reinterpret_cast<const quint32*>(row);
    quint32 all = 0xFF000000u;
    for (int x = 0; x < width; ++x)
        all &= pixels[x];
    return (all & 0xFF000000u) == 0xFF000000u;
}

// Compares whole stored words, alpha included, and sets the colour only when it returns true. The
// colour is the raw word, so it is premultiplied if the picture is.
bool OneColour(const QImage& picture, QRgb& colour)
{
    if (picture.isNull() || picture.depth() != 32)
        return false;
    const int width = picture.width();
    const auto* first = reinterpret_cast<const quint32*>(picture.constScanLine(0));
    for (int x = 1; x < width; ++x)
        if (first[x] != first[0])
            return false;
    // Every other row compared with the first: most cards differ within a
    // few rows.
    const size_t bytes = size_t(width) * 4;
    for (int y = 1; y < picture.height(); ++y)
        if (std::memcmp(picture.constScanLine(y), first, bytes) != 0)
            return false;
    colour = first[0];
    return true;
}

namespace {

bool AllOpaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        if (!OpaqueRow(picture.constScanLine(y), picture.width()))
            return false;
    }
    return true;
}

} // namespace

// At alpha 255 premultiplied and straight pixels are the same bits, so only the format label
// changes. The view does not own the pixels: the picture must outlive it and keep its memory
// unchanged meanwhile.
QImage OpaqueAsStraight(const QImage& picture)
{
    const QImage::Format format = picture.format();
    if ((format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_RGB32) || !AllOpaque(picture))
        return QImage();
    QImage view(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(), QImage::Format_ARGB32);
    view.setDotsPerMeterX(picture.dotsPerMeterX());
    view.setDotsPerMeterY(picture.dotsPerMeterY());
    return view;
}

QImage SharedOpaqueRgb32(const QImage& picture)
{
    // Copying a picture with an open painter makes Qt copy its pixels, which would defeat the
    // sharing.
    if (picture.format() != QImage::Format_ARGB32_Premultiplied || picture.paintingActive() || !AllOpaque(picture))
        return QImage();
    // A copy of the picture (sharing its pixels) lives as long as the view.
    auto* kept = new QImage(picture);
    QImage view(
        kept->constBits(), kept->width(), kept->height(), kept->bytesPerLine(), QImage::Format_RGB32,
        [](void* image) { delete static_cast<QImage*>(image); }, kept);
    // A null view never took over the cleanup function, so the kept copy has to be deleted here.
    if (view.isNull()) {
        delete kept;
        return view;
    }
    // What a conversion keeps of the picture besides its pixels.
    view.setDotsPerMeterX(picture.dotsPerMeterX());
    view.setDotsPerMeterY(picture.dotsPerMeterY());
    view.setOffset(picture.offset());
    view.setDevicePixelRatio(picture.devicePixelRatio());
    view.setColorSpace(picture.colorSpace());
    for (const QString& key : picture.textKeys())
        view.setText(key, picture.text(key));
    return view;
}

// Walks from the start, clamped into the picture, until the colour changes or the edge is passed;
// 1 is up, 2 right, 3 down, 4 left. Alpha is ignored. An unknown direction or a null picture gives
// 0.
int MeasureRun(const QImage& picture, int x, int y, int direction)
{
    if (picture.isNull() || direction < 1 || direction > 4)
        return 0;
    const int w = picture.width();
    const int h = picture.height();
    int cx = std::clamp(x, 0, w - 1);
    int cy = std::clamp(y, 0, h - 1);
    const QRgb reference = picture.pixel(cx, cy) | kOpaqueAlpha;
    const int dx = direction == 2 ? 1 : (direction == 4 ? -1 : 0);
    const int dy = direction == 3 ? 1 : (direction == 1 ? -1 : 0);
    for (;;) {
        cx += dx;
        cy += dy;
        if (cx < 0 || cy < 0 || cx >= w || cy >= h) {
            switch (direction) {
            case 1: return y;
            case 2: return w - x;
            case 3: return h - y;
            default: return x;
            }
        }
        // The count includes both the start and the first differing pixel: going right from x = 10
        // with the change at 15 gives 6.
        if ((picture.pixel(cx, cy) | kOpaqueAlpha) != reference) {
            switch (direction) {
            case 1: return y - cy + 1;
            case 2: return cx - x + 1;
            case 3: return cy - y + 1;
            default: return x - cx + 1;
            }
        }
    }
}
