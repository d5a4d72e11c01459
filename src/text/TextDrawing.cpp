/*
 * Chooses how a text is drawn on a canvas and works out the path and measure for text along a
 * curve. Outline offsets in the look come first and repeat the plain drawing; failing them, a
 * given outline width strokes the letters; otherwise the text is drawn once. Both the plain and
 * the stroked way turn to the ellipse or Bezier routines when the look is on a path, and to lines
 * otherwise. The path points follow the same precedence, so that they match what is drawn.
 */
#include "text/TextDrawing.h"

#include "text/RotatedText.h"
#include "toolkit/NumberText.h"

#include <QPainter>

#include <algorithm>

namespace {

// The inset of the ellipse and the letter angle of one drawing.
struct TPathSettings {
    double Outline = 0;
    // Also the inset when a stroked job gives none; StrokedPath repeats the number, so change both
    // together.
    int Offset = 25;
    double LetterAngle = 0;
};

// What the plain drawing passes: no stroke, the default inset, no letter angle.
constexpr TPathSettings kPlainPath{};

TPathSettings StrokedPath(const TTextJob& job)
{
    return {double(job.OutlineWidth), job.OffsetGiven ? job.CircleOffset : 25,
            job.LetterAngleGiven ? job.LetterAngle : 0};
}

double DrawOnPath(const TTextCanvas& canvas, const TTextJob& job, const TTextLook& look, const TRect& rect,
                  const TPathSettings& settings)
{
    TPathPen pen;
    pen.Painter = canvas.Painter;
    pen.Metrics = canvas.Metrics;
    pen.Color = canvas.Color;
    pen.Fill = canvas.Fill;
    pen.Wide = job.Wide;
    // The ellipse wins over the Bezier curve. Both circular flags lead here, and the value of
    // FontCircular alone tells the two apart, so it also decides when both are set.
    if (look.FontCircular || look.FontCircularReverse)
        return DrawTextOnEllipse(pen, job.Drawn, rect, look.FontCircular, job.DefaultSpacing, job.Arc, settings.Offset,
                                 settings.Outline, settings.LetterAngle, job.CharSpace, job.PathAlign);
    return DrawTextOnBezier(pen, job.Drawn, look.TextBezier, job.DefaultSpacing, settings.Outline,
                            settings.LetterAngle, job.CharSpace, job.PathAlign);
}

// Text in lines, painted or through the BRUSH picture.
void DrawLines(const TTextCanvas& canvas, const TTextJob& job, const TTextLook& look, const TRect& rect)
{
    QPainter& painter = *canvas.Painter;
    // With a picture the letters become a clip and the canvas colour is not used; a null or empty
    // picture falls through to the pen.
    if (canvas.Brush != nullptr && !canvas.Brush->isNull()) {
        TileClipPath(painter, RotatedTextPath(*canvas.Metrics, job.Drawn, rect, look.FontAngle, job.Format),
                     *canvas.Brush, rect);
        return;
    }
    painter.save();
    painter.setPen(canvas.Color);
    DrawRotatedText(painter, *canvas.Metrics, job.Drawn, rect, look.FontAngle, job.Format);
    painter.restore();
}

double DrawOnce(const TTextCanvas& canvas, const TTextJob& job, const TTextLook& look, const TRect& rect)
{
    if (look.OnPath())
        return DrawOnPath(canvas, job, look, rect, kPlainPath);
    DrawLines(canvas, job, look, rect);
    return 0;
}

} // namespace

double DrawTextInCanvas(const TTextCanvas& canvas, const TTextJob& job, const TTextLook& look, const TRect& rect)
{
    if (canvas.Painter == nullptr || canvas.Metrics == nullptr)
        return 0;
    if (look.FontOutlineX != 0 || look.FontOutlineY != 0) {
        // The text repeated over the outline's range thickens it.
        const int sx = std::max(look.FontStepX, 2);
        const int sy = std::max(look.FontStepY, 2);
        double result = 0;
        for (int i = 0; i < sx; ++i) {
            // Spreads the copies evenly from minus to plus the outline: an outline of 3 in 4 steps
            // gives -3, -1, 1 and 3.
            const int dx = RoundHalfEvenInt(double(i) * 2 * look.FontOutlineX / (sx - 1)) - look.FontOutlineX;
            for (int j = 0; j < sy; ++j) {
                const int dy = RoundHalfEvenInt(double(j) * 2 * look.FontOutlineY / (sy - 1)) - look.FontOutlineY;
                const TRect moved{rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
                // Each copy overwrites the result, so the caller gets that of the last one, at the
                // greatest offsets.
                result = DrawOnce(canvas, job, look, moved);
            }
        }
        return result;
    }
    if (!job.OutlineGiven)
        return DrawOnce(canvas, job, look, rect);
    if (look.OnPath())
        return DrawOnPath(canvas, job, look, rect, StrokedPath(job));
    QPainter& painter = *canvas.Painter;
    painter.save();
    // The stroke is centred on the letter's edge, half of its width falling outside. A width of 0
    // is Qt's cosmetic pen, one pixel wide at any scale.
    painter.setPen(QPen(canvas.Color, job.OutlineWidth));
    painter.setBrush(canvas.Fill);
    painter.drawPath(RotatedTextPath(*canvas.Metrics, job.Drawn, rect, look.FontAngle, job.Format));
    painter.restore();
    return 0;
}

std::vector<QPoint> TextPathPoints(const TTextJob& job, const TTextLook& look, const TRect& rect)
{
    if (look.FontCircular || look.FontCircularReverse) {
        // The job's own inset counts only where DrawTextInCanvas would stroke: an outline given
        // and both offsets zero. Keep this test in step with the branches there.
        const int offset = look.FontOutlineX == 0 && look.FontOutlineY == 0 && job.OutlineGiven
            ? StrokedPath(job).Offset
            : kPlainPath.Offset;
        return EllipsePathPoints(rect, look.FontCircular, job.Arc, offset);
    }
    return {look.TextBezier.begin(), look.TextBezier.end()};
}

TPathMeasure MeasurePathText(const TTextMetrics& metrics, const TTextJob& job, const TTextLook& look,
                             const std::vector<QPoint>& path)
{
    // Only an ellipse can be closed, and only with these two arcs; a Bezier curve is measured as
    // open.
    const bool closed =
        (look.FontCircular || look.FontCircularReverse) && (job.Arc == kArcWhole || job.Arc == kArcThreeQuarters);
    return MeasureTextOnPath(metrics, path, job.Drawn, closed, job.DefaultSpacing, job.CharSpace, job.Wide);
}
