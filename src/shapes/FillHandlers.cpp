// BACKGROUND and FILL: shapes that fill rather than outline. BACKGROUND
// blends the colours of areas made of frames over a rectangle of the card;
// FILL flood-fills from a point with a colour or a fill description.
#include "engine/THandlerTable.h"
#include "shapes/AreaBlend.h"
#include "shapes/FloodFill.h"
#include "shapes/FrameAreas.h"
#include "shapes/ShapeLine.h"
#include "shapes/ShapePaint.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberText.h"
#include "toolkit/TextOps.h"

namespace {

// BACKGROUND = range, x, y, width, height, frames, flags, distance, red, green, blue.
bool CmdBackground(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.ExpandPositions(1, 4);
    const bool canvas = line.Canvas();
    const int x = context.Run().XToPixels(canvas, context.Run().ParseX(line.Position(1)));
    const int y = context.Run().YToPixels(canvas, context.Run().ParseY(line.Position(2)));
    const int w = context.Script().SizeXToPixels(canvas, context.Run().ParseX(line.Position(3)));
    const int h = context.Script().SizeYToPixels(canvas, context.Run().ParseY(line.Position(4)));
    TBlendSettings settings;
    if (line.Count() >= 7) {
        const QString flags = context.Run().ApplyDefaultFlags(line.Pick(6).toUpper(), QStringLiteral("BACKGROUND"));
        settings.Metric = flags.contains(QLatin1Char('K')) ? 2 : (flags.contains(QLatin1Char('M')) ? 1 : 0);
        settings.Test = flags.contains(QLatin1Char('O'))   ? kBlendOdd
            : flags.contains(QLatin1Char('N'))             ? kBlendEven
            : flags.contains(QLatin1Char('I'))             ? kBlendFewer
            : flags.contains(QLatin1Char('S'))             ? kBlendMore
                                                           : kBlendNoTest;
    }
    if (line.Count() >= 8)
        settings.Distance = context.Run().XToPixels(canvas, context.Run().ParseX(line.Colour(7)));
    int* offsets[] = {&settings.Red, &settings.Green, &settings.Blue};
    for (int i = 0; i < 3; ++i) {
        if (line.Has(8 + i))
            *offsets[i] = RoundHalfEvenInt(context.Run().ParseX(line.Colour(8 + i)));
    }
    const std::vector<TObjRect> areas = FramesToBackgroundAreas(context, line.Pick(5).trimmed().toUpper());
    const int grow = context.Run().Correction ? 1 : 0;
    BlendAreaColours(context.Surface(), TRect{x, y, x + w + grow, y + h + grow}, settings, areas);
    line.Record(TRect{x, y, x + w, y + h});
    return true;
}

// FILL = range, x, y, fill colour, limit colour, flags.
bool CmdFill(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    const auto colourOr = [&line](int item) {
        const QString colour = line.Colour(item);
        return colour.isEmpty() ? QStringLiteral("#000000") : colour;
    };
    const QString fill = colourOr(3);
    const QString limit = colourOr(4);
    const bool gradient = HasManyHashes(fill);
    TCardRun& run = context.Run();
    const QString key = gradient ? GradientKeyColor(QString(), QString(), line.Reader(), run.Random) : fill;
    const TColor keyColour = context.Run().ParseColor(key);
    const QBrush brush = ShapeBrush(keyColour, run);
    line.ExpandPositions(1, 2);
    const QPoint start(context.Run().ExprToPixelX(line.Position(1), line.Canvas()),
                       context.Run().ExprToPixelY(line.Position(2), line.Canvas()));
    const QPoint origin = !run.BrushImage.isNull() && run.BrushRelative ? start : QPoint(0, 0);
    TFloodMode mode = TFloodMode::Border;
    if (line.Count() > 5 && run.ApplyDefaultFlags(line.Pick(5).toUpper(), QStringLiteral("FILL")).contains(QLatin1Char('A')))
        mode = TFloodMode::Surface;
    FloodFill(context.Surface(), start, context.Run().ParseColor(limit), mode, brush, origin);
    if (gradient) {
        const TRect bounds = context.Script().FindColorBounds(context.Surface(), keyColour);
        PaintFillStyle(context.Surface(), TRect{bounds.Left, bounds.Top, bounds.Right + 1, bounds.Bottom + 1}, fill,
                      run, keyColour, true, line.Reader(), run.Random);
    }
    return true;
}

} // namespace

void RegisterFillHandlers(THandlerTable& table)
{
    table.Set(Cmd::BACKGROUND, CmdBackground);
    table.Set(Cmd::FILL, CmdFill);
}
