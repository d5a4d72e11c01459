/*
 * Lays out a finished HTML document, measures it and brings its picture onto the card.
 * RenderHtmlDocument works out the layout size and zoom, then either only measures or paints into
 * a picture of its own and hands that to CompositeHtmlPicture. One time limit goes with the layout
 * calls, and once it is late neither a size nor a picture comes out. The questions about replacing
 * or leaving no trace use the same draw request as the real drawing, so a change in
 * CompositeDrawOf reaches all three.
 */
#include "text/html/HtmlEngine.h"

#include "images/BitmapRotation.h"
#include "images/ImageCompositor.h"
#include "text/html/HtmlLayoutCache.h"
#include "text/html/HtmlLitehtmlLibrary.h"
#include "text/html/HtmlScreen.h"
#include "text/rich/RichTextRenderer.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A document that reads only local picture files: web addresses were
// downloaded (or refused) before the document was built.
class TLocalDocument : public QTextDocument {
protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        // A one-letter scheme is let through because a Windows path such as C:/a.png parses as a
        // URL with the scheme c. Names without a scheme pass as relative paths.
        if (!name.isLocalFile() && !name.scheme().isEmpty() && name.scheme().size() > 1)
            return {};
        return QTextDocument::loadResource(type, name);
    }
};

void SetUpDocument(QTextDocument& document, const QString& html, double layoutWidth)
{
    // A browser's defaults: 16 pixels of a serif face, 8 pixels of body margin.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    document.setDefaultFont(font);
    document.setDocumentMargin(8);
    document.setHtml(html);
    document.setTextWidth(layoutWidth);
}

// Lays the document out block by block, asking the clock after each; false
// (limit->Late) once the deadline has passed.
bool LaidOutInTime(QTextDocument& document, THtmlTimeLimit* limit)
{
    if (!limit)
        return true;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (limit->Deadline.hasExpired()) {
            limit->Late = true;
            return false;
        }
        // Called for its effect: to give the rectangle, the layout has to reach this block. A
        // single slow block is not interrupted.
        layout->blockBoundingRect(block);
    }
    // The loop asks before each block, so the time the last one took shows only here.
    if (limit->Deadline.hasExpired())
        limit->Late = true;
    return !limit->Late;
}

} // namespace

double HtmlCanvasScale(double scale, int oversample)
{
    // The engine's zoom factor is 29820 (not 30000) per screen inch.
    const double zoom = oversample != 0 ? scale * 29820 * oversample / kHtmlScreenPpi : scale * 29820 / kHtmlScreenPpi;
    // With a kHtmlScreenPpi of 96, scale 1 gives 3.10625 and an oversample of 2 twice that,
    // rounded to single precision.
    return float(zoom / 100);
}

THtmlSize MeasureHtmlDocument(const QString& html, double layoutWidth, THtmlLayout layout, THtmlTimeLimit* limit)
{
    if (layout == THtmlLayout::Litehtml)
        return CachedLitehtmlMeasure(html, layoutWidth, limit);
    TLocalDocument document;
    SetUpDocument(document, html, layoutWidth);
    if (!LaidOutInTime(document, limit))
        return {};
    // The width is the one the content takes up, which can differ from layoutWidth.
    return {RoundHalfEvenInt(document.idealWidth()), RoundHalfEvenInt(document.size().height())};
}

QImage PaintHtmlDocument(const QString& html, int width, int height, double canvasScale, TColor backColor,
                         THtmlSize* size, THtmlLayout layout, THtmlTimeLimit* limit)
{
    if (layout == THtmlLayout::Litehtml)
        return CachedLitehtmlPaint(html, width, height, canvasScale, backColor, size, limit);
    TLocalDocument document;
    // Back from pixels to CSS pixels: 620 at a canvas scale of 3.1 is a layout width of 200.
    SetUpDocument(document, html, width / canvasScale);
    if (!LaidOutInTime(document, limit))
        return QImage();
    if (size)
        *size = {RoundHalfEvenInt(document.idealWidth()), RoundHalfEvenInt(document.size().height())};
    return PaintRichDocument(document, width, height, canvasScale, backColor);
}

THtmlSize RenderHtmlDocument(QImage& target, const THtmlRender& render, const TPictureOptions& options,
                             QString* error, bool* late)
{
    auto [w, h] = HtmlLayoutSizeOf(render);
    const double canvasScale = HtmlCanvasScale(render.Scale, render.Oversample);
    // The canvas scale holds the oversampling too, so size and scale grow together and the layout
    // width in CSS pixels stays the same.
    if (render.Oversample != 0) {
        w *= render.Oversample;
        h *= render.Oversample;
    }

    // litehtml is a module of the program: when it cannot be opened nothing
    // is drawn and the line says why.
    if (QString why; render.Layout == THtmlLayout::Litehtml && !LitehtmlFunctions(&why)) {
        if (error)
            *error = why;
        return {};
    }
    THtmlSize size;
    THtmlTimeLimit limit{QDeadlineTimer(HtmlLayoutTimeLimitMs())};
    const auto inTime = [&] {
        if (late)
            *late = limit.Late;
        return !limit.Late;
    };
    if (!render.Paint) {
        // At least 1, as an empty render would ask for a layout of width 0.
        size = MeasureHtmlDocument(render.Html, std::max(1, w) / canvasScale, render.Layout, &limit);
        return inTime() ? size : THtmlSize{};
    }
    const QImage painted
        = PaintHtmlDocument(render.Html, w, h, canvasScale, render.BackColor, &size, render.Layout, &limit);
    // Must stand between painting and compositing: a late layout leaves target untouched.
    if (!inTime())
        return {};
    const QString drawn = CompositeHtmlPicture(target, painted, TRect{0, 0, w, h}, render, options);
    if (error)
        *error = drawn;
    return size;
}

THtmlLayoutSize HtmlLayoutSizeOf(const THtmlRender& render)
{
    int w = render.Width;
    int h = render.Height;
    if (IsSidewaysAngle(render.Angle))
        std::swap(w, h);
    // A factor of 80 lays 300 pixels out as 375; DestRect does not change, so the drawing squeezes
    // them back. 0 would divide by zero and counts as no stretch.
    if (render.WidthFactor != 100 && render.WidthFactor != 0)
        w = RoundHalfEvenInt(w * 100 / render.WidthFactor);
    if (render.HeightFactor != 100 && render.HeightFactor != 0)
        h = RoundHalfEvenInt(h * 100 / render.HeightFactor);
    return {w, h};
}

namespace {

// The compositor's request for a render's picture; the source area is the
// caller's.
TImageDraw CompositeDrawOf(const THtmlRender& render)
{
    TImageDraw draw;
    draw.Draw = render.Draw;
    draw.Transparent = render.Transparent;
    draw.FlipH = render.FlipH;
    draw.FlipV = render.FlipV;
    draw.DestRect = render.DestRect;
    return draw;
}

} // namespace

bool HtmlPaintingReplacesRectangle(const THtmlRender& render, const TPictureOptions& options)
{
    return DrawReplacesDestination(CompositeDrawOf(render), options);
}

bool HtmlPaintingLeavesNoTrace(const THtmlRender& render, const TPictureOptions& options)
{
    return ZeroLevelDrawLeavesNoTrace(CompositeDrawOf(render), options);
}

QString CompositeHtmlPicture(QImage& target, const QImage& painted, const TRect& source, const THtmlRender& render,
                             const TPictureOptions& options)
{
    TImageDraw draw = CompositeDrawOf(render);
    if (render.Angle == 0) {
        draw.SrcRect = source;
        return DrawImage(target, painted, draw, options);
    }
    const int factor = render.Oversample != 0 ? render.Oversample : 1;
    // At least one pixel each way, since a QImage without area could not be filled or turned. What
    // the turned document does not cover shows the fill.
    QImage turned(std::max(1, render.DestRect.Width() * factor), std::max(1, render.DestRect.Height() * factor),
                  QImage::Format_RGB32);
    turned.fill(ToQColor(render.BackColor));
    RotateBitmapSourceBack(painted, turned, false, render.FastRotate, render.Angle);
    draw.SrcRect = TRect{0, 0, turned.width(), turned.height()};
    return DrawImage(target, turned, draw, options);
}
