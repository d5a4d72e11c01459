// The text state directives: FONT and FONTRANGE set the canvas font and the
// deck's text switches, colours, outlines, steps, spacing and angle for the
// later lines of the card; FONTALIAS switches the smoothing of the card's
// letters; TEXTLIMIT gives the last text's edges to expressions and labels.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "text/FontLetters.h"
#include "text/TextLineReader.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

#include <algorithm>

namespace {

QString ExpandedIfBraced(TCardContext& context, const QString& text)
{
    // Text that is not braced comes back unchanged, without a call to the expander.
    return IsBraced(text) ? context.Run().ExpandBraces(text, false) : text;
}

// FONT's parameters, from the font name on; FONTRANGE's (ranged) are
// picked for the card over its own range.
void ApplyFontLine(TCardContext& context, const TDirectiveCall& call, bool ranged, const QString& directive)
{
    // The state set here lives in the card's run, so it lasts beyond this line. Some values are
    // reset when their parameter is missing (style, text colour, outline, steps); others, such as
    // the angle, keep what an earlier line set.
    TCardRun& run = context.Run();
    const auto has = [&](TSlot slot) { return context.Has(call, slot); };
    const auto param = [&](TSlot slot) { return context.Param(call, slot); };
    const auto pick = [&](const QString& text) {
        return ranged ? context.Pick(call, text) : text;
    };
    // FONT leaves the whole value to DeckColourValue, while FONTRANGE first picks the card's entry
    // and then expands any braces in that entry.
    const auto colour = [&](const QString& text) {
        if (!ranged)
            return DeckColourValue(context, text);
        const QString value = pick(text);
        return HasBraces(value) ? context.Run().ExpandBraces(value, false) : value;
    };

    TCanvasFont& font = run.CanvasFont;
    font.Name = context.Script().MapFontName(ExpandedIfBraced(context, pick(param(Slot::FontName))));
    // Halves round to the even number: a size of 10.5 becomes 10 and 11.5 becomes 12.
    font.Size = RoundHalfEvenInt(context.Run().ParseFontSize(ExpandedIfBraced(context, pick(param(Slot::FontSize)))));
    // The style is cleared even when the line has no flags, so bold or italic from an earlier line
    // does not carry over.
    font.ClearStyle();
    if (has(Slot::Flags)) {
        // Put into upper case again after the expansion, which can bring in small letters.
        QString letters = ExpandedIfBraced(context, pick(param(Slot::Flags).toUpper())).toUpper();
        letters = run.ApplyDefaultFlags(letters, directive);
        ApplyFontLetters(letters, TLetterSet::Font, font, run);
        run.FontCircleArc = ArcOfLetters(letters);
        // Flags put the spacing back to the default. This has to come before the character spacing
        // parameter is read below, which overrides it.
        run.FontDefaultSpacing = true;
        run.FontCharSpace = 0;
    }
    run.FontColor = QStringLiteral("#000000");
    if (has(Slot::Color) && !param(Slot::Color).isEmpty()) {
        run.FontColor = colour(param(Slot::Color));
    }
    // Hollow wins over transparent. The test follows the flag letters, so it sees the switches as
    // this line leaves them.
    if (run.FontHollow)
        run.FontTransparent = false;
    // Three cases: a colour that is given is used, an empty one means white, and a missing one
    // keeps the earlier background, except on line index 0, where it becomes white.
    if (has(Slot::Color.Nth(2))) {
        run.FontBackColor = param(Slot::Color.Nth(2)).isEmpty() ? QStringLiteral("#FFFFFF") : colour(param(Slot::Color.Nth(2)));
    } else if (call.LineIndex == 0) {
        run.FontBackColor = QStringLiteral("#FFFFFF");
    }
    const bool canvas = context.IsCanvas();
    // The second value of the pair decides for both: an X offset without a Y counts as no outline.
    if (!has(Slot::OutlineY)) {
        run.FontOutlineX = 0;
        run.FontOutlineY = 0;
    } else {
        run.FontOutlineX = context.Run().ExprToPixelX(param(Slot::OutlineX), canvas);
        run.FontOutlineY = context.Run().ExprToPixelY(param(Slot::OutlineY), canvas);
    }
    if (!has(Slot::StepY)) {
        run.FontStepX = 3;
        run.FontStepY = 3;
    } else {
        // Steps are whole numbers of at least 2: 0.4 rounds to 0 and is raised to 2, and 4.6
        // becomes 5. Without the pair both are 3.
        run.FontStepX = std::max(2, RoundHalfEvenInt(EvaluateFor(context, param(Slot::StepX))));
        run.FontStepY = std::max(2, RoundHalfEvenInt(EvaluateFor(context, param(Slot::StepY))));
    }
    if (has(Slot::CharSpace) && !param(Slot::CharSpace).isEmpty()) {
        run.FontDefaultSpacing = false;
        run.FontCharSpace = context.Run().ExprToPixelX(param(Slot::CharSpace), canvas);
    }
    // There is no reset for a missing angle: the text stays turned as an earlier line left it.
    if (has(Slot::Angle)) {
        QString angle = ranged ? pick(param(Slot::Angle).toUpper()) : param(Slot::Angle);
        if (angle.contains(QLatin1Char('{')))
            angle = context.Run().ExpandBraces(angle, false);
        run.FontAngle = EvaluateFor(context, angle);
    }
}

bool CmdFont(TCardContext& context, const TDirectiveCall& call)
{
    // No range is tested here, so the font is set for whichever card is being run.
    ApplyFontLine(context, call, false, QStringLiteral("FONT"));
    return true;
}

bool CmdFontRange(TCardContext& context, const TDirectiveCall& call)
{
    // Tested before anything is applied, so a card outside the range keeps its font state
    // untouched.
    if (!context.InRange(call))
        return false;
    ApplyFontLine(context, call, true, QStringLiteral("FONTRANGE"));
    return true;
}

bool CmdFontAlias(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    // Values other than ON and OFF leave the smoothing as it was.
    const QString value = context.Param(call, Slot::Alias).toUpper();
    if (value == QLatin1String("ON"))
        context.Run().FontSmoothing = true;
    else if (value == QLatin1String("OFF"))
        context.Run().FontSmoothing = false;
    return true;
}

bool CmdTextLimit(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    TCardRun& run = context.Run();
    // The variables are refreshed on each line that applies to the card, whatever the two switches
    // say.
    context.Run().UpdateTextLimitVars();
    // The labels of the four sides, all or none.
    if (context.Has(call, Slot::LabelBottom)) {
        run.TextLimitLabelLeft = context.Param(call, Slot::LabelLeft).trimmed().toUpper();
        run.TextLimitLabelRight = context.Param(call, Slot::LabelRight).trimmed().toUpper();
        run.TextLimitLabelTop = context.Param(call, Slot::LabelTop).trimmed().toUpper();
        run.TextLimitLabelBottom = context.Param(call, Slot::LabelBottom).trimmed().toUpper();
        // The switches tested are those left by earlier lines, because this line's own are applied
        // further down. A line that turns the first switch on and names the labels stores the
        // names without updating the labels here.
        if (run.TextLimitText || run.TextLimitHtml)
            context.Run().UpdateTextLimitLabels();
    }
    // The field is taken by reference, so a value that is neither ON nor OFF leaves the run's
    // switch unchanged.
    const auto applySwitch = [&](TSlot slot, bool& field) {
        const QString value = context.Param(call, slot).toUpper();
        if (value == QLatin1String("ON"))
            field = true;
        else if (value == QLatin1String("OFF"))
            field = false;
    };
    if (context.Has(call, Slot::TextSwitch))
        applySwitch(Slot::TextSwitch, run.TextLimitText);
    if (context.Has(call, Slot::Html))
        applySwitch(Slot::Html, run.TextLimitHtml);
    return true;
}

} // namespace

void RegisterFontHandlers(THandlerTable& table)
{
    // One list serves both directives because ApplyFontLine reads the same slots for either; a
    // slot added there belongs in this list too.
    const auto fontSlots = {Slot::FontName, Slot::FontSize, Slot::Flags, Slot::Color, Slot::Color.Nth(2),
                            Slot::OutlineX, Slot::OutlineY, Slot::StepX, Slot::StepY, Slot::CharSpace, Slot::Angle};
    table.Set(Cmd::FONT, CmdFont, fontSlots);
    table.Set(Cmd::FONTRANGE, CmdFontRange, fontSlots);
    table.Set(Cmd::FONTALIAS, CmdFontAlias, {Slot::Alias});
    table.Set(Cmd::TEXTLIMIT, CmdTextLimit,
              {Slot::TextSwitch, Slot::Html, Slot::LabelLeft, Slot::LabelRight, Slot::LabelTop, Slot::LabelBottom});
}
