#include "text/LargeGlyphs.h"

#include "platform/FontResolver.h"
#include "text/CanvasFont.h"

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// A glyph's coverage, 0 to 255 a pixel, and where its top-left pixel lies
// from the pixel of the glyph's origin.
struct TGlyphMask {
    QImage Coverage;
    QPoint Offset;
    // False for a glyph with ink but no outline (a bitmap or colour glyph),
    // which only Qt can draw.
    bool Outlined = true;
};

// Each thread keeps its own masks, bounded, and starts afresh when the
// program's fonts change.
constexpr size_t kMaxGlyphs = 4096;

struct TGlyphCache {
    int Generation = -1;
    size_t Count = 0;
    // By font, then by glyph index and quarters of a pixel across and down.
    std::unordered_map<QString, std::unordered_map<quint64, TGlyphMask>> Fonts;
};

TGlyphCache& ThreadCache()
{
    thread_local TGlyphCache cache;
    if (FontResolver::FontsChangedSince(cache.Generation) || cache.Count >= kMaxGlyphs) {
        cache.Fonts.clear();
        cache.Count = 0;
    }
    return cache;
}

QString FontKey(const QRawFont& font, bool antialias)
{
    return font.familyName() + QLatin1Char('|') + font.styleName() + QLatin1Char('|')
        + QString::number(font.pixelSize(), 'g', 17) + QLatin1Char('|') + QString::number(font.weight())
        + QLatin1Char('|') + QString::number(int(font.style())) + QLatin1Char('|')
        + QString::number(int(font.hintingPreference())) + (antialias ? u'a' : u'-');
}

// Beyond this many pixels from the picture's corner no glyph's mask can
// reach it: the largest is a few times kMaxFontPixels across.
constexpr double kFarOff = double(1 << 28);

// Where a glyph falls: the whole pixel and the quarters of a pixel beyond
// it, on one axis.
struct TAxisPlace {
    int Pixel;
    int Quarter;
};

TAxisPlace PlaceOn(double at)
{
    int pixel = int(std::floor(at));
    int quarter = int(std::lround((at - pixel) * 4));
    if (quarter == 4) {
        ++pixel;
        quarter = 0;
    }
    return {pixel, quarter};
}

TGlyphMask RenderGlyph(const QRawFont& font, quint32 glyph, int quarterX, int quarterY, bool antialias,
                       const QTransform& scale)
{
    QPainterPath path = font.pathForGlyph(glyph);
    TGlyphMask mask;
    if (path.isEmpty()) {
        mask.Outlined = font.boundingRect(glyph).isEmpty();
        return mask;
    }
    if (!scale.isIdentity())
        path = scale.map(path);
    path.translate(quarterX / 4.0, quarterY / 4.0);
    const QRect area = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    mask.Offset = area.topLeft();
    mask.Coverage = QImage(area.size(), QImage::Format_Alpha8);
    mask.Coverage.fill(0);
    QPainter painter(&mask.Coverage);
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.translate(-area.left(), -area.top());
    painter.fillPath(path, Qt::black);
    return mask;
}

// x times a / 255 on each byte, as Qt's raster engine rounds it.
inline quint32 ByteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// The mask at (x, y) in the premultiplied colour over the picture, inside
// the clip.
void Blend(QImage& picture, const TGlyphMask& mask, int x, int y, quint32 colour, const QRect& clip, bool opaque)
{
    const QRect target = QRect(QPoint(x, y), mask.Coverage.size()) & clip;
    if (target.isEmpty())
        return;
    for (int row = target.top(); row <= target.bottom(); ++row) {
        const uchar* cover = mask.Coverage.constScanLine(row - y) + (target.left() - x);
        // The painter draws into these very pixels while it is active; so do
        // we, without a detach that would take them from it.
        auto* out = reinterpret_cast<quint32*>(const_cast<uchar*>(picture.constScanLine(row))) + target.left();
        for (int i = 0; i < target.width(); ++i) {
            const quint32 a = cover[i];
            if (a == 0)
                continue;
            const quint32 source = a == 255 ? colour : ByteMul(colour, a);
            quint32 result = source + ByteMul(out[i], 255 - qAlpha(source));
            if (opaque)
                result |= 0xff000000u;
            out[i] = result;
        }
    }
}

} // namespace

namespace {

// The run's glyphs from the cache, laid on the picture in the colour. scaled:
// the painter may also scale (each glyph's outline is then filled at the
// scale, and its place scaled); otherwise it may only move.
bool DrawMaskedRun(QPainter& painter, const QFont& font, const QPointF& baseline, const QString& text,
                   const QColor& colour, bool scaled)
{
    if (font.underline() || font.strikeOut() || font.overline())
        return false;
    const QTransform& toDevice = painter.deviceTransform();
    const bool moved = toDevice.type() <= QTransform::TxTranslate;
    if ((!moved && (!scaled || toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0))
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0
        || painter.device() == nullptr || painter.device()->devType() != QInternal::Image)
        return false;
    QImage& picture = *static_cast<QImage*>(painter.device());
    const bool opaque = picture.format() == QImage::Format_RGB32;
    if (!opaque && picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    QRect clip = picture.rect();
    if (painter.hasClipping()) {
        const QRegion region = toDevice.map(painter.clipRegion());
        if (region.rectCount() > 1)
            return false;
        clip &= region.boundingRect();
    }

    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(1e9);
    layout.endLayout();
    if (!line.isValid())
        return true;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    const double deviceScale = moved ? 1.0 : std::max(toDevice.m11(), toDevice.m22());
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        // Above 65535 pixels Qt makes no face: it hands a stand-in without
        // a family or a size, which only it can draw. A letter larger on
        // the picture than any character the program draws would take a
        // mask as large; Qt fills its outline, clipped, instead.
        if (raw.pixelSize() <= 0 || raw.pixelSize() * deviceScale > kMaxFontPixels)
            return false;
        // A face that lacks the asked weight or slant is made up by the font
        // engine, which its outlines alone do not show.
        if ((font.weight() >= QFont::DemiBold && raw.weight() < QFont::DemiBold)
            || (font.style() != QFont::StyleNormal && raw.style() == QFont::StyleNormal))
            return false;
    }
    if (colour.alpha() == 0 || clip.isEmpty())
        return true;
    const quint32 premultiplied = qPremultiply(colour.rgba());
    const bool antialias
        = painter.testRenderHint(QPainter::TextAntialiasing) && !(font.styleStrategy() & QFont::NoAntialias);
    const QTransform scale = moved ? QTransform() : QTransform::fromScale(toDevice.m11(), toDevice.m22());
    const QString scaleKey = moved ? QString()
                                   : QLatin1Char('@') + QString::number(toDevice.m11(), 'g', 17) + QLatin1Char('x')
            + QString::number(toDevice.m22(), 'g', 17);
    const QPointF top = baseline - QPointF(0, line.ascent());
    const QPointF origin = toDevice.map(baseline) - QPointF(0, line.ascent());
    TGlyphCache& cache = ThreadCache();
    // Every glyph's mask first: a run with a glyph only Qt can draw is left
    // to Qt whole.
    struct TPlaced {
        const TGlyphMask* Mask;
        int X;
        int Y;
    };
    std::vector<TPlaced> placed;
    placed.reserve(size_t(text.size()));
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        auto& masks = cache.Fonts[FontKey(raw, antialias) + scaleKey];
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPointF at = moved ? origin + positions[i] : toDevice.map(top + positions[i]);
            // A glyph this far off (a layout that grew past any picture)
            // cannot reach one, and its place would not fit an int.
            if (!(std::abs(at.x()) < kFarOff) || !(std::abs(at.y()) < kFarOff))
                continue;
            const TAxisPlace x = PlaceOn(at.x());
            const TAxisPlace y = PlaceOn(at.y());
            const quint64 key = (quint64(glyphs[i]) << 4) | quint64(x.Quarter << 2) | quint64(y.Quarter);
            auto found = masks.find(key);
            if (found == masks.end()) {
                found = masks.emplace(key, RenderGlyph(raw, glyphs[i], x.Quarter, y.Quarter, antialias, scale)).first;
                ++cache.Count;
            }
            const TGlyphMask& mask = found->second;
            if (!mask.Outlined)
                return false;
            if (!mask.Coverage.isNull())
                placed.push_back({&mask, x.Pixel + mask.Offset.x(), y.Pixel + mask.Offset.y()});
        }
    }
    for (const TPlaced& glyph : placed)
        Blend(picture, *glyph.Mask, glyph.X, glyph.Y, premultiplied, clip, opaque);
    return true;
}

} // namespace

bool DrawLargeGlyphRun(QPainter& painter, const QFont& font, const QPointF& baseline, const QString& text)
{
    if (painter.pen().style() == Qt::NoPen || painter.pen().brush().style() != Qt::SolidPattern)
        return false;
    return DrawMaskedRun(painter, font, baseline, text, painter.pen().color(), false);
}

bool DrawCachedGlyphRun(QPainter& painter, const QFont& font, const QPointF& baseline, const QString& text,
                        const QColor& colour)
{
    return DrawMaskedRun(painter, font, baseline, text, colour, true);
}
