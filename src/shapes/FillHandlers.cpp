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
    // Begin comes first; when it fails the handler returns false before any parameter is read or
    // any pixel changed.
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    line.ExpandPositions(Slot::X, Slot::Height);
    const bool canvas = line.Canvas();
    const int x = context.Run().XToPixels(canvas, context.Run().ParseX(line.Position(Slot::X)));
    const int y = context.Run().YToPixels(canvas, context.Run().ParseY(line.Position(Slot::Y)));
    const int w = context.Script().SizeXToPixels(canvas, context.Run().ParseX(line.Position(Slot::Width)));
    const int h = context.Script().SizeYToPixels(canvas, context.Run().ParseY(line.Position(Slot::Height)));
    // Settings whose slots are absent keep the defaults of TBlendSettings.
    TBlendSettings settings;
    if (line.Has(Slot::Flags)) {
        const QString flags = context.Run().ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), QStringLiteral("BACKGROUND"));
        // K wins over M when both are given; neither gives 0.
        settings.Metric = flags.contains(QLatin1Char('K')) ? 2 : (flags.contains(QLatin1Char('M')) ? 1 : 0);
        // Only one test applies, the first found in the order O, N, I, S: flags "SO" select
        // kBlendOdd.
        settings.Test = flags.contains(QLatin1Char('O'))   ? kBlendOdd
            : flags.contains(QLatin1Char('N'))             ? kBlendEven
            : flags.contains(QLatin1Char('I'))             ? kBlendFewer
            : flags.contains(QLatin1Char('S'))             ? kBlendMore
                                                           : kBlendNoTest;
    }
    // The distance is converted as a horizontal measure, in the same way as x.
    if (line.Has(Slot::Distance))
        settings.Distance = context.Run().XToPixels(canvas, context.Run().ParseX(line.Colour(Slot::Distance)));
    // Pairs each slot with the field it fills, so the three channel offsets share one loop. They
    // are rounded with halves going to the even number, 2.5 to 2.
    const std::pair<TSlot, int*> offsets[] = {
        {Slot::Red, &settings.Red}, {Slot::Green, &settings.Green}, {Slot::Blue, &settings.Blue}};
    for (const auto& [slot, offset] : offsets) {
        if (line.Has(slot))
            *offset = RoundHalfEvenInt(context.Run().ParseX(line.Colour(slot)));
    }
    const std::vector<TObjRect> areas = FramesToBackgroundAreas(context, line.Pick(Slot::Frames).trimmed().toUpper());
    // Correction widens only the blended rectangle by a pixel; the rectangle recorded for the line
    // stays at the plain size.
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
    // An empty colour becomes black, for the fill and the limit alike.
    const auto colourOr = [&line](TSlot slot) {
        const QString colour = line.Colour(slot);
        return colour.isEmpty() ? QStringLiteral("#000000") : colour;
    };
    const QString fill = colourOr(Slot::Color);
    const QString limit = colourOr(Slot::Color.Nth(2));
    // More than one colour in the text means a fill description. It is painted in two stages: a
    // flood in a single key colour, then the description over the flooded part.
    const bool gradient = HasManyHashes(fill);
    TCardRun& run = context.Run();
    // The key colour stands in for the description during the flood; a plain fill floods with its
    // own colour.
    const QString key = gradient ? GradientKeyColor(QString(), QString(), line.Reader(), run.Random) : fill;
    const TColor keyColour = context.Run().ParseColor(key);
    const QBrush brush = ShapeBrush(keyColour, run);
    line.ExpandPositions(Slot::X, Slot::Y);
    const QPoint start(context.Run().ExprToPixelX(line.Position(Slot::X), line.Canvas()),
                       context.Run().ExprToPixelY(line.Position(Slot::Y), line.Canvas()));
    // A brush image starts at the flood's start point when it is relative, otherwise at the corner
    // of the card.
    const QPoint origin = !run.BrushImage.isNull() && run.BrushRelative ? start : QPoint(0, 0);
    // Flag A switches from Border to Surface; the limit colour is handed over in both modes.
    TFloodMode mode = TFloodMode::Border;
    if (line.Has(Slot::Flags) && run.ApplyDefaultFlags(line.Pick(Slot::Flags).toUpper(), QStringLiteral("FILL")).contains(QLatin1Char('A')))
        mode = TFloodMode::Surface;
    FloodFill(context.Surface(), start, context.Run().ParseColor(limit), mode, brush, origin);
    if (gradient) {
        // This has to follow the flood, since the area is found again by looking for the key
        // colour. One is added to the right and bottom, so bounds of 5 to 9 are passed on as 5 to
        // 10.
        const TRect bounds = context.Script().FindColorBounds(context.Surface(), keyColour);
        PaintFillStyle(context.Surface(), TRect{bounds.Left, bounds.Top, bounds.Right + 1, bounds.Bottom + 1}, fill,
                      run, keyColour, true, line.Reader(), run.Random);
    }
    return true;
}

} // namespace

// FILL takes two colours, so its second one is registered as the second occurrence of the Color
// slot, the same one CmdFill reads as the limit.
void RegisterFillHandlers(THandlerTable& table)
{
    table.Set(Cmd::BACKGROUND, CmdBackground,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Frames, Slot::Flags, Slot::Distance, Slot::Red,
               Slot::Green, Slot::Blue});
    table.Set(Cmd::FILL, CmdFill, {Slot::X, Slot::Y, Slot::Color, Slot::Color.Nth(2), Slot::Flags});
}
