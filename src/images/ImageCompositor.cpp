#include "images/ImageCompositor.h"

#include "images/AlphaGradients.h"
#include "images/ArgbPixels.h"
#include "images/BlendModes.h"
#include "images/ColorAdjust.h"
#include "images/KeyTransparency.h"
#include "images/PixelMath.h"
#include "images/PixelTransforms.h"
#include "images/PngMask.h"
#include "images/StretchFilters.h"
#include "platform/BitmapLimits.h"
#include "platform/CompositeReuse.h"
#include "toolkit/CpuClones.h"

#include <QRect>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The picture the pipeline hands to the stretch: its pixels, the area
// to draw and whether its alphas count (DrawImageEx: every alpha is 255).
struct TPrepared {
    QImage Pixels;
    QRect Area;
    bool ForceOpaque = false;
    int Level = 255;       // the master level of SOLID
    bool AllOpaque = false; // every pixel drawn counts as alpha 255
    bool RowsOpaque = false; // and its stored alpha bytes are 255 (Format_RGB32)
    // A PNG mask not yet applied: the pixels of Area take their alphas from
    // it as they are drawn (only when Area is laid at its own size).
    std::optional<TMaskStretch> Mask;
};

// countMask false: whether a step other than the PNG mask changes the source.
bool NeedsPipeline(const TImageDraw& draw, const TPictureOptions& options, bool gradient, bool countMask = true)
{
    const TPictureStyle& style = options.Style();
    return draw.FlipH || draw.FlipV || draw.SkewX != 0 || draw.SkewY != 0 || options.UsePlace
        || (draw.Transparent && style.ChromaKeyMode != kKeyModeNone) || gradient
        || (countMask && !style.ImageFilterMask.isEmpty()) || !style.ColorTint.isEmpty()
        || !style.ColorBriConSat.isEmpty();
}

// The source area as a picture of its own, opaque black where the area
// leaves the source; the source's alphas kept or all set to 255.
QImage SourceCopy(const QImage& source, const TRect& area, bool keepAlpha)
{
    QImage copy(area.Width(), area.Height(), QImage::Format_ARGB32);
    copy.fill(kOpaque);
    const QRect inside = QRect(area.Left, area.Top, area.Width(), area.Height()) & source.rect();
    if (inside.isEmpty())
        return copy;
    // Straight pixels are read in place; other formats converted first.
    const bool straight = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32;
    const QImage part = straight ? source : ToStraightArgb(source.copy(inside));
    const QPoint from = straight ? inside.topLeft() : QPoint(0, 0);
    const quint32 alphaOr = keepAlpha && source.format() != QImage::Format_RGB32 ? 0 : kOpaque;
    for (int y = 0; y < inside.height(); ++y) {
        const auto* in = reinterpret_cast<const quint32*>(part.constScanLine(from.y() + y)) + from.x();
        auto* out = reinterpret_cast<quint32*>(copy.scanLine(y + inside.top() - area.Top)) + (inside.left() - area.Left);
        for (int x = 0; x < inside.width(); ++x)
            out[x] = in[x] | alphaOr;
    }
    return copy;
}

// Steps 3 to 10: the source area through mirror, skew, corner transform,
// keying, alpha, mask and COLOR. sameSize: the area is laid at its own size
// (no stretch, no tiles).
void Prepare(const QImage& source, const TImageDraw& draw, const TPictureOptions& options, bool keepAlpha,
             bool sameSize, const TPngMask* mask, const TColorAdjust* adjust, TPrepared& out)
{
    const bool gradient = draw.Draw.Distance != kNoGradient;
    const int level = std::clamp(draw.Draw.StartAlpha, 0, 255);
    const TRect& a = draw.SrcRect;
    const bool inside = QRect(0, 0, source.width(), source.height()).contains(QRect(a.Left, a.Top, a.Width(), a.Height()));
    const bool direct = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32;
    // A mask that is the only step, on a picture laid at its own size, is
    // read as the rows are drawn: the mask's alpha replaces every pixel's
    // (no gradient asks to keep the lower), and the colours stay as they are.
    const bool maskOnly = mask && sameSize && !gradient;
    const bool rest = NeedsPipeline(draw, options, gradient, !maskOnly);
    if (!rest && inside && direct) {
        out.Pixels = source;
        out.Area = QRect(a.Left, a.Top, a.Width(), a.Height());
        out.Level = level;
        if (maskOnly && !mask->Alpha.isNull()) {
            out.Mask.emplace(mask, a.Width(), a.Height());
            return;
        }
        out.ForceOpaque = !keepAlpha;
        out.AllOpaque = out.ForceOpaque || source.format() == QImage::Format_RGB32;
        out.RowsOpaque = source.format() == QImage::Format_RGB32;
        return;
    }
    QImage s = SourceCopy(source, a, keepAlpha);
    if (draw.FlipH || draw.FlipV)
        s = s.mirrored(draw.FlipH, draw.FlipV);
    if (draw.SkewX != 0 || draw.SkewY != 0)
        SkewPicture(s, draw.SkewX, draw.SkewY, options.Style().ImageResampler);
    if (options.UsePlace)
        ProjectPicture(s, options.Place, options.Style().ImageResampler);
    const TPictureStyle& style = options.Style();
    if (draw.Transparent && style.ChromaKeyMode != kKeyModeNone)
        ApplyKeyTransparency(s, style.ChromaKeyMode, style.ChromaKeyColors, style.ChromaKeyLevels);
    out.Level = 255;
    if (gradient)
        ApplyDrawAlpha(s, draw.Draw, options.Random);
    else
        out.Level = level;
    if (mask)
        ApplyPngMask(s, *mask, gradient);
    if (adjust)
        ApplyColorAdjust(s, *adjust);
    out.Pixels = s;
    out.Area = s.rect();
    out.ForceOpaque = false;
    out.AllOpaque = false;
}

// ---- Step 11: the rows of one stretched piece onto the canvas ----
//
// The canvas stands for a surface without alpha: its pixels are read as
// opaque colours (premultiplied ones unpremultiplied) and written opaque.

// Whether every canvas pixel of the span is opaque (its colour then is the
// stored word).
bool OpaqueSpan(const quint32* canvas, int n, QImage::Format format)
{
    if (format == QImage::Format_RGB32)
        return true;
    quint32 all = kOpaque;
    for (int i = 0; i < n; ++i)
        all &= canvas[i];
    return all == kOpaque;
}

template <class Op>
void CombineSpan(quint32* canvas, const quint32* source, int n, quint32 alphaOr, QImage::Format format, Op op)
{
    if (OpaqueSpan(canvas, n, format)) {
        for (int i = 0; i < n; ++i)
            canvas[i] = op(source[i] | alphaOr, canvas[i]) | kOpaque;
        return;
    }
    const TSurfaceFormat surface(format);
    for (int i = 0; i < n; ++i)
        canvas[i] = op(source[i] | alphaOr, surface.Colour(canvas[i])) | kOpaque;
}

// The colours of a span of canvas pixels that are not all opaque, read as
// opaque straight colours in place (the drawn pixels become opaque anyway).
void OpaqueColours(quint32* canvas, int n, QImage::Format format)
{
    const TSurfaceFormat surface(format);
    for (int i = 0; i < n; ++i)
        canvas[i] = surface.Colour(canvas[i]);
}

// SOLID at a level: w = Fa * level / 255 of every pixel (Fa 255 when the
// source counts as opaque), by the byte rule of BlendSolidBytes on whole rows.
// Its row loops run twice as wide where the processor has AVX2.
QUILLOR_AVX2_CLONES
void SolidSpan(quint32* canvas, const quint32* source, int n, bool opaqueSource, int level, QImage::Format format,
               std::vector<quint32>& weights)
{
    if (!OpaqueSpan(canvas, n, format))
        OpaqueColours(canvas, n, format);
    auto* bytes = reinterpret_cast<quint8*>(canvas);
    const auto* sourceBytes = reinterpret_cast<const quint8*>(source);
    if (opaqueSource) {
        BlendSolidBytesUniform(bytes, sourceBytes, quint8(level), 4 * n);
    } else {
        weights.resize(size_t(n));
        SolidWeights(weights.data(), source, level, n);
        BlendSolidBytes(bytes, sourceBytes, reinterpret_cast<const quint8*>(weights.data()), 4 * n);
    }
    for (int i = 0; i < n; ++i)
        canvas[i] |= kOpaque;
}

class TPieceDrawer {
public:
    TPieceDrawer(QImage& canvas, const TPrepared& prepared, const TPictureOptions& options)
        : m_canvas(canvas), m_prepared(prepared), m_options(options)
    {
    }

    // The area (x, y, w, h) of the prepared picture, stretched onto target
    // (canvas pixels), drawn where target meets the visible part.
    void Draw(const QRect& area, const QRect& target, const QRect& visible)
    {
        const QRect clip = target & visible;
        if (clip.isEmpty() || area.isEmpty())
            return;
        const QImage& pixels = m_prepared.Pixels;
        if (area.size() == target.size() && pixels.rect().contains(area)) {
            if (m_prepared.Mask)
                DrawMasked(area.topLeft(), target, clip);
            else
                DrawSameSize(pixels, area.topLeft(), m_prepared.ForceOpaque ? kOpaque : 0, m_prepared.RowsOpaque,
                             target, clip);
            return;
        }
        const QRect window = clip.translated(-target.topLeft());
        TStretchRows rows(pixels, area, m_prepared.ForceOpaque, target.width(), target.height(),
                          m_options.Style().ImageResampler, window);
        for (int y = window.top(); y <= window.bottom(); ++y)
            DrawRow(clip.top() + y - window.top(), clip.left(), clip.width(), rows.Row(y), 0, m_prepared.ForceOpaque);
    }

    // The area stretched to a size as a picture of its own, to be laid many times.
    QImage Stretched(const QRect& area, QSize size) const
    {
        QImage piece(size, QImage::Format_ARGB32);
        TStretchRows rows(m_prepared.Pixels, area, m_prepared.ForceOpaque, size.width(), size.height(),
                          m_options.Style().ImageResampler, piece.rect());
        for (int y = 0; y < size.height(); ++y)
            std::memcpy(piece.scanLine(y), rows.Row(y), size_t(size.width()) * sizeof(quint32));
        return piece;
    }

    // A picture of the target's size laid onto it where it meets clip.
    void DrawPiece(const QImage& piece, const QRect& target, const QRect& clip)
    {
        const QRect part = target & clip;
        if (!part.isEmpty())
            DrawSameSize(piece, QPoint(0, 0), 0, m_prepared.ForceOpaque, target, part);
    }

private:
    // The pixels from origin on, at the target's size, drawn on clip.
    void DrawSameSize(const QImage& pixels, QPoint origin, quint32 alphaOr, bool rowsOpaque, const QRect& target,
                      const QRect& clip)
    {
        const QPoint offset = origin + clip.topLeft() - target.topLeft();
        for (int y = 0; y < clip.height(); ++y) {
            const quint32* row = reinterpret_cast<const quint32*>(pixels.constScanLine(offset.y() + y)) + offset.x();
            DrawRow(clip.top() + y, clip.left(), clip.width(), row, alphaOr, rowsOpaque);
        }
    }

    // The prepared area at its own size with the mask's alphas in place of
    // its own, drawn on clip.
    void DrawMasked(QPoint origin, const QRect& target, const QRect& clip)
    {
        const QPoint within = clip.topLeft() - target.topLeft(); // in the area
        const int n = clip.width();
        m_maskRow.resize(size_t(n));
        m_maskedRow.resize(size_t(n));
        quint32* masked = m_maskedRow.data();
        const quint32* alpha = m_maskRow.data();
        for (int y = 0; y < clip.height(); ++y) {
            const quint32* row = reinterpret_cast<const quint32*>(m_prepared.Pixels.constScanLine(origin.y() + within.y() + y))
                + origin.x() + within.x();
            m_prepared.Mask->RowWords(within.y() + y, within.x(), n, m_maskRow.data());
            for (int i = 0; i < n; ++i)
                masked[i] = (row[i] & ~kOpaque) | (alpha[i] & kOpaque);
            DrawRow(clip.top() + y, clip.left(), n, masked, 0, false);
        }
    }

    // rowsOpaque: the source row's alpha bytes are all 255 already.
    void DrawRow(int canvasY, int canvasX, int n, const quint32* source, quint32 alphaOr, bool rowsOpaque)
    {
        quint32* canvas = reinterpret_cast<quint32*>(m_canvas.scanLine(canvasY)) + canvasX;
        const QImage::Format format = m_canvas.format();
        const int mode = m_options.Style().ImageBlendMode;
        if (mode == kBlendSolid || mode >= kBlendModeCount) {
            const int level = m_prepared.Level;
            const bool opaqueSource = m_prepared.AllOpaque || alphaOr != 0;
            if (level == 255 && opaqueSource) {
                // The plain picture: its colours replace the canvas's.
                if (rowsOpaque) {
                    std::memcpy(canvas, source, size_t(n) * sizeof(quint32));
                } else {
                    for (int i = 0; i < n; ++i)
                        canvas[i] = source[i] | kOpaque;
                }
                return;
            }
            SolidSpan(canvas, source, n, opaqueSource, level, format, m_weights);
            return;
        }
        WithCombine(mode, [&](auto combine) { CombineSpan(canvas, source, n, alphaOr, format, combine); });
    }

    QImage& m_canvas;
    const TPrepared& m_prepared;
    const TPictureOptions& m_options;
    std::vector<quint32> m_weights;
    std::vector<quint32> m_maskRow;
    std::vector<quint32> m_maskedRow;
};

// The tile size of a line that gives none: the source size times the scale.
void DrawTiles(TPieceDrawer& drawer, const TImageDraw& draw, const TPictureOptions& options, const QRect& dest,
               const QRect& visible, int srcW, int srcH, const QRect& area)
{
    int tw = draw.TileWidth;
    int th = draw.TileHeight;
    if (tw == 0 || th == 0) {
        tw = RoundHalfEvenInt(srcW * options.TileScale);
        th = RoundHalfEvenInt(srcH * options.TileScale);
    }
    if (tw <= 0 || th <= 0)
        return; // no tile size: nothing to lay
    const int dstW = dest.width();
    const int dstH = dest.height();
    const QRect rel = visible.translated(-dest.topLeft());
    const int firstI = std::max(rel.left() / tw, 0);
    const int lastI = std::min(rel.right() / tw, (dstW - 1) / tw);
    const int firstJ = std::max(rel.top() / th, 0);
    const int lastJ = std::min(rel.bottom() / th, (dstH - 1) / th);
    // The last column and row take a share of the source by the part they cover.
    const auto span = [](int index, int tile, int limit, int source, int& from, int& to) {
        from = index * tile;
        to = (index + 1) * tile;
        if (to > limit) {
            to = limit;
            return RoundHalfEvenInt(double(limit - from + 1) * source / tile);
        }
        return source;
    };
    // Tiles no larger than the visible part are stretched once per size
    // (inner, last column, last row, corner) and then laid as they are.
    const bool cacheTiles = qint64(tw) * th <= qint64(visible.width()) * visible.height();
    struct TPiece {
        int SourceW, SourceH;
        QSize Size;
        QImage Pixels;
    };
    std::vector<TPiece> pieces;
    for (int j = firstJ; j <= lastJ; ++j) {
        int y0 = 0, y1 = 0;
        const int sh = span(j, th, dstH, srcH, y0, y1);
        for (int i = firstI; i <= lastI; ++i) {
            int x0 = 0, x1 = 0;
            const int sw = span(i, tw, dstW, srcW, x0, x1);
            if (sw <= 0 || sh <= 0)
                continue;
            const QRect piece(area.left(), area.top(), sw, sh);
            const QRect target(dest.left() + x0, dest.top() + y0, x1 - x0, y1 - y0);
            if (!cacheTiles || piece.size() == target.size()) {
                drawer.Draw(piece, target, visible);
                continue;
            }
            auto found = std::find_if(pieces.begin(), pieces.end(), [&](const TPiece& p) {
                return p.SourceW == sw && p.SourceH == sh && p.Size == target.size();
            });
            if (found == pieces.end()) {
                pieces.push_back({sw, sh, target.size(), drawer.Stretched(piece, target.size())});
                found = pieces.end() - 1;
            }
            drawer.DrawPiece(found->Pixels, target, visible);
        }
    }
}

QString Compose(QImage& canvas, const QImage& source, const TImageDraw& draw, const TPictureOptions& options,
                bool keepAlpha)
{
    const int srcW = draw.SrcRect.Width();
    const int srcH = draw.SrcRect.Height();
    const int dstW = draw.DestRect.Width();
    const int dstH = draw.DestRect.Height();
    if (dstW <= 0 || dstH <= 0 || canvas.isNull())
        return {};
    // Faults of the options are reported whether or not anything shows.
    const TPictureStyle& style = options.Style();
    std::optional<TColorAdjust> adjust;
    if (!style.ColorTint.isEmpty() || !style.ColorBriConSat.isEmpty()) {
        adjust = ParseColorAdjust(style.ColorTint, style.ColorBriConSat);
        if (!adjust)
            return QStringLiteral("Invalid color adjustment <%1> <%2>").arg(style.ColorTint, style.ColorBriConSat);
    }
    std::shared_ptr<const TPngMask> mask;
    if (!style.ImageFilterMask.isEmpty()) {
        mask = LoadPngMask(style.ImageFilterMask);
        if (!mask)
            return QStringLiteral("Unable to read the mask <%1>").arg(style.ImageFilterMask);
    }
    if (srcW <= 0 || srcH <= 0)
        return {};
    if (BitmapTooLarge(srcW, srcH))
        return QStringLiteral("Picture area too large <%1 x %2>").arg(srcW).arg(srcH);

    if (source.cacheKey() == canvas.cacheKey()) {
        // A picture drawn onto itself is read as it was before the call.
        const QImage before = source.copy();
        return Compose(canvas, before, draw, options, keepAlpha);
    }
    if (!IsPixelFormat(canvas.format())) {
        QImage work = canvas.convertToFormat(QImage::Format_ARGB32);
        const QString error = Compose(work, source, draw, options, keepAlpha);
        if (error.isEmpty())
            canvas = work.convertToFormat(canvas.format());
        return error;
    }
    const QRect dest(draw.DestRect.Left, draw.DestRect.Top, dstW, dstH);
    const QRect visible = dest & canvas.rect();
    if (visible.isEmpty())
        return {};

    bool tiling = draw.Tile;
    if ((draw.TileWidth == 0 || draw.TileHeight == 0) && (srcW >= dstW || srcH >= dstH))
        tiling = false;
    TPrepared prepared;
    Prepare(source, draw, options, keepAlpha, !tiling && srcW == dstW && srcH == dstH, mask.get(),
            adjust ? &*adjust : nullptr, prepared);

    TPieceDrawer drawer(canvas, prepared, options);
    if (!tiling)
        drawer.Draw(prepared.Area, dest, visible);
    else
        DrawTiles(drawer, draw, options, dest, visible, srcW, srcH, prepared.Area);
    return {};
}

} // namespace

QString DrawImageEx(QImage& canvas, const QImage& source, const TImageDraw& draw, const TPictureOptions& options)
{
    return Compose(canvas, source, draw, options, false);
}

QString DrawImage32(QImage& canvas, const QImage& source, const TImageDraw& draw, const TPictureOptions& options)
{
    return Compose(canvas, source, draw, options, true);
}

bool StretchesPlainly(const QImage& source, const TImageDraw& draw, const TPictureOptions& options)
{
    const TRect& a = draw.SrcRect;
    return !draw.Tile && !NeedsPipeline(draw, options, draw.Draw.Distance != kNoGradient)
        && (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32)
        && QRect(0, 0, source.width(), source.height()).contains(QRect(a.Left, a.Top, a.Width(), a.Height()));
}

QImage StretchedArea(const QImage& source, const TRect& area, int width, int height, int filter, bool keepAlpha)
{
    if (width <= 0 || height <= 0 || BitmapTooLarge(width, height))
        return QImage();
    QImage stretched(width, height, keepAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (stretched.isNull())
        return stretched;
    TStretchRows rows(source, QRect(area.Left, area.Top, area.Width(), area.Height()), !keepAlpha, width, height,
                      filter, stretched.rect());
    for (int y = 0; y < height; ++y)
        std::memcpy(stretched.scanLine(y), rows.Row(y), size_t(width) * sizeof(quint32));
    return stretched;
}

namespace {

// The plain blend without the steps whose errors or pieces differ from draw
// to draw: masks, COLOR and tiles.
bool PlainBlendWhole(const TImageDraw& draw, const TPictureOptions& options)
{
    const TPictureStyle& style = options.Style();
    const int mode = style.ImageBlendMode;
    return (mode == kBlendSolid || mode >= kBlendModeCount) && !draw.Tile && style.ImageFilterMask.isEmpty()
        && style.ColorTint.isEmpty() && style.ColorBriConSat.isEmpty();
}

} // namespace

bool DrawReplacesDestination(const TImageDraw& draw, const TPictureOptions& options)
{
    const TPictureStyle& style = options.Style();
    return PlainBlendWhole(draw, options) && draw.Draw.Distance == kNoGradient && draw.Draw.StartAlpha >= 255
        && !(draw.Transparent && style.ChromaKeyMode != kKeyModeNone) && draw.SkewX == 0 && draw.SkewY == 0
        && !options.UsePlace;
}

bool ZeroLevelDrawLeavesNoTrace(const TImageDraw& draw, const TPictureOptions& options)
{
    return PlainBlendWhole(draw, options) && draw.Draw.Distance == kNoGradient && draw.Draw.StartAlpha <= 0;
}

bool DrawsThroughSolidPicture(const QImage& source, const TImageDraw& draw, const TPictureOptions& options)
{
    const quint8 blend = options.Style().ImageBlendMode;
    return (blend == kBlendSolid || blend >= kBlendModeCount) && source.format() == QImage::Format_ARGB32
        && StretchesPlainly(source, draw, options);
}

TSolidPicture PrepareSolidPicture(const QImage& laid, int level)
{
    TSolidPicture made;
    if (laid.isNull() || BitmapTooLarge(laid.width(), laid.height()))
        return made;
    static std::atomic<quint64> prepared{0};
    made.Id = ++prepared;
    made.Pixels = ToStraightArgb(laid).copy();
    if (made.Pixels.isNull())
        return made;
    const int w = made.Pixels.width();
    std::vector<quint32> weights(static_cast<size_t>(w));
    // Runs shorter than this are blended: the rule gives the canvas's or the
    // picture's colour there too, and short runs cost more to switch.
    constexpr int kShortest = 8;
    for (int y = 0; y < made.Pixels.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(made.Pixels.scanLine(y));
        SolidWeights(weights.data(), row, std::clamp(level, 0, 255), w);
        for (int x = 0; x < w; ++x)
            row[x] = (row[x] & ~kOpaque) | (weights[size_t(x)] & kOpaque);
        made.RowRuns.push_back(int(made.Runs.size()));
        for (int x = 0; x < w;) {
            const int a = PixelAlpha(row[x]);
            const TSolidRunKind kind = a == 0 ? kSolidRunKeep : (a == 255 ? kSolidRunCopy : kSolidRunBlend);
            int end = x + 1;
            while (end < w && PixelAlpha(row[end]) == a)
                ++end;
            const TSolidRunKind taken = end - x < kShortest ? kSolidRunBlend : kind;
            if (made.RowRuns.back() < int(made.Runs.size()) && made.Runs.back().Kind == taken)
                made.Runs.back().Length += end - x; // the row's last run goes on
            else
                made.Runs.push_back({x, end - x, taken});
            x = end;
        }
    }
    made.RowRuns.push_back(int(made.Runs.size()));
    made.Runs.shrink_to_fit();
    return made;
}

QUILLOR_AVX2_CLONES
void DrawSolidPicture(QImage& canvas, const TSolidPicture& picture, QPoint at)
{
    const QImage& pixels = picture.Pixels;
    if (pixels.isNull())
        return;
    const QRect target(at, pixels.size());
    if (!IsPixelFormat(canvas.format()) || !canvas.rect().contains(target)
        || picture.RowRuns.size() != size_t(pixels.height()) + 1) {
        TImageDraw draw;
        InitDrawParams(draw.Draw);
        draw.SrcRect = TRect{0, 0, pixels.width(), pixels.height()};
        draw.DestRect = TRect{at.x(), at.y(), at.x() + pixels.width(), at.y() + pixels.height()};
        DrawImage32(canvas, pixels, draw, TPictureOptions());
        return;
    }
    // Laid over the same pixels card after card: blended once.
    TCompositeReuse::TLaying laying(canvas, picture.Id, target);
    if (laying.Laid())
        return;
    const QImage::Format format = canvas.format();
    std::vector<quint32> weights;
    for (int y = 0; y < pixels.height(); ++y) {
        quint32* row = reinterpret_cast<quint32*>(canvas.scanLine(at.y() + y)) + at.x();
        const auto* source = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
        if (!OpaqueSpan(row, pixels.width(), format))
            OpaqueColours(row, pixels.width(), format);
        for (int r = picture.RowRuns[size_t(y)]; r < picture.RowRuns[size_t(y) + 1]; ++r) {
            const TSolidRun& run = picture.Runs[size_t(r)];
            quint32* out = row + run.Start;
            switch (run.Kind) {
            case kSolidRunKeep:
                for (int i = 0; i < run.Length; ++i)
                    out[i] |= kOpaque;
                break;
            case kSolidRunCopy:
                std::memcpy(out, source + run.Start, size_t(run.Length) * sizeof(quint32));
                break;
            case kSolidRunBlend:
                SolidSpan(out, source + run.Start, run.Length, false, 255, format, weights);
                break;
            }
        }
    }
    laying.Drawn();
}
