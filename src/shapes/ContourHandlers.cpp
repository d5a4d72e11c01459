// CONTOUR: an outline around everything drawn so far on the card, that is
// around the union of the element rectangles the drawing lines recorded,
// within an area of the card.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/LineValues.h"
#include "shapes/Contour.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Reads the parameters into a TContourStyle, rebuilds the outline from the recorded element
// rectangles and hands both to DrawContour. Returns false, with nothing changed, when the call is
// not in range.
bool CmdContour(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.DrawnFlag = true;
    const TLineValues line(context, call);
    const bool canvas = context.IsCanvas();
    const auto param = [&](TSlot slot) { return line.Param(slot); };
    const auto pick = [&](const QString& text) { return line.Pick(text); };
    const auto expand = [&](const QString& text) { return line.ExpandWhole(text); };
    const auto pixels = [&](TSlot slot) { return context.Run().ExprToPixelWidth(pick(expand(param(slot))), canvas, true); };
    // A text of blanks alone counts as missing too; other text is passed on untrimmed.
    const auto orDefault = [](const QString& text, const char* fallback) {
        return text.trimmed().isEmpty() ? QString::fromLatin1(fallback) : text;
    };

    // Distances far beyond the card move every line off it.
    constexpr int kFarOff = 1 << 24;
    TContourStyle style;
    style.X = context.Run().XToPixels(canvas, context.Run().ParseX(orDefault(pick(param(Slot::X)), "0")));
    style.Y = context.Run().YToPixels(canvas, context.Run().ParseY(orDefault(pick(param(Slot::Y)), "0")));
    // Correction makes the area one pixel wider and higher.
    const int grow = run.Correction ? 1 : 0;
    style.W = context.Script().SizeXToPixels(canvas, context.Run().ParseX(orDefault(pick(param(Slot::Width)), "100%"))) + grow;
    style.H = context.Script().SizeYToPixels(canvas, context.Run().ParseY(orDefault(pick(param(Slot::Height)), "100%"))) + grow;
    const QString colours = line.Value(Slot::Color);
    style.Colours = orDefault(colours, "#000000");
    style.Thickness = pixels(Slot::Thickness);
    // Zero makes DrawContour use its steps of 2 pixels. It also becomes the default distance
    // below, where zero in turn means the step.
    if (style.Thickness < 1)
        style.Thickness = 0;
    style.Pattern = expand(pick(param(Slot::Pattern).toUpper()));
    style.Distance = style.Thickness;
    if (!expand(param(Slot::Distance)).isEmpty()) {
        const int distance = pixels(Slot::Distance);
        // The sign only selects the growing unit: -5 is stored as 5 with Inverted set.
        style.Inverted = distance < 0;
        style.Distance = std::abs(distance);
    }
    if (!expand(param(Slot::Random)).isEmpty())
        style.Random = std::clamp(pixels(Slot::Random), 0, kFarOff);
    // A positive offset moves the outline away from the elements, a negative one into them. The
    // limit leaves room for adding it to the corners as int.
    const int offset = expand(param(Slot::Offset)).isEmpty() ? 0 : std::clamp(pixels(Slot::Offset), -kFarOff, kFarOff);
    const QString flags = run.ApplyDefaultFlags(pick(param(Slot::Flags).toUpper()), QStringLiteral("CONTOUR"));
    style.Curve = flags.contains(QLatin1Char('C'));
    style.Limit = flags.contains(QLatin1Char('L'));
    if (!expand(param(Slot::Gap)).isEmpty())
        style.Gap = std::clamp(pixels(Slot::Gap), -kFarOff, kFarOff);
    // Parsed into a local, so that a text that is no number leaves the style's default of 1.
    int curves = 1;
    if (line.Has(Slot::Curves) && TryStrToInt(expand(param(Slot::Curves)).trimmed(), curves))
        style.Curves = curves;

    // The outline of the elements, each grown by the offset.
    run.OutlineSegments.clear();
    // Loops over a copy, so the merging calls cannot disturb the iteration even if the recorded
    // list changes.
    for (const TRect& element : std::vector<TRect>(run.ElementRects)) {
        TRect r = element;
        // An offset of 3 turns (10, 10, 20, 20) into (7, 7, 23, 23).
        if (offset != 0)
            r = TRect{r.Left - offset, r.Top - offset, r.Right + offset, r.Bottom + offset};
        context.Run().MergeOutlineRect(r);
    }
    // The jitter takes its numbers from the run's own generator, so it advances the sequence for
    // whatever draws from it next.
    DrawContour(context.Painter(), run.OutlineSegments, style,
                [&context](const QString& text) { return context.Run().ParseColor(text); }, run.Random);
    return true;
}

} // namespace

// Binds the command to CmdContour together with the slots that the handler reads.
void RegisterContourHandlers(THandlerTable& table)
{
    table.Set(Cmd::CONTOUR, CmdContour,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color, Slot::Thickness, Slot::Pattern, Slot::Distance,
               Slot::Random, Slot::Offset, Slot::Flags, Slot::Gap, Slot::Curves});
}
