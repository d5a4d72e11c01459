/*
 * Renders in two stages at two different pixel scales. The document is laid out in pixels of a
 * 96-per-inch device, at the target size divided by the zoom, and QPainter then scales that
 * finished layout up. RenderRichText drives it: PrepareRichDocument must run before
 * PaintRichDocument, whose picture goes either straight to DrawImage or first through
 * RotateBitmap. Oversampling only enlarges the pictures in between; DestRect stays in card pixels
 * and brings the result back to size.
 */
#include "text/rich/RichTextRenderer.h"

#include "images/BitmapHelpers.h"
#include "images/BitmapRotation.h"
#include "images/ImageCompositor.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/NumberText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

constexpr double kRichScreenPpi = 96;

// A device of 96 pixels per inch whatever the screen: point sizes come out
// the same in the GUI, headless and on every machine.
QImage& RichLayoutDevice()
{
    // Each thread builds its own device on first use. The document's layout keeps a pointer to it,
    // so a prepared document must not be laid out after that thread has ended. QImage holds whole
    // dots per metre: 96 / 0.0254 is 3779.53, so 3780.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = RoundHalfEvenInt(kRichScreenPpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

} // namespace

int RichTextZoom(int dpi, int oversample, double zoomFactor)
{
    // Rounded before the oversampling is applied: 300 DPI gives 312.5, rounded to 312, and four
    // times that is 1248, not 1250.
    qint64 zoom = RoundHalfEven(dpi * 100.0 / kRichScreenPpi);
    if (oversample != 0)
        zoom *= oversample;
    return RoundHalfEvenInt(double(zoom) * zoomFactor);
}

void PrepareRichDocument(QTextDocument& document, double layoutWidth)
{
    document.documentLayout()->setPaintDevice(&RichLayoutDevice());
    document.setUseDesignMetrics(true);
    document.setDocumentMargin(0);
    document.setTextWidth(std::max(1.0, layoutWidth));
}

QImage PaintRichDocument(QTextDocument& document, int width, int height, double scale, TColor backColor)
{
    QImage picture = CreateSolidBitmap(backColor, std::max(1, width), std::max(1, height));
    // The clip below divides by the scale, so zero must leave here, with the plain background.
    if (scale <= 0)
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, width / scale, height / scale);
    context.palette.setColor(QPalette::Text, Qt::black);
    painter.setClipRect(context.clip);
    document.documentLayout()->draw(&painter, context);
    return picture;
}

QString RenderRichText(QImage& target, QTextDocument& document, const TRichRender& render,
                       const TPictureOptions& options)
{
    // Laid out sideways for a quarter turn: the turned picture fills the
    // rectangle.
    int w = render.Width;
    int h = render.Height;
    if (IsSidewaysAngle(render.Angle))
        std::swap(w, h);
    const int factor = render.Oversample != 0 ? render.Oversample : 1;
    w *= factor;
    h *= factor;
    const double scale = RichTextZoom(render.Dpi, render.Oversample, render.ZoomFactor) / 100.0;
    // The wrap width in layout pixels: 1248 picture pixels at zoom 312 give 1248 / 3.12 = 400.
    PrepareRichDocument(document, scale > 0 ? w / scale : w);
    const QImage painted = PaintRichDocument(document, w, h, scale, render.BackColor);

    TImageDraw draw;
    draw.Draw = render.Draw;
    draw.Transparent = render.Transparent;
    draw.FlipH = render.FlipH;
    draw.FlipV = render.FlipV;
    draw.DestRect = render.DestRect;
    if (render.Angle == 0) {
        draw.SrcRect = TRect{0, 0, painted.width(), painted.height()};
        return DrawImage(target, painted, draw, options);
    }
    // The corners the turned text leaves take the background colour, which
    // the key colours can then clear.
    QImage turned = CreateSolidBitmap(render.BackColor, std::max(1, render.DestRect.Width() * factor),
                                      std::max(1, render.DestRect.Height() * factor));
    RotateBitmap(painted, turned, false, render.FastRotate, render.Angle);
    draw.SrcRect = TRect{0, 0, turned.width(), turned.height()};
    return DrawImage(target, turned, draw, options);
}
