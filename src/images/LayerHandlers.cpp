// LAYER ... ENDLAYER: the drawing lines between the two draw on a layer
// picture cleared to the paper colour; ENDLAYER draws it onto the card
// through the image compositor (alpha, turning, stretching, the key colour,
// the corner transform), or keeps it under a name for the LAYERDRAW lines
// of the same build. TRANSFORM sets the corner transform (with an optional
// light gradient) of the pictures and layers drawn later on the card.
#include "deck/TDeck.h"
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/DeckPictureOptions.h"
#include "images/LayerDraw.h"
#include "images/LineValues.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Quoting.h"
#include "toolkit/TObjLayer.h"
#include "toolkit/TextOps.h"

#include <QPainter>

#include <algorithm>

namespace {

// Parameter i (0-based) of the line; empty beyond the count.
QString Param(TCardContext& context, const TDirectiveCall& call, int i)
{
    return context.Param(call, i + 1);
}

// An alpha parameter into a draw record: the defaults when it is empty.
TDrawParams AlphaRecord(TCardContext& context, QString text)
{
    TDrawParams draw;
    InitDrawParams(draw);
    if (text.isEmpty())
        return draw;
    if (text.contains(QLatin1Char('{')))
        text = context.Run().ExpandBraces(text, false);
    context.Run().ParseAlphaSpec(text, draw);
    return draw;
}

// A width or height factor in percent; the fallback when it is no number.
bool Factor(const QString& text, double& value)
{
    return TryDotStrToFloat(text, value);
}

bool CmdLayer(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    run.ResetLayerPlacement();
    run.DrawnFlag = false;
    const int count = context.ParamCount(call);
    const bool canvas = context.IsCanvas();
    run.LayerAlpha = AlphaRecord(context, Param(context, call, 0));
    if (count >= 3) {
        run.LayerOffsetX = context.Run().XToPixels(canvas, context.Run().ParseX(Param(context, call, 1)));
        run.LayerOffsetY = context.Run().YToPixels(canvas, context.Run().ParseY(Param(context, call, 2)));
    }
    if (count >= 4)
        run.LayerAngle = context.Evaluate(Param(context, call, 3));
    run.LayerName = Param(context, call, 4).trimmed().toUpper();
    double factor = 100;
    if (Factor(Param(context, call, 5), factor))
        run.LayerWidth = factor;
    if (Factor(Param(context, call, 6), factor))
        run.LayerHeight = factor;
    const QString flags = run.ApplyDefaultFlags(Param(context, call, 7).toUpper(), QStringLiteral("LAYER"));
    const bool canvasLayer = flags.contains(QLatin1Char('C'));
    run.LayerMode = canvasLayer ? kLayerOverCanvas : kLayerOverCard;
    run.TargetBitmap = run.LayerMode;
    const TDeckScript& deck = context.Script();
    const int width = canvasLayer ? deck.OversampledCanvasWidth() : deck.OversampledCardWidth();
    const int height = canvasLayer ? deck.OversampledCanvasHeight() : deck.OversampledCardHeight();
    TCardSurface& surface = context.CardSurface();
    surface.BeginLayer(std::max(width, 1), std::max(height, 1));
    surface.LayerImage().fill(ToQColor(context.Run().ParseColor(context.Script().PaperColor)));
    return true;
}

bool CmdEndLayer(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    TCardSurface& surface = context.CardSurface();
    const bool open = surface.OnLayer();
    surface.EndLayer();
    run.TargetBitmap = context.IsCanvas() ? 1 : 0;
    if (!open || !run.DrawnFlag)
        return true;
    const QImage& layer = surface.LayerImage();
    const TRect source{0, 0, layer.width(), layer.height()};
    TRect dest{run.LayerOffsetX, run.LayerOffsetY, run.LayerOffsetX + layer.width(),
               run.LayerOffsetY + layer.height()};
    if (run.LayerWidth != 100)
        dest = ScaleLayerWidth(dest, run.LayerWidth);
    if (run.LayerHeight != 100)
        dest = ScaleLayerHeight(dest, run.LayerHeight);
    QString name = run.LayerName;
    if (HasBraces(name))
        name = context.Run().ExpandBraces(name, false);
    if (name.isEmpty()) {
        const QString error = DrawLayerPicture(context.Surface(), layer, source, dest, run.LayerAngle, run.LayerAlpha,
                                               PictureOptionsOf(context));
        if (!error.isEmpty())
            context.Report(call, error);
        return true;
    }
    TObjLayer stored;
    stored.OffsetX = run.LayerOffsetX;
    stored.OffsetY = run.LayerOffsetY;
    stored.Angle = run.LayerAngle;
    stored.WidthFactor = run.LayerWidth;
    stored.HeightFactor = run.LayerHeight;
    stored.SourceRect = source;
    stored.DestRect = dest;
    stored.Bitmap = layer.convertToFormat(QImage::Format_RGB32);
    stored.Draw = run.LayerAlpha;
    int index = run.Layers.IndexOf(name);
    if (index < 0)
        index = run.Layers.Add(name);
    if (index >= 0)
        run.Layers.SetObject(index, std::move(stored));
    return true;
}

bool CmdLayerDraw(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.DrawnFlag = true;
    const TLineValues line(context, call);
    const int count = line.Count();
    const bool canvas = context.IsCanvas();
    const QString names = line.Pick(line.Value(1));
    int offsetX = 0;
    int offsetY = 0;
    if (count >= 5) {
        offsetX = context.Run().XToPixels(canvas, context.Run().ParseX(Param(context, call, 3)));
        offsetY = context.Run().YToPixels(canvas, context.Run().ParseY(Param(context, call, 4)));
    }
    const double angle = count >= 6 ? context.Evaluate(Param(context, call, 5)) : 0;
    double width = 100;
    double height = 100;
    const bool hasWidth = Factor(Param(context, call, 6), width);
    const bool hasHeight = Factor(Param(context, call, 7), height);
    const TPictureOptions options = PictureOptionsOf(context);
    for (const QString& part : names.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        const int index = run.Layers.IndexOf(name);
        const TObjLayer* layer = index >= 0 ? run.Layers.ObjectAs<TObjLayer>(index) : nullptr;
        if (!layer) {
            context.Report(call, QStringLiteral("Layer not found <") + name + QLatin1Char('>'));
            continue;
        }
        TDrawParams draw = AlphaRecord(context, Param(context, call, 2));
        draw.StartAlpha = std::min(draw.StartAlpha, layer->Draw.StartAlpha);
        if (draw.Distance != 9999.0 && layer->Draw.Distance != 9999.0)
            draw.Distance += layer->Draw.Distance;
        TRect dest{layer->DestRect.Left + offsetX, layer->DestRect.Top + offsetY, layer->DestRect.Right + offsetX,
                   layer->DestRect.Bottom + offsetY};
        if (hasWidth && (width != 100 || layer->WidthFactor != 100))
            dest = ScaleLayerWidth(dest, width, layer->WidthFactor);
        if (hasHeight && (height != 100 || layer->HeightFactor != 100))
            dest = ScaleLayerHeight(dest, height, layer->HeightFactor);
        const QString error = DrawLayerPicture(context.Surface(), layer->Bitmap, layer->SourceRect, dest,
                                               angle + layer->Angle, draw, options);
        if (!error.isEmpty())
            context.Report(call, error);
    }
    return true;
}

bool CmdTransform(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.ResetTransform();
    const int count = context.ParamCount(call);
    if (count < 9)
        return true;
    const TLineValues line(context, call);
    const auto value = [&](int i) { return context.Evaluate(line.Pick(line.ExpandWhole(line.Param(i)))); };
    double corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = value(i + 1);
    const bool hasAngle = count >= 10 && !Param(context, call, 9).isEmpty();
    const bool hasLevel = count >= 11 && !Param(context, call, 10).isEmpty();
    const double angle = hasAngle ? value(9) : 0;
    const double level = hasLevel ? value(10) : -100;
    run.SetTransform(hasAngle || hasLevel, angle, level, corners[0], corners[1], corners[2], corners[3], corners[4],
                     corners[5], corners[6], corners[7]);
    return true;
}

} // namespace

void RegisterLayerHandlers(THandlerTable& table)
{
    table.Set(Cmd::LAYER, CmdLayer);
    table.Set(Cmd::ENDLAYER, CmdEndLayer);
    table.Set(Cmd::LAYERDRAW, CmdLayerDraw);
    table.Set(Cmd::TRANSFORM, CmdTransform);
}
