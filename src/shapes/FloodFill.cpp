/*
 * Collects the connected region in a byte mask first and writes to the image only afterwards, so
 * every colour test sees the pixels as they were. Seeds on a stack grow into whole horizontal
 * runs; each run is marked, counted and joined to the bounds, and the rows beside it supply new
 * seeds. The painting pass then walks the bounds and asks the mask: a solid brush writes its
 * colour directly, while other brushes are first rendered into a temporary image.
 */
#include "shapes/FloodFill.h"

#include "images/ArgbPixels.h"

#include <QPainter>

#include <vector>

namespace {

// The pixels of the region, one byte each.
class TRegion {
public:
    // The mask's size comes from m_width and m_height, so both must stay declared before m_mask:
    // members are initialised in the order of declaration.
    TRegion(const QImage& image, TColor limit, TFloodMode mode)
        : m_image(image), m_format(image.format()), m_width(image.width()), m_height(image.height()),
          m_limit(MakePixel(255, ColorRed(limit), ColorGreen(limit), ColorBlue(limit))),
          m_surface(mode == TFloodMode::Surface), m_mask(size_t(m_width) * size_t(m_height), 0)
    {
    }

    // A marked pixel no longer belongs, which is what brings the fill to an end. Coordinates are
    // not checked here; callers keep them inside the image.
    bool Belongs(int x, int y) const
    {
        if (m_mask[Index(x, y)])
            return false;
        const quint32 pixel = m_format.Colour(reinterpret_cast<const quint32*>(m_image.constScanLine(y))[x]);
        // One comparison serves both modes: Surface wants pixels equal to the limit, Border wants
        // those that differ from it.
        return (pixel == m_limit) == m_surface;
    }
    void Mark(int x, int y) { m_mask[Index(x, y)] = 1; }
    bool Marked(int x, int y) const { return m_mask[Index(x, y)] != 0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(m_width) + size_t(x); }

    const QImage& m_image;
    TSurfaceFormat m_format;
    int m_width;
    int m_height;
    quint32 m_limit;
    bool m_surface;
    std::vector<quint8> m_mask;
};

} // namespace

qint64 FloodFill(QImage& image, QPoint start, TColor limit, TFloodMode mode, const QBrush& brush, QPoint origin)
{
    if (image.isNull() || !IsPixelFormat(image.format()) || !image.valid(start))
        return 0;
    TRegion region(image, limit, mode);
    if (!region.Belongs(start.x(), start.y()))
        return 0;

    // Scanline fill: each popped seed fills its whole run, and the rows
    // above and below push one seed per run they hold.
    qint64 count = 0;
    QRect bounds;
    std::vector<QPoint> seeds{start};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        const int y = seed.y();
        // A run filled since this seed was pushed may already have covered it.
        if (!region.Belongs(seed.x(), y))
            continue;
        int left = seed.x();
        while (left > 0 && region.Belongs(left - 1, y))
            --left;
        int right = seed.x();
        while (right + 1 < region.Width() && region.Belongs(right + 1, y))
            ++right;
        for (int x = left; x <= right; ++x)
            region.Mark(x, y);
        count += right - left + 1;
        bounds |= QRect(left, y, right - left + 1, 1);
        // Only the columns of the run itself are examined, so regions touching at a corner stay
        // separate.
        for (const int row : {y - 1, y + 1}) {
            if (row < 0 || row >= region.Height())
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool belongs = region.Belongs(x, row);
                // If columns 3, 4 and 6 of 3..6 belong, seeds go to 3 and 6; column 4 is reached
                // from 3.
                if (belongs && !inRun)
                    seeds.emplace_back(x, row);
                inRun = belongs;
            }
        }
    }

    if (brush.style() == Qt::SolidPattern) {
        // The brush's own alpha is replaced by full opacity.
        const quint32 colour = brush.color().rgb() | kOpaque;
        for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = bounds.left(); x <= bounds.right(); ++x) {
                if (region.Marked(x, y))
                    row[x] = colour;
            }
        }
        return count;
    }
    // The brush painted over the region's bounds, copied where the region is.
    QImage paint(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    paint.fill(Qt::transparent);
    {
        QPainter painter(&paint);
        // The temporary image starts at the bounds' corner, so the origin moves with it: origin
        // (10, 10) and corner (7, 8) give (3, 2).
        painter.setBrushOrigin(origin - bounds.topLeft());
        painter.fillRect(paint.rect(), brush);
    }
    for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
        auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
        const auto* source = reinterpret_cast<const quint32*>(paint.constScanLine(y - bounds.top()));
        for (int x = bounds.left(); x <= bounds.right(); ++x) {
            const quint32 p = source[x - bounds.left()];
            // Pixels the brush leaves less than opaque, such as the gaps of a hatch, keep the
            // image's colour but still count in the result.
            if (region.Marked(x, y) && PixelAlpha(p) == 255)
                row[x] = p;
        }
    }
    return count;
}
