// The directives that work on what is already on the card, or on how later
// pictures are keyed: COPY copies a rectangle of the card to another
// (stretched, turned, mirrored), on this card or, through the deck's copy
// list, on the cards of a destination range built later; BLEED extends the
// colours at the edges of a rectangle outwards; CHROMAKEY sets the colour
// (or the corner it is taken from) and tolerance of the transparency of
// the pictures drawn later on the card.
#include "engine/TCardContext.h"
#include "engine/THandlerTable.h"
#include "images/BitmapRotation.h"
#include "images/CardCopies.h"
#include "toolkit/TextOps.h"
#include "shell/TDMBase.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Sequence.h"

namespace {

// The line's first or second rectangle (x, y, width, height: area 1 or 2)
// in pixels of the card, each the card's value by the line's range.
TRect AreaOf(TCardContext& context, const TDirectiveCall& call, int area)
{
    const auto value = [&](TSlot slot) { return context.Value(call, slot.Nth(area), TValueOrder::BracesThenPick); };
    TCardRun& run = context.Run();
    const bool canvas = context.IsCanvas();
    const double x = run.ParseX(value(Slot::X));
    const double y = run.ParseY(value(Slot::Y));
    const double w = run.ParseX(value(Slot::Width));
    const double h = run.ParseY(value(Slot::Height));
    return TRect{run.XToPixels(canvas, x), run.YToPixels(canvas, y), run.XToPixels(canvas, x + w),
                 run.YToPixels(canvas, y + h)};
}

bool CmdCopy(TCardContext& context, const TDirectiveCall& call)
{
    const TStringListD ranges = SplitParams(context.Param(call, Slot::Range));
    const QString source = context.Run().ResolveRange(ranges.Count() > 0 ? ranges[0] : QString());
    const bool toOtherCards = ranges.Count() > 1;
    const QString destination = toOtherCards ? context.Run().ResolveRange(ranges[1]) : QString();
    TCardRun& run = context.Run();
    // Values are picked by the source range, the line's first.
    context.SetLineRange(call, source);
    const auto value = [&](TSlot slot) { return context.Value(call, slot, TValueOrder::BracesThenPick); };
    bool applied = false;
    if (context.InRange(call)) {
        applied = true;
        run.DrawnFlag = true;
        const bool canvas = context.IsCanvas();
        const QString flags = run.ApplyDefaultFlags(value(Slot::Flags).toUpper(), QStringLiteral("COPY"));
        const int width = run.ExprToPixelWidth(value(Slot::Width), canvas);
        const int height = run.ExprToPixelHeight(value(Slot::Height), canvas);
        const QImage copy = CopyCardArea(context.Surface(), AreaOf(context, call, 1), width, height);
        QImage turned = copy;
        const double angle = context.Has(call, Slot::Angle) ? context.Evaluate(context.Param(call, Slot::Angle)) : 0;
        if (angle != 0 && !copy.isNull()) {
            turned = copy.copy();
            RotateBitmap(copy, turned, false, context.Settings().Main.FastRotate, angle);
        }
        TRect from{0, 0, turned.width(), turned.height()};
        if (flags.contains(QLatin1Char('H')))
            std::swap(from.Left, from.Right);
        if (flags.contains(QLatin1Char('V')))
            std::swap(from.Top, from.Bottom);
        const TRect dest = AreaOf(context, call, context.Has(call, Slot::Height.Nth(2)) ? 2 : 1);
        if (toOtherCards)
            run.CopyAreas.push_back(TCopyArea{destination, CopyForArea(turned, from, dest), dest});
        else if (!turned.isNull())
            StretchCopy(turned, from, context.Surface(), dest);
        context.Run().SetDrawRect(dest);
    }
    PasteCopyAreas(context.Surface(), run.CopyAreas, context.Card(), context.Script().CardCount);
    return applied;
}

bool CmdBleed(TCardContext& context, const TDirectiveCall& call)
{
    if (!context.InRange(call))
        return false;
    context.Run().DrawnFlag = true;
    const TRect inner = AreaOf(context, call, 1);
    const TRect outer = context.Has(call, Slot::Height.Nth(2))
        ? AreaOf(context, call, 2)
        : TRect{0, 0, context.Surface().width(), context.Surface().height()};
    BleedEdges(context.Surface(), inner, outer);
    context.Run().SetDrawRect(outer);
    return true;
}

bool CmdChromaKey(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    QString key = context.Param(call, Slot::ChromaKey).trimmed().toUpper();
    if (key.isEmpty())
        key = QStringLiteral("TOPLEFT");
    const int mode = IndexOfWord(key, {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CENTER", "NULL"});
    if (mode >= 0) {
        run.ChromaKeyMode = quint8(mode + 1);
    } else {
        run.ChromaKeyMode = 0;
        context.Run().SetChromaKeyColors(key);
    }
    run.SetChromaKeyLevels(context.Has(call, Slot::Level) ? context.Param(call, Slot::Level) : QStringLiteral("0"));
    return true;
}

} // namespace

void RegisterCopyHandlers(THandlerTable& table)
{
    table.Set(Cmd::COPY, CmdCopy,
              {Slot::Range, Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::X.Nth(2), Slot::Y.Nth(2),
               Slot::Width.Nth(2), Slot::Height.Nth(2), Slot::Angle, Slot::Flags});
    table.Set(Cmd::BLEED, CmdBleed,
              {Slot::X, Slot::Y, Slot::Width, Slot::Height, Slot::X.Nth(2), Slot::Y.Nth(2), Slot::Width.Nth(2),
               Slot::Height.Nth(2)});
    table.Set(Cmd::CHROMAKEY, CmdChromaKey, {Slot::ChromaKey, Slot::Level});
}
