// SYMBOL: military unit symbols, each mark composed as a line of a shape
// directive and drawn by that directive's own handler, so that the marks
// take their colours, fills, pens and thickness as those lines would.
#include "engine/THandlerTable.h"
#include "shapes/ShapeLine.h"
#include "shapes/UnitSymbols.h"
#include "toolkit/CommandIds.h"
#include "toolkit/DirectiveInfo.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"

#include <deque>

namespace {

// Pixels written as the card-unit values the called handlers turn back into
// those very pixels: through the target's own scale on each axis, less the
// ORIGIN offset for positions, over the ORIGIN percentage.
TSymbolNumber CardUnits(TCardContext& context, bool canvas)
{
    const TDeckScript& deck = context.Script();
    const TCardRun& run = context.Run();
    const double perUnitX = deck.SizeXToFloatPixels(canvas, 1.0);
    const double perUnitY = deck.SizeYToFloatPixels(canvas, 1.0);
    return [&run, perUnitX, perUnitY](int pixels, TSymbolAxis axis) {
        const bool horizontal = axis == TSymbolAxis::PositionX || axis == TSymbolAxis::SizeX;
        const double perUnit = horizontal ? perUnitX : perUnitY;
        double value = perUnit == 0 ? 0.0 : pixels / perUnit;
        if (axis == TSymbolAxis::PositionX)
            value -= run.OriginX;
        else if (axis == TSymbolAxis::PositionY)
            value -= run.OriginY;
        const double percent = horizontal ? run.OriginPercentX : run.OriginPercentY;
        if (percent != 100 && percent != 0)
            value = value * 100 / percent;
        return FloatToStr(value);
    };
}

bool CmdSymbol(TCardContext& context, const TDirectiveCall& call)
{
    TShapeLine line(context, call);
    if (!line.Begin())
        return false;
    QString keys = line.PickFrom(line.Raw(Slot::SymbolList).toUpper().trimmed());
    if (HasBraces(keys))
        keys = context.Run().ExpandBraces(keys, false);
    keys = line.PickFrom(keys).toUpper();

    const TRect rect = line.PositionSizeBox(Slot::X);
    const TSymbolBox box{rect.Left, rect.Top, rect.Width(), rect.Height()};

    TSymbolTexts texts;
    texts.Range = line.Raw(Slot::Range);
    texts.Colour = line.Colour(Slot::Color);
    if (texts.Colour.isEmpty())
        texts.Colour = QStringLiteral("#000000");
    texts.Background = line.Has(Slot::Color.Nth(2)) ? line.Colour(Slot::Color.Nth(2)) : QStringLiteral("EMPTY");
    texts.Thickness = line.Has(Slot::Thickness) ? line.Colour(Slot::Thickness) : QString();

    const TSymbolNumber number = CardUnits(context, line.Canvas());
    // The card context knows a call by its address: every composed call
    // keeps its own for the whole line.
    std::deque<TDirectiveCall> calls;
    for (const QString& code : SymbolCodes(keys)) {
        for (const TSymbolLine& composed : ComposeUnitSymbol(code, box, texts, number)) {
            const TDirectiveHandler handler = DirectiveHandlers().Find(composed.Command);
            if (!handler)
                continue;
            TDirectiveCall& mark = calls.emplace_back();
            mark.Id = composed.Command;
            mark.Name = QLatin1String(DirectiveInfo(composed.Command).Name);
            mark.Params = composed.Params;
            mark.LineIndex = call.LineIndex;
            mark.Variant = call.Variant;
            mark.Forced = call.Forced;
            handler(context, mark);
        }
    }
    line.Record(rect);
    return true;
}

} // namespace

void RegisterSymbolHandlers(THandlerTable& table)
{
    table.Set(Cmd::SYMBOL, CmdSymbol,
              {Slot::Range, Slot::SymbolList, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::Color,
               Slot::Color.Nth(2), Slot::Thickness});
}
