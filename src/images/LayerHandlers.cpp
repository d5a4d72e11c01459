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

// An alpha parameter into a draw record: the defaults when it is empty.
TDrawParams AlphaRecord(TCardContext& context, QString text)
{
    // Set before anything is parsed, so an empty text still returns a complete record.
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

// Opens a layer: the parameters go into the run, where they wait for CmdEndLayer, and the card
// surface switches to a fresh layer picture for the lines in between.
bool CmdLayer(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    // Must come before the parameters are read: the offsets, angle and factors below are assigned
    // just when the line gives them, and would otherwise keep the values of an earlier layer.
    run.ResetLayerPlacement();
    // If this is still false at ENDLAYER, the layer is dropped without being drawn or stored.
    run.DrawnFlag = false;
    const bool canvas = context.IsCanvas();
    run.LayerAlpha = AlphaRecord(context, context.Param(call, Slot::Alpha));
    // OffsetY follows OffsetX on the line, so its presence means both are there; a line with
    // OffsetX alone leaves both offsets as they were reset.
    if (context.Has(call, Slot::OffsetY)) {
        run.LayerOffsetX = context.Run().XToPixels(canvas, context.Run().ParseX(context.Param(call, Slot::OffsetX)));
        run.LayerOffsetY = context.Run().YToPixels(canvas, context.Run().ParseY(context.Param(call, Slot::OffsetY)));
    }
    if (context.Has(call, Slot::Angle))
        run.LayerAngle = context.Evaluate(context.Param(call, Slot::Angle));
    // Braces in the name stay unexpanded here; CmdEndLayer expands them.
    run.LayerName = context.Param(call, Slot::Name).trimmed().toUpper();
    double factor = 100;
    if (Factor(context.Param(call, Slot::Width), factor))
        run.LayerWidth = factor;
    if (Factor(context.Param(call, Slot::Height), factor))
        run.LayerHeight = factor;
    const QString flags = run.ApplyDefaultFlags(context.Param(call, Slot::Flags).toUpper(), QStringLiteral("LAYER"));
    // The C flag gives the layer the size of the canvas instead of the card; the same choice
    // becomes the run's target until CmdEndLayer sets it back.
    const bool canvasLayer = flags.contains(QLatin1Char('C'));
    run.LayerMode = canvasLayer ? kLayerOverCanvas : kLayerOverCard;
    run.TargetBitmap = run.LayerMode;
    const TDeckScript& deck = context.Script();
    const int width = canvasLayer ? deck.OversampledCanvasWidth() : deck.OversampledCardWidth();
    const int height = canvasLayer ? deck.OversampledCanvasHeight() : deck.OversampledCardHeight();
    TCardSurface& surface = context.CardSurface();
    // At least 1 x 1, since a QImage with a side of 0 is null and cannot be drawn on.
    surface.BeginLayer(std::max(width, 1), std::max(height, 1));
    // Parts of the layer that no line draws on keep the paper colour.
    surface.LayerImage().fill(ToQColor(context.Run().ParseColor(context.Script().PaperColor)));
    return true;
}

// Closes the layer and either draws it at once, when it has no name, or stores it under its name
// for CmdLayerDraw, replacing an earlier layer of that name.
bool CmdEndLayer(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    TCardSurface& surface = context.CardSurface();
    // Asked before EndLayer closes the layer, so that an ENDLAYER without a LAYER can be told
    // apart and draws nothing.
    const bool open = surface.OnLayer();
    surface.EndLayer();
    run.TargetBitmap = context.IsCanvas() ? 1 : 0;
    if (!open || !run.DrawnFlag)
        return true;
    // The picture is still read after EndLayer, so the surface has to keep it until this handler
    // is done.
    const QImage& layer = surface.LayerImage();
    const TRect source{0, 0, layer.width(), layer.height()};
    // Starts at the layer's full size, moved by the offsets, then shrinks or grows about its
    // centre: a layer 400 wide at offset 20 covers 20 to 420, and a width of 50 percent makes that
    // 120 to 320.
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
        // The error is reported, yet the line still counts as handled.
        if (!error.isEmpty())
            context.Report(call, error);
        return true;
    }
    // DestRect already contains the offsets and the scaling; the factors are stored beside it
    // because CmdLayerDraw uses them again.
    TObjLayer stored;
    stored.OffsetX = run.LayerOffsetX;
    stored.OffsetY = run.LayerOffsetY;
    stored.Angle = run.LayerAngle;
    stored.WidthFactor = run.LayerWidth;
    stored.HeightFactor = run.LayerHeight;
    stored.SourceRect = source;
    stored.DestRect = dest;
    // Format_RGB32 has no alpha channel, so the stored picture is opaque.
    stored.Bitmap = layer.convertToFormat(QImage::Format_RGB32);
    stored.Draw = run.LayerAlpha;
    int index = run.Layers.IndexOf(name);
    if (index < 0)
        index = run.Layers.Add(name);
    if (index >= 0)
        run.Layers.SetObject(index, std::move(stored));
    return true;
}

// Draws stored layers by name, joining the line's own alpha, offsets, angle and factors with those
// each layer was stored with.
bool CmdLayerDraw(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    // Inside an open layer this counts as drawing, so the ENDLAYER that follows does not drop that
    // layer.
    run.DrawnFlag = true;
    const TLineValues line(context, call);
    const bool canvas = context.IsCanvas();
    // Value has already picked and then expanded; picking again resolves a sequence that the
    // expansion itself produced.
    const QString names = line.Pick(line.Value(Slot::Name));
    int offsetX = 0;
    int offsetY = 0;
    if (line.Has(Slot::OffsetY)) {
        offsetX = context.Run().XToPixels(canvas, context.Run().ParseX(line.Param(Slot::OffsetX)));
        offsetY = context.Run().YToPixels(canvas, context.Run().ParseY(line.Param(Slot::OffsetY)));
    }
    const double angle = line.Has(Slot::Angle) ? context.Evaluate(line.Param(Slot::Angle)) : 0;
    double width = 100;
    double height = 100;
    const bool hasWidth = Factor(line.Param(Slot::Width), width);
    const bool hasHeight = Factor(line.Param(Slot::Height), height);
    const TPictureOptions options = PictureOptionsOf(context);
    // Layers are drawn in the order of the names, so later ones lie on top. A missing name is
    // reported and the rest are still drawn.
    for (const QString& part : names.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        const int index = run.Layers.IndexOf(name);
        const TObjLayer* layer = index >= 0 ? run.Layers.ObjectAs<TObjLayer>(index) : nullptr;
        if (!layer) {
            context.Report(call, QStringLiteral("Layer not found <") + name + QLatin1Char('>'));
            continue;
        }
        // Built anew for each name, because the lines below mix in the values of that one layer.
        TDrawParams draw = AlphaRecord(context, line.Param(Slot::Alpha));
        // The lower start alpha wins: 80 on the line and 50 in the layer give 50. Distances add
        // up, 30 and 45 to 75, unless either is 9999, in which case the line's own stays.
        draw.StartAlpha = std::min(draw.StartAlpha, layer->Draw.StartAlpha);
        if (draw.Distance != 9999.0 && layer->Draw.Distance != 9999.0)
            draw.Distance += layer->Draw.Distance;
        // The stored rectangle already includes the layer's own offsets, so the line's offsets
        // come on top of them.
        TRect dest{layer->DestRect.Left + offsetX, layer->DestRect.Top + offsetY, layer->DestRect.Right + offsetX,
                   layer->DestRect.Bottom + offsetY};
        // Without a number for the width, the rectangle keeps the width it was stored with.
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

// Replaces the corner transform. The old one is reset first, so a line without all four corners
// just switches it off.
bool CmdTransform(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.ResetTransform();
    const TLineValues line(context, call);
    // The last of the eight corner values; if the line reaches it, the seven before it are there
    // too.
    if (!line.Has(Slot::Y.Nth(4)))
        return true;
    // Unlike TLineValues::Value, this expands before it picks, and just when the whole parameter
    // is one braced expression; the result is then evaluated as a number.
    const auto value = [&](TSlot slot) { return context.Evaluate(line.Pick(line.ExpandWhole(line.Param(slot)))); };
    // The corners x1, y1 .. x4, y4.
    double corners[8];
    // Pairs are numbered from 1 and the array from 0: the fourth corner goes to corners[6] and
    // corners[7].
    for (int i = 0; i < 4; ++i) {
        corners[2 * i] = value(Slot::X.Nth(i + 1));
        corners[2 * i + 1] = value(Slot::Y.Nth(i + 1));
    }
    const bool hasAngle = !line.Param(Slot::Angle).isEmpty();
    const bool hasLevel = !line.Param(Slot::Level).isEmpty();
    const double angle = hasAngle ? value(Slot::Angle) : 0;
    const double level = hasLevel ? value(Slot::Level) : -100;
    run.SetTransform(hasAngle || hasLevel, angle, level, corners[0], corners[1], corners[2], corners[3], corners[4],
                     corners[5], corners[6], corners[7]);
    return true;
}

} // namespace

// The slot lists give the order of the parameters on the line. The handlers rely on it when they
// test a later slot, such as OffsetY or the fourth Y, to know that the earlier ones are present.
void RegisterLayerHandlers(THandlerTable& table)
{
    table.Set(Cmd::LAYER, CmdLayer,
              {Slot::Alpha, Slot::OffsetX, Slot::OffsetY, Slot::Angle, Slot::Name, Slot::Width, Slot::Height,
               Slot::Flags});
    table.Set(Cmd::ENDLAYER, CmdEndLayer);
    table.Set(Cmd::LAYERDRAW, CmdLayerDraw,
              {Slot::Name, Slot::Alpha, Slot::OffsetX, Slot::OffsetY, Slot::Angle, Slot::Width, Slot::Height});
    table.Set(Cmd::TRANSFORM, CmdTransform,
              {Slot::X, Slot::Y, Slot::X.Nth(2), Slot::Y.Nth(2), Slot::X.Nth(3), Slot::Y.Nth(3), Slot::X.Nth(4),
               Slot::Y.Nth(4), Slot::Angle, Slot::Level});
}
