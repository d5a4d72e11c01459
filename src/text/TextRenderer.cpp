#include "text/TextRenderer.h"

#include "engine/TCardContext.h"
#include "images/AlphaGradients.h"
#include "images/BitmapHelpers.h"
#include "images/BitmapRotation.h"
#include "images/BlendModes.h"
#include "images/ImageCompositor.h"
#include "images/ImageGeometry.h"
#include "images/KeyTransparency.h"
#include "images/RotatedRects.h"
#include "platform/BitmapLimits.h"
#include "shell/TDMBase.h"
#include "text/CanvasFont.h"
#include "text/RotatedText.h"
#include "text/TextDrawing.h"
#include "text/TextFills.h"
#include "text/TextFitting.h"
#include "text/TextMeasure.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr TColor kWhiteKey = 0xFFFFFF;
constexpr TColor kPlateGrey = 0xC0C0C0;

// The two colours of the text: plain colours, or the key colours painted
// first where a fill of several colours is repainted afterwards.
struct TTextColours {
    QString TextSpec;
    QString BackSpec;
    bool TextFill = false;
    bool BackFill = false;
    TColor Text = 0;
    TColor Back = kWhiteKey;
};

TTextColours ReadColours(TCardContext& context)
{
    TTextColours colours;
    const TCardRun& run = context.Run();
    colours.TextSpec = run.FontColor;
    colours.BackSpec = run.FontBackColor;
    colours.TextFill = HasManyHashes(colours.TextSpec);
    colours.BackFill = HasManyHashes(colours.BackSpec);
    colours.Text = context.Run().ParseColor(colours.TextFill ? GradientMarkColor(1) : colours.TextSpec);
    colours.Back = context.Run().ParseColor(colours.BackFill ? GradientMarkColor(2) : colours.BackSpec);
    return colours;
}

// A canvas of the painter for letters of that colour, the BRUSH picture
// tiled into them when the run has one.
TTextCanvas CanvasFor(QPainter& painter, const TTextMetrics& metrics, TColor colour, const TCardRun& run)
{
    TTextCanvas canvas;
    canvas.Painter = &painter;
    canvas.Metrics = &metrics;
    canvas.Color = ToQColor(colour);
    canvas.Brush = run.BrushImage.isNull() ? nullptr : &run.BrushImage;
    return canvas;
}

TRect Measure(const TTextMetrics& metrics, const TTextJob& job, const TRect& box, bool grow)
{
    return job.Wide ? MeasureTextRectW(metrics, job.Drawn, box, job.HCode, job.VCode, job.Format, grow)
                    : MeasureTextRect(metrics, job.Drawn, box, job.HCode, job.VCode, job.Format, grow);
}

// How far wrapped text moves down in its box.
int WrapShift(const TTextJob& job, const TRect& laid, const TRect& box)
{
    switch (job.Shift) {
    case TWrapShift::Centre: return (box.Height() - laid.Height()) / 2;
    case TWrapShift::Bottom: return box.Bottom - laid.Bottom;
    default: return 0;
    }
}

TRect Moved(const TRect& r, int dx, int dy)
{
    return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

TRect Intersected(const TRect& a, const TRect& b)
{
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

// The rectangle of that size centred in a picture of size w x h. It keeps
// its size when that is odd: one pixel less would squeeze the text picture
// into the box through a resampling filter.
TRect Centred(int w, int h, int width, int height)
{
    const int left = w / 2 - width / 2;
    const int top = h / 2 - height / 2;
    return {left, top, left + width, top + height};
}

TColor PixelColour(const QImage& picture, int x, int y)
{
    const QRgb rgb = picture.pixel(x, y);
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// The run's picture style; the text's own keying is set where it is drawn.
TPictureOptions TextPictureOptions(TCardContext& context)
{
    TPictureOptions options(context.Run());
    options.Random = &context.Run().Random;
    return options;
}

QPoint CentreOf(const TRect& r)
{
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// The measures of the canvas font at the sizes a text tries, each made
// once: fitting measures the start size and the size it settles on again.
class TSizedMetrics {
public:
    TSizedMetrics(const TCanvasFont& font, bool smoothing) : m_font(font), m_smoothing(smoothing) {}
    const TTextMetrics& At(int size)
    {
        auto found = m_sizes.find(size);
        if (found == m_sizes.end())
            found = m_sizes.emplace(size, TTextMetrics(CanvasQFont(m_font, size, m_smoothing))).first;
        return found->second;
    }

private:
    const TCanvasFont& m_font;
    bool m_smoothing;
    std::map<int, TTextMetrics> m_sizes;
};

// The fit of a text in lines at a size: the share of the available room
// it has on its tighter side.
double LinesFit(const TTextJob& job, const TTextMetrics& metrics, const TRect& available)
{
    const TRect measured = Measure(metrics, job, available, true);
    const double wide = measured.Width() > 0 ? double(available.Width()) / measured.Width()
                                             : std::numeric_limits<double>::infinity();
    const double high = measured.Height() > 0 ? double(available.Height()) / measured.Height()
                                              : std::numeric_limits<double>::infinity();
    const double share = std::min(wide, high);
    return RectFitsIn(measured, available) ? std::max(share, 1.0) : std::min(share, 0.999);
}

// The fit of a text along its path at a size.
double PathFit(const TTextJob& job, const TTextLook& look, const TTextMetrics& metrics,
               const std::vector<QPoint>& path)
{
    const TPathMeasure measure = MeasurePathText(metrics, job, look, path);
    const double share = measure.Total > 0 ? measure.Length / measure.Total : std::numeric_limits<double>::infinity();
    return measure.Result >= 0 ? std::max(share, 1.0) : std::min(share, 0.999);
}

// The colour the compositor keys out of text pictures, in the deck's list.
void SetTextKey(TCardRun& run, TColor key)
{
    if (run.TextKeyColors.empty())
        run.TextKeyColors.push_back(key);
    run.TextKeyColors.front() = key;
    if (run.TextKeyLevels.empty())
        run.TextKeyLevels.push_back(0);
}

// Whether the off-screen picture, unturned and unstretched, would reach
// the card as it is: opaque, unmirrored, not hollow, without fills to paint
// in it, and with no blend, mask or COLOR change on the way.
bool PlainOnCard(const TTextJob& job, const TCardRun& run, const TTextColours& colours,
                 const TPictureOptions& options)
{
    const TPictureStyle& style = options.Style();
    return !job.MirrorX && !job.MirrorY && job.Draw.StartAlpha == 255 && job.Draw.Distance == kNoGradient
        && !run.FontHollow && !run.FontPlate && !colours.TextFill && !colours.BackFill && style.ImageBlendMode == 0
        && style.ImageFilterMask.isEmpty() && style.ColorTint.isEmpty() && style.ColorBriConSat.isEmpty();
}

// A turned as RotateBitmap turns a picture into one of B's size, with
// transparent corners instead of a background colour: premultiplied, so
// the turned edges blend with nothing.
QImage TurnedLayer(const QImage& a, int bw, int bh, double angle)
{
    QImage b(std::max(bw, 0), std::max(bh, 0), QImage::Format_ARGB32_Premultiplied);
    b.fill(Qt::transparent);
    if (b.isNull() || a.isNull())
        return b;
    QPainter painter(&b);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (IsQuarterAngle(angle)) {
        // Quarter turns move the pixels exactly.
        const int quarters = int(((qint64(RoundHalfEven(angle)) / 90) % 4 + 4) % 4);
        const QImage turned = a.transformed(QTransform().rotate(90.0 * quarters));
        painter.drawImage((bw - turned.width()) / 2, (bh - turned.height()) / 2, turned);
        return b;
    }
    // A centred in a square of B's larger side, turned about its centre
    // without the square's outermost pixel ring, B taking the middle.
    const int c = std::max(bw, bh);
    QImage square(c, c, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter place(&square);
        place.setCompositionMode(QPainter::CompositionMode_Source);
        place.drawImage((c - a.width()) / 2, (c - a.height()) / 2, a);
    }
    QImage turned(c, c, QImage::Format_ARGB32_Premultiplied);
    turned.fill(Qt::transparent);
    {
        QPainter turn(&turned);
        turn.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        const double centre = c * 0.5;
        turn.setTransform(QTransform().translate(centre, centre).rotate(angle).translate(-centre, -centre));
        turn.drawImage(QPointF(0, 0), square, QRectF(1, 1, c - 2, c - 2));
    }
    painter.drawImage((bw - c) / 2, (bh - c) / 2, turned);
    return b;
}

// The alpha gradient of the draw record laid over the source area of the
// picture (straight ARGB) as the compositor would lay it after mirroring,
// multiplied with the alphas the picture has.
void MultiplyDrawAlpha(QImage& picture, const TImageDraw& draw, TRandom* random)
{
    const TRect& a = draw.SrcRect;
    QImage gradient(a.Width(), a.Height(), QImage::Format_ARGB32);
    if (gradient.isNull())
        return;
    gradient.fill(Qt::black);
    ApplyDrawAlpha(gradient, draw.Draw, random);
    gradient = gradient.mirrored(draw.FlipH, draw.FlipV);
    for (int y = 0; y < gradient.height(); ++y) {
        const int py = a.Top + y;
        if (py < 0 || py >= picture.height())
            continue;
        const auto* g = reinterpret_cast<const QRgb*>(gradient.constScanLine(y));
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(py));
        for (int x = 0; x < gradient.width(); ++x) {
            const int px = a.Left + x;
            if (px < 0 || px >= picture.width())
                continue;
            const int alpha = qAlpha(row[px]) * qAlpha(g[x]) / 255;
            row[px] = (row[px] & 0x00FFFFFFu) | (QRgb(alpha) << 24);
        }
    }
}

// What a text drawn off-screen and keyed out of its picture (T, O, P)
// needs to reach the card with its coverage instead.
struct TCoveredText {
    const TTextJob* Job = nullptr;
    const TTextLook* Look = nullptr;
    const TTextMetrics* Metrics = nullptr;
    const TTextColours* Colours = nullptr;
    TRect TextRect;  // in A
    TRect Window;    // A's part drawn: the source when windowed, else all of A
    bool Windowed = false;
    int BW = 0;      // B, the turned picture
    int BH = 0;
    TRect Source;    // B's part laid into the box
    TColor Background = kWhiteKey;
};

// The text reaches the card with its coverage: what shows is opaque, what
// the key colour would take away transparent, and anti-aliased edges and
// turned borders partly covered, so that they blend with whatever lies
// under them instead of keeping a fringe of the key colour. T shows the
// letters alone; O the background with the letters cut out; P the turned
// box whole, its letters drawn (or cut out with O, or alone with T).
QString DrawCoveredText(TCardContext& context, const TCoveredText& t, TImageDraw draw, TPictureOptions options)
{
    TCardRun& run = context.Run();
    const TTextJob& job = *t.Job;
    const TTextColours& colours = *t.Colours;
    const bool plate = run.FontPlate;
    const bool holes = run.FontHollow && !plate;     // the background inverted around the letters
    const bool lettersOnly = run.FontTransparent;
    QImage a(std::max(t.Window.Width(), 0), std::max(t.Window.Height(), 0), QImage::Format_ARGB32_Premultiplied);
    a.fill(Qt::transparent);
    {
        QPainter painter(&a);
        painter.translate(-t.Window.Left, -t.Window.Top);
        if (plate && !lettersOnly) {
            painter.fillRect(QRect(t.Window.Left, t.Window.Top, a.width(), a.height()), ToQColor(t.Background));
            if (run.FontHollow)
                painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        }
        TTextCanvas canvas = CanvasFor(painter, *t.Metrics, colours.Text, run);
        DrawTextInCanvas(canvas, job, *t.Look, t.TextRect);
    }
    const QImage b = t.Windowed ? a : TurnedLayer(a, t.BW, t.BH, job.Angle);
    const TRect sourceInB = t.Windowed ? TRect{0, 0, b.width(), b.height()} : t.Source;

    // The colours for the fills, opaque and exact where a part shows (the
    // letters in the text's key colour, the background in its own), and
    // the coverage apart.
    QImage colour(b.size(), QImage::Format_RGB32);
    std::vector<quint8> cover(size_t(b.width()) * size_t(b.height()));
    const bool keyLetters = lettersOnly && colours.TextFill && run.BrushImage.isNull();
    const QRgb background = ToQColor(t.Background).rgb();
    const QRgb letters = ToQColor(colours.Text).rgb();
    for (int y = 0; y < b.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(colour.scanLine(y));
        for (int x = 0; x < b.width(); ++x) {
            int alpha = qAlpha(in[x]);
            QRgb rgb = qUnpremultiply(in[x]);
            if (holes) {
                alpha = 255 - alpha;
                rgb = background;
            } else if (alpha == 0) {
                rgb = background;
            } else if (keyLetters) {
                rgb = letters;
            }
            out[x] = rgb | 0xFF000000u;
            cover[size_t(y) * size_t(b.width()) + size_t(x)] = quint8(alpha);
        }
    }
    if (colours.TextFill) {
        if (run.FontNoAliasing)
            RecolorNonKeyPixels(colour, 0, 0, colour.width(), colour.height(), t.Background, colours.Text);
        TRect area = sourceInB;
        if (run.FontAdjustGradient) {
            const TRect bounds = context.Script().FindColorBounds(colour, colours.Text);
            area = TRect{bounds.Left, bounds.Top, bounds.Right + 1, bounds.Bottom + 1};
        }
        if (area.Width() > 0 && area.Height() > 0)
            PaintFillStyle(context, colour, area, colours.TextSpec, colours.Text);
    }
    if (colours.BackFill)
        PaintFillStyle(context, colour, sourceInB, colours.BackSpec, colours.Back);

    QImage picture(colour.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            out[x] = (in[x] & 0x00FFFFFFu) | (QRgb(cover[size_t(y) * size_t(picture.width()) + size_t(x)]) << 24);
    }
    draw.SrcRect = plate ? TRect{0, 0, picture.width(), picture.height()} : sourceInB;
    draw.Transparent = false;
    if (draw.Draw.Distance != kNoGradient) {
        // Laid over the coverage here: the compositor would set the
        // gradient's alphas in place of the edges' own.
        MultiplyDrawAlpha(picture, draw, options.Random);
        draw.Draw.Distance = kNoGradient;
        draw.Draw.StartAlpha = 255;
    }
    options.EditStyle().ChromaKeyMode = kKeyModeNone;
    return DrawImage32(context.Surface(), picture, draw, options);
}

} // namespace

bool NeedsOffscreen(const TTextJob& job, const TDeckFontStyle& style)
{
    return job.Angle != 0 || job.Draw.StartAlpha != 255 || job.Draw.Distance != 9999 || job.MirrorX || job.MirrorY
        || style.FontFitSize || style.FontHollow || style.FontAdjustGradient || job.WidthFactor != 100
        || job.HeightFactor != 100 || (!job.TextFont && (style.FontAutoShrink || style.FontAutoStretch));
}

TTextResult DrawTextDirect(TCardContext& context, const TTextJob& job)
{
    TCardRun& run = context.Run();
    const TTextColours colours = ReadColours(context);
    const TTextLook& look = run;
    const TTextMetrics metrics(CanvasQFont(run.CanvasFont, run.FontSmoothing));
    QPainter& painter = context.Painter();
    const TRect& box = job.Box;
    TTextResult result;
    result.LayoutWidth = box.Width();
    result.LayoutHeight = box.Height();
    if (!run.FontTransparent)
        painter.fillRect(QRect(box.Left, box.Top, box.Width(), box.Height()), ToQColor(colours.Back));
    TRect laid = look.OnPath()   ? box
        : job.Drawn.isEmpty() ? TRect{box.Left, box.Top, box.Left, box.Top}
                              : Measure(metrics, job, box, false);
    laid = Moved(laid, 0, WrapShift(job, laid, box));
    if (!look.OnPath() && look.FontAngle == 0) {
        // Lines set level: the letters reach past the box or their lines
        // by less than a line's height, with the outline offsets and stroke.
        const int reach = metrics.Height() + std::abs(look.FontOutlineX) + std::abs(look.FontOutlineY)
            + (job.OutlineGiven ? std::abs(job.OutlineWidth) : 0);
        result.Painted = TRect{std::min(box.Left, laid.Left) - reach, std::min(box.Top, laid.Top) - reach,
                               std::max(box.Right, laid.Right) + reach, std::max(box.Bottom, laid.Bottom) + reach};
    }
    if (box.Width() != 0 && box.Height() != 0) {
        TTextCanvas canvas = CanvasFor(painter, metrics, colours.Text, run);
        DrawTextInCanvas(canvas, job, look, Intersected(laid, box));
    }
    const TRect area{box.Left, box.Top, box.Right, box.Bottom};
    if (colours.TextFill)
        PaintFillStyle(context, context.Surface(), area, colours.TextSpec, colours.Text);
    if (colours.BackFill)
        PaintFillStyle(context, context.Surface(), area, colours.BackSpec, colours.Back);
    result.TextRect = laid;
    return result;
}

TTextResult DrawTextOffscreen(TCardContext& context, const TTextJob& job)
{
    TCardRun& run = context.Run();
    const TTextColours colours = ReadColours(context);
    const TTextLook& look = run;
    const TCanvasFont& font = run.CanvasFont;
    const bool smoothing = run.FontSmoothing;
    TSizedMetrics sized(font, smoothing);
    const TTextMetrics& canvasMetrics = sized.At(font.Size);
    const TRect& box = job.Box;
    const int w = box.Width();
    const int h = box.Height();
    const bool sideways = IsSidewaysAngle(job.Angle);
    TTextResult result;

    // Squeezed or stretched to the box: the factors from one measure.
    double wf = job.WidthFactor;
    double hf = job.HeightFactor;
    if (!job.TextFont && (run.FontAutoShrink || run.FontAutoStretch)) {
        const TRect available = sideways ? TRect{0, 0, h - 1, w - 1} : TRect{0, 0, w - 1, h - 1};
        const TRect measured = Measure(canvasMetrics, job, available, true);
        const double aw = available.Width(), ah = available.Height();
        const double mw = measured.Width(), mh = measured.Height();
        if (run.FontAutoShrink) {
            if (aw < mw && mw > 0)
                wf = aw / mw * 100;
            if (ah < mh && mh > 0)
                hf = ah / mh * 100;
        }
        if (run.FontAutoStretch) {
            if (mw < aw && mw > 0)
                wf = aw / mw * 100;
            if (mh < ah && mh > 0)
                hf = ah / mh * 100;
        }
    }
    result.WidthFactor = wf;
    result.HeightFactor = hf;
    const int lw = wf != 0 && wf != 100 ? RoundHalfEvenInt(w / std::max(wf, 10.0) * 100) : w;
    const int lh = hf != 0 && hf != 100 ? RoundHalfEvenInt(h / std::max(hf, 10.0) * 100) : h;
    result.LayoutWidth = lw;
    result.LayoutHeight = lh;

    // The work picture A (the text unturned) and the result B.
    const bool plate = run.FontPlate;
    const int side = std::max(lw, lh);
    const int boxW = plate || !sideways ? lw : lh;
    const int boxH = plate || !sideways ? lh : lw;
    const TRect plateBounds = RotatedRectBounds(TRect{0, 0, boxW, boxH}, job.Angle);
    const int aw = plate ? boxW : side;
    const int ah = plate ? boxH : side;
    const int bw = plate ? plateBounds.Width() : side;
    const int bh = plate ? plateBounds.Height() : side;
    const TRect layoutRect = plate ? TRect{0, 0, lw, lh} : Centred(side, side, boxW, boxH);
    const bool drawn = w != 0 && h != 0;
    if (drawn && (BitmapTooLarge(aw, ah) || BitmapTooLarge(bw, bh))) {
        result.Error = QStringLiteral("Text box too large <%1 x %2>").arg(side).arg(side);
        result.TextRect = box;
        return result;
    }

    // The size: measured first, drawn once.
    int size = font.Size;
    const std::vector<QPoint> path = look.OnPath() ? TextPathPoints(job, look, layoutRect) : std::vector<QPoint>();
    if (run.FontFitSize) {
        int fitted = size;
        if (drawn) {
            const TRect available = sideways ? TRect{0, 0, h - 1, w - 1} : TRect{0, 0, w - 1, h - 1};
            fitted = FitFontSize(size, [&](int trial) {
                return look.OnPath() ? PathFit(job, look, sized.At(trial), path)
                                     : LinesFit(job, sized.At(trial), available);
            });
        }
        run.Counters.TextFit = context.Script().ScaleToScreenPpi(fitted);
        run.Counters.TextOther = context.Script().ScaleToScreenPpi(size);
        if (fitted < 1 && size >= 1)
            fitted = 1; // nothing fits: the smallest size is what shows
        size = fitted;
    }
    const TTextMetrics& metrics = sized.At(size);

    const TColor textColour = colours.Text;
    TColor hollow = run.FontHollow ? textColour : kWhiteKey;
    const TColor background = run.FontTransparent
        ? SampleAnchorColor(context.Surface(), box.Left, box.Top, w, h, textColour, run.ChromaKeyMode,
                            run.ChromaKeyColors)
        : colours.Back;
    TRect textRect = look.OnPath() ? layoutRect : Measure(metrics, job, layoutRect, false);
    const int shift = look.OnPath() ? 0 : WrapShift(job, textRect, layoutRect);
    textRect = Moved(textRect, 0, shift);

    // Unturned, A is only needed where it is laid onto the card.
    // Text along the Bezier curve is drawn where the curve lies on the card.
    const bool onCurve = look.FontBezier && !look.FontCircular && !look.FontCircularReverse;
    const bool windowed = job.Angle == 0 && !plate && !onCurve && !run.FontNoClip && !run.FontAdjustGradient;
    const TRect source = onCurve && !plate ? TRect{0, 0, lw, lh} : Centred(bw, bh, lw, lh);
    QImage b;
    TRect sourceInB = source;
    TPictureOptions options = TextPictureOptions(context);
    if (drawn && PlainOnCard(job, run, colours, options) && windowed && lw == w && lh == h) {
        // The compositor would copy the picture unchanged, or key out only
        // the background it was filled with: the card itself is the canvas.
        QPainter& painter = context.Painter();
        painter.save();
        painter.setClipRect(QRect(box.Left, box.Top, w, h), Qt::IntersectClip);
        if (!run.FontTransparent)
            painter.fillRect(QRect(box.Left, box.Top, w, h), ToQColor(background));
        painter.translate(box.Left - source.Left, box.Top - source.Top);
        TTextCanvas canvas = CanvasFor(painter, metrics, textColour, run);
        canvas.Fill = run.FontTransparent ? QBrush(Qt::NoBrush) : QBrush(ToQColor(background));
        DrawTextInCanvas(canvas, job, look, textRect);
        painter.restore();
        SetTextKey(run, kWhiteKey);
        result.Painted = box;
    } else if (drawn && (plate || run.FontHollow || run.FontTransparent)
               && options.Style().ImageBlendMode == kBlendSolid) {
        TCoveredText covered;
        covered.Job = &job;
        covered.Look = &look;
        covered.Metrics = &metrics;
        covered.Colours = &colours;
        covered.TextRect = textRect;
        covered.Window = windowed ? source : TRect{0, 0, aw, ah};
        covered.Windowed = windowed;
        covered.BW = bw;
        covered.BH = bh;
        covered.Source = source;
        covered.Background = background;
        TImageDraw draw;
        draw.Draw = job.Draw;
        draw.FlipH = job.MirrorX;
        draw.FlipV = job.MirrorY;
        draw.DestRect = plate ? RotatedRectBounds(box, job.Angle) : box;
        // The deck's key colour stays the one the keyed picture would have.
        if (plate && textColour == kWhiteKey)
            hollow = kPlateGrey;
        SetTextKey(run, plate && run.FontTransparent ? background : plate || run.FontHollow ? hollow : kWhiteKey);
        result.Error = DrawCoveredText(context, covered, draw, options);
    } else if (drawn) {
        const TRect window = windowed ? source : TRect{0, 0, aw, ah};
        QImage a(std::max(window.Width(), 0), std::max(window.Height(), 0), QImage::Format_RGB32);
        a.fill(ToQColor(background));
        {
            QPainter painter(&a);
            painter.translate(-window.Left, -window.Top);
            TTextCanvas canvas = CanvasFor(painter, metrics, textColour, run);
            canvas.Fill = QBrush(ToQColor(background));
            DrawTextInCanvas(canvas, job, look, textRect);
        }
        if (windowed) {
            b = a;
            sourceInB = TRect{0, 0, a.width(), a.height()};
        } else {
            b = QImage(bw, bh, QImage::Format_RGB32);
            b.fill(Qt::white);
            if (plate) {
                if (textColour == kWhiteKey)
                    hollow = kPlateGrey;
                if (run.FontHollow || hollow == kPlateGrey)
                    b.fill(ToQColor(hollow));
                if (run.FontTransparent)
                    b.fill(ToQColor(background));
            } else {
                b.fill(ToQColor(background));
            }
            RotateBitmap(a, b, true, context.Settings().Main.FastRotate, job.Angle);
        }
        if (colours.TextFill) {
            if (run.FontNoAliasing)
                RecolorNonKeyPixels(b, 0, 0, b.width(), b.height(), PixelColour(b, 0, 0), textColour);
            TRect area = sourceInB;
            if (run.FontAdjustGradient) {
                const TRect bounds = context.Script().FindColorBounds(b, textColour);
                area = TRect{bounds.Left, bounds.Top, bounds.Right + 1, bounds.Bottom + 1};
            }
            if (area.Width() > 0 && area.Height() > 0)
                PaintFillStyle(context, b, area, colours.TextSpec, textColour);
        }
        if (colours.BackFill)
            PaintFillStyle(context, b, sourceInB, colours.BackSpec, colours.Back);

        // Onto the card through the compositor.
        TImageDraw draw;
        draw.Draw = job.Draw;
        draw.FlipH = job.MirrorX;
        draw.FlipV = job.MirrorY;
        TColor key = kWhiteKey;
        if (plate) {
            key = run.FontTransparent ? PixelColour(b, 0, 0) : hollow;
            draw.SrcRect = TRect{0, 0, b.width(), b.height()};
            draw.DestRect = RotatedRectBounds(box, job.Angle);
            draw.Transparent = true;
            options.EditStyle().ChromaKeyMode = kKeyModeList;
        } else if (run.FontHollow) {
            key = hollow;
            draw.SrcRect = sourceInB;
            draw.DestRect = box;
            draw.Transparent = true;
            options.EditStyle().ChromaKeyMode = kKeyModeList;
        } else {
            draw.SrcRect = sourceInB;
            draw.DestRect = box;
            draw.Transparent = run.FontTransparent;
            options.EditStyle().ChromaKeyMode = kKeyModeTopLeft;
        }
        SetTextKey(run, key);
        options.EditStyle().ChromaKeyColors = run.TextKeyColors;
        options.EditStyle().ChromaKeyLevels = run.TextKeyLevels;
        result.Error = DrawImageEx(context.Surface(), b, draw, options);
    }

    // Where the text went, measured at the canvas font's own size.
    const TRect reference = job.Angle == 0 ? box : RotatedRectBounds(box, -job.Angle);
    TRect where = look.OnPath() ? reference
        : job.Drawn.isEmpty()   ? TRect{box.Left, box.Top, box.Left, box.Top}
                                : Measure(canvasMetrics, job, reference, false);
    where = Moved(where, 0, shift);
    if (job.Angle != 0) {
        const TRect bounds = RotatedRectBounds(where, job.Angle);
        const QPoint centre = CentreOf(bounds);
        const QPoint turned = CentreOf(reference)
            + RotatePoint(centre - CentreOf(reference), -DegreesToRadians(job.Angle));
        where = Moved(bounds, turned.x() - centre.x(), turned.y() - centre.y());
    }
    result.TextRect = where;
    return result;
}
