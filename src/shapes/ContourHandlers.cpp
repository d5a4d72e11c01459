// CONTOUR: an outline around everything drawn so far on the card, that is
// around the union of the element rectangles the drawing lines recorded,
// within an area of the card.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "shapes/Contour.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <cstdlib>

namespace {

bool CmdContour(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TDeckRunLayer& run = context.Run();
    run.DrawnFlag = true;
    const QString range = context.ResolvedRange(call);
    const bool baseRange = context.UsesBaseRange(call.LineIndex);
    const bool canvas = context.IsCanvas();
    const int count = context.ParamCount(call);
    // Parameter i (0 the range) as written, its value for the card, and
    // its whole-braces expression expanded.
    const auto param = [&](int i) { return i < count ? context.Param(call, i + 1) : QString(); };
    const auto pick = [&](const QString& text) { return PickSeqValue(range, text, context.Card(), baseRange); };
    const auto expand = [&](const QString& text) { return IsBraced(text) ? context.ExpandBraces(text, false) : text; };
    const auto pixels = [&](int i) { return context.ExprToPixelWidth(pick(expand(param(i))), canvas, true); };
    const auto orDefault = [](const QString& text, const char* fallback) {
        return text.trimmed().isEmpty() ? QString::fromLatin1(fallback) : text;
    };

    TContourStyle style;
    style.X = context.XToPixels(canvas, context.ParseX(orDefault(pick(param(1)), "0")));
    style.Y = context.YToPixels(canvas, context.ParseY(orDefault(pick(param(2)), "0")));
    const int grow = run.Correction ? 1 : 0;
    style.W = context.SizeXToPixels(canvas, context.ParseX(orDefault(pick(param(3)), "100%"))) + grow;
    style.H = context.SizeYToPixels(canvas, context.ParseY(orDefault(pick(param(4)), "100%"))) + grow;
    QString colours = pick(param(5));
    if (HasBraces(colours))
        colours = context.ExpandBraces(colours, false);
    style.Colours = orDefault(colours, "#000000");
    style.Thickness = pixels(6);
    if (style.Thickness < 1)
        style.Thickness = 0;
    style.Pattern = expand(pick(param(7).toUpper()));
    style.Distance = style.Thickness;
    if (!expand(param(8)).isEmpty()) {
        const int distance = pixels(8);
        style.Inverted = distance < 0;
        style.Distance = std::abs(distance);
    }
    if (!expand(param(9)).isEmpty())
        style.Random = std::max(pixels(9), 0);
    const int offset = expand(param(10)).isEmpty() ? 0 : pixels(10);
    const QString flags = run.ApplyDefaultFlags(pick(param(11).toUpper()), QStringLiteral("CONTOUR"));
    style.Curve = flags.contains(QLatin1Char('C'));
    style.Limit = flags.contains(QLatin1Char('L'));
    if (!expand(param(12)).isEmpty())
        style.Gap = pixels(12);
    int curves = 1;
    if (count >= 14 && TryStrToInt(expand(param(13)).trimmed(), curves))
        style.Curves = curves;

    // The outline of the elements, each grown by the offset.
    run.OutlineSegments.clear();
    for (const TRect& element : std::vector<TRect>(run.ElementRects)) {
        TRect r = element;
        if (offset != 0)
            r = TRect{r.Left - offset, r.Top - offset, r.Right + offset, r.Bottom + offset};
        context.MergeOutlineRect(r);
    }
    DrawContour(context.Painter(), run.OutlineSegments, style,
                [&context](const QString& text) { return context.ParseColor(text); }, run.Random);
    return true;
}

} // namespace

void RegisterContourHandlers(THandlerTable& table)
{
    table.Set(Cmd::CONTOUR, CmdContour);
}
