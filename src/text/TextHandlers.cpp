// TEXT and TEXTFONT: a text drawn into its box on the card, its rectangle
// recorded for TEXTLIMIT and LIMIT, the deck's last rectangle moved on.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "text/TextLineReader.h"
#include "text/TextRenderer.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberText.h"

namespace {

// The rectangle scaled about its centre by the two percentages.
TRect ScaleRectAroundCenter(const TRect& rect, double xPercent, double yPercent)
{
    // The centre is kept as a double, so an odd width or height loses nothing before the final
    // rounding. Left 10, Right 30 at 50 percent: centre 20, scaled width 10, result 15 to 25.
    const double cx = (rect.Left + rect.Right) / 2.0;
    const double cy = (rect.Top + rect.Bottom) / 2.0;
    const double w = rect.Width() * xPercent / 100;
    const double h = rect.Height() * yPercent / 100;
    return {RoundHalfEvenInt(cx - w / 2), RoundHalfEvenInt(cy - h / 2), RoundHalfEvenInt(cx + w / 2),
            RoundHalfEvenInt(cy + h / 2)};
}

// Returns false before touching the run when the card is outside the line's range. Otherwise
// ReadTextLine has to come first: for TEXTFONT it writes font, colours and switches into the run,
// and both NeedsOffscreen and the drawing depend on that state.
bool DrawTextLine(TCardContext& context, const TDirectiveCall& call, bool textFont)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    run.DrawnFlag = true;
    const TTextJob job = ReadTextLine(context, call, textFont);
    const TTextResult result
        = NeedsOffscreen(job, run) ? DrawTextOffscreen(context, job) : DrawTextDirect(context, job);
    // An error is reported but does not end the line; the rectangles below are recorded all the
    // same.
    if (!result.Error.isEmpty())
        context.Report(call, result.Error);
    TRect element = job.Box;
    run.TextRect = result.TextRect;
    run.TextPainted = result.Painted;
    // With a stretch, the element's rectangle grows from the box's top left corner and takes its
    // size from the layout, not from the box: LayoutWidth 200 at 150 percent puts Right at Left +
    // 300. The text's own rectangle is scaled about its centre instead.
    if (result.WidthFactor != 100 || result.HeightFactor != 100) {
        const TRect& box = job.Box;
        element = TRect{box.Left, box.Top,
                        box.Left + RoundHalfEvenInt(result.WidthFactor * result.LayoutWidth / 100),
                        box.Top + RoundHalfEvenInt(result.HeightFactor * result.LayoutHeight / 100)};
        run.TextRect = ScaleRectAroundCenter(result.TextRect, result.WidthFactor, result.HeightFactor);
    }
    context.Run().SetDrawRect(element);
    if (run.TextLimitText) {
        context.Run().UpdateTextLimitVars();
        context.Run().UpdateTextLimitLabels();
    }
    // Moved on only after the line is read, since ReadBox takes its missing items from the last
    // rectangle.
    context.Run().AdvanceLastRect();
    return true;
}

bool CmdText(TCardContext& context, const TDirectiveCall& call)
{
    return DrawTextLine(context, call, false);
}

bool CmdTextFont(TCardContext& context, const TDirectiveCall& call)
{
    return DrawTextLine(context, call, true);
}

} // namespace

void RegisterTextHandlers(THandlerTable& table)
{
    table.Set(Cmd::TEXT, CmdText,
              {Slot::Text, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::HAlign, Slot::VAlign, Slot::Angle,
               Slot::Alpha, Slot::OutlineWidth, Slot::CircleOffset, Slot::CircleAngle, Slot::WidthFactor,
               Slot::HeightFactor});
    // Font, colours, flags and letter spacing have slots only here; a TEXT line takes its arc and
    // spacing from the run.
    table.Set(Cmd::TEXTFONT, CmdTextFont,
              {Slot::Text, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::HAlign, Slot::VAlign, Slot::Angle,
               Slot::Alpha, Slot::FontName, Slot::FontSize, Slot::Flags, Slot::Color, Slot::Color.Nth(2),
               Slot::OutlineWidth, Slot::CircleOffset, Slot::CircleAngle, Slot::CharSpace, Slot::WidthFactor,
               Slot::HeightFactor});
}
