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
    return IsBraced(text) ? context.Run().ExpandBraces(text, false) : text;
}

// FONT's parameters, from the font name on: first is 1 for FONT, 2 for
// FONTRANGE, whose values are picked for the card over its own range.
void ApplyFontLine(TCardContext& context, const TDirectiveCall& call, int first, const QString& directive)
{
    TCardRun& run = context.Run();
    const bool ranged = first > 1;
    const int count = context.ParamCount(call) - (first - 1);
    const auto param = [&](int n) { return context.Param(call, n + first - 1); };
    const auto pick = [&](const QString& text) {
        return ranged ? context.Pick(call, text) : text;
    };
    const auto colour = [&](const QString& text) {
        if (!ranged)
            return DeckColourValue(context, text);
        const QString value = pick(text);
        return HasBraces(value) ? context.Run().ExpandBraces(value, false) : value;
    };

    TCanvasFont& font = run.CanvasFont;
    font.Name = context.Script().MapFontName(ExpandedIfBraced(context, pick(param(1))));
    font.Size = RoundHalfEvenInt(context.Run().ParseFontSize(ExpandedIfBraced(context, pick(param(2)))));
    font.ClearStyle();
    if (count >= 3) {
        QString letters = ExpandedIfBraced(context, pick(param(3).toUpper())).toUpper();
        letters = run.ApplyDefaultFlags(letters, directive);
        ApplyFontLetters(letters, TLetterSet::Font, font, run);
        run.FontCircleArc = ArcOfLetters(letters);
        run.FontDefaultSpacing = true;
        run.FontCharSpace = 0;
    }
    run.FontColor = QStringLiteral("#000000");
    if (count >= 4 && !param(4).isEmpty()) {
        run.FontColor = colour(param(4));
    }
    if (run.FontHollow)
        run.FontTransparent = false;
    if (count >= 5) {
        run.FontBackColor = param(5).isEmpty() ? QStringLiteral("#FFFFFF") : colour(param(5));
    } else if (call.LineIndex == 0) {
        run.FontBackColor = QStringLiteral("#FFFFFF");
    }
    const bool canvas = context.IsCanvas();
    if (count < 7) {
        run.FontOutlineX = 0;
        run.FontOutlineY = 0;
    } else {
        run.FontOutlineX = context.Run().ExprToPixelX(param(6), canvas);
        run.FontOutlineY = context.Run().ExprToPixelY(param(7), canvas);
    }
    if (count < 9) {
        run.FontStepX = 3;
        run.FontStepY = 3;
    } else {
        run.FontStepX = std::max(2, RoundHalfEvenInt(EvaluateFor(context, param(8))));
        run.FontStepY = std::max(2, RoundHalfEvenInt(EvaluateFor(context, param(9))));
    }
    if (count >= 10 && !param(10).isEmpty()) {
        run.FontDefaultSpacing = false;
        run.FontCharSpace = context.Run().ExprToPixelX(param(10), canvas);
    }
    if (count >= 11) {
        QString angle = ranged ? pick(param(11).toUpper()) : param(11);
        if (angle.contains(QLatin1Char('{')))
            angle = context.Run().ExpandBraces(angle, false);
        run.FontAngle = EvaluateFor(context, angle);
    }
}

bool CmdFont(TCardContext& context, const TDirectiveCall& call)
{
    ApplyFontLine(context, call, 1, QStringLiteral("FONT"));
    return true;
}

bool CmdFontRange(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    ApplyFontLine(context, call, 2, QStringLiteral("FONTRANGE"));
    return true;
}

bool CmdFontAlias(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    const QString value = context.Param(call, 2).toUpper();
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
    context.Run().UpdateTextLimitVars();
    const int count = context.ParamCount(call);
    if (count == 7) {
        run.TextLimitLabelLeft = context.Param(call, 4).trimmed().toUpper();
        run.TextLimitLabelRight = context.Param(call, 5).trimmed().toUpper();
        run.TextLimitLabelTop = context.Param(call, 6).trimmed().toUpper();
        run.TextLimitLabelBottom = context.Param(call, 7).trimmed().toUpper();
        if (run.TextLimitText || run.TextLimitHtml)
            context.Run().UpdateTextLimitLabels();
    }
    const auto applySwitch = [&](int n, bool& field) {
        const QString value = context.Param(call, n).toUpper();
        if (value == QLatin1String("ON"))
            field = true;
        else if (value == QLatin1String("OFF"))
            field = false;
    };
    if (count >= 2)
        applySwitch(2, run.TextLimitText);
    if (count >= 3)
        applySwitch(3, run.TextLimitHtml);
    return true;
}

} // namespace

void RegisterFontHandlers(THandlerTable& table)
{
    table.Set(Cmd::FONT, CmdFont);
    table.Set(Cmd::FONTRANGE, CmdFontRange);
    table.Set(Cmd::FONTALIAS, CmdFontAlias);
    table.Set(Cmd::TEXTLIMIT, CmdTextLimit);
}
