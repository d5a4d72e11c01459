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
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/Expression.h"
#include "toolkit/Quoting.h"
#include "toolkit/Sequence.h"

namespace {

// Parameter n with its braces expanded, then the card's value of its
// sequence within the range.
QString Picked(TCardContext& context, const TDirectiveCall& call, const QString& range, int n)
{
    QString text = context.Param(call, n);
    if (HasBraces(text))
        text = context.Run().ExpandBraces(text, false);
    return PickSeqValue(range, text, context.Card(), context.Run().UsesBaseRange(call.LineIndex));
}

// The rectangle of parameters first .. first + 3 (x, y, width, height) in
// pixels of the card.
TRect AreaOf(TCardContext& context, const TDirectiveCall& call, const QString& range, int first)
{
    const bool canvas = context.IsCanvas();
    const double x = context.Run().ParseX(Picked(context, call, range, first));
    const double y = context.Run().ParseY(Picked(context, call, range, first + 1));
    const double w = context.Run().ParseX(Picked(context, call, range, first + 2));
    const double h = context.Run().ParseY(Picked(context, call, range, first + 3));
    return TRect{context.Run().XToPixels(canvas, x), context.Run().YToPixels(canvas, y), context.Run().XToPixels(canvas, x + w),
                 context.Run().YToPixels(canvas, y + h)};
}

bool CmdCopy(TCardContext& context, const TDirectiveCall& call)
{
    const TStringListD ranges = SplitParams(context.Param(call, 1));
    const QString source = context.Run().ResolveRange(ranges.Count() > 0 ? ranges[0] : QString());
    const bool toOtherCards = ranges.Count() > 1;
    const QString destination = toOtherCards ? context.Run().ResolveRange(ranges[1]) : QString();
    TCardRun& run = context.Run();
    bool applied = false;
    if (call.Forced || CardInRange(source, context.Card(), run.RangeLimit)) {
        applied = true;
        run.DrawnFlag = true;
        const bool canvas = context.IsCanvas();
        const int count = context.ParamCount(call);
        const QString flags =
            run.ApplyDefaultFlags(Picked(context, call, source, 11).toUpper(), QStringLiteral("COPY"));
        const int width = context.Run().ExprToPixelWidth(Picked(context, call, source, 4), canvas);
        const int height = context.Run().ExprToPixelHeight(Picked(context, call, source, 5), canvas);
        const QImage copy = CopyCardArea(context.Surface(), AreaOf(context, call, source, 2), width, height);
        QImage turned = copy;
        const double angle = count >= 10 ? EvalExpr(context.Param(call, 10), context.Script().SpecialCardNumber,
                                                    context.Script().SpecialFrameNumber, run.Counters, run.Random)
                                         : 0;
        if (angle != 0 && !copy.isNull()) {
            turned = copy.copy();
            RotateBitmap(copy, turned, false, context.Settings().Main.FastRotate, angle);
        }
        TRect from{0, 0, turned.width(), turned.height()};
        if (flags.contains(QLatin1Char('H')))
            std::swap(from.Left, from.Right);
        if (flags.contains(QLatin1Char('V')))
            std::swap(from.Top, from.Bottom);
        const TRect dest = AreaOf(context, call, source, count >= 9 ? 6 : 2);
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
    const QString range = context.ResolvedRange(call);
    const TRect inner = AreaOf(context, call, range, 2);
    const TRect outer = context.ParamCount(call) >= 9
        ? AreaOf(context, call, range, 6)
        : TRect{0, 0, context.Surface().width(), context.Surface().height()};
    BleedEdges(context.Surface(), inner, outer);
    context.Run().SetDrawRect(outer);
    return true;
}

bool CmdChromaKey(TCardContext& context, const TDirectiveCall& call)
{
    TCardRun& run = context.Run();
    QString key = context.Param(call, 1).trimmed().toUpper();
    if (key.isEmpty())
        key = QStringLiteral("TOPLEFT");
    const int mode = IndexOfWord(key, {"TOPLEFT", "TOPRIGHT", "BOTTOMLEFT", "BOTTOMRIGHT", "CENTER", "NULL"});
    if (mode >= 0) {
        run.ChromaKeyMode = quint8(mode + 1);
    } else {
        run.ChromaKeyMode = 0;
        context.Run().SetChromaKeyColors(key);
    }
    run.SetChromaKeyLevels(context.ParamCount(call) >= 2 ? context.Param(call, 2) : QStringLiteral("0"));
    return true;
}

} // namespace

void RegisterCopyHandlers(THandlerTable& table)
{
    table.Set(Cmd::COPY, CmdCopy);
    table.Set(Cmd::BLEED, CmdBleed);
    table.Set(Cmd::CHROMAKEY, CmdChromaKey);
}
