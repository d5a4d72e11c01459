// The deck format directives: CARDS, CARDSIZE, CANVAS, CANVASSIZE,
// CANVASWORK, DPI, UNIT, ZOOM, ORIGIN and OVERSAMPLE. Except ORIGIN, each
// puts its value in force on the deck as the check meets it, so a later line
// wins and a UNIT line applies to the sizes after it.
#include "engine/validation/CheckHelpers.h"
#include "engine/validation/DirectiveChecks.h"
#include "deck/TDeck.h"
#include "deck/TValidationView.h"
#include "shell/THost.h"
#include "toolkit/CardRange.h"
#include "toolkit/CommandIds.h"
#include "toolkit/NumberRead.h"
#include "toolkit/Quoting.h"
#include "toolkit/TextOps.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kCardSizeBookmark = 2;

bool ReadDot(const QString& text, double& value)
{
    return TryDotStrToFloat(text, value);
}

// A range of the canvas: raises the largest card without the RANGE offset.
bool AcceptCanvasRange(TLineCheck& check, QString& range)
{
    if (!IsValidRange(range))
        return false;
    if (HasBraces(range))
        range = check.Deck.Run.ExpandBraces(range, true);
    check.State.Run.MaxCard = qMax(check.State.Run.MaxCard, check.Deck.Run.RangeMaxCard(range));
    return true;
}

void CheckCards(TLineCheck& check)
{
    const QString value = ExpandIfBraced(check.Deck, check.Value);
    int count = 0;
    // A negative count would leave the deck with a build range that ends
    // before it starts; like a value that is no number, the ranges decide.
    const bool given = TryStrToInt(value.trimmed(), count) && count >= 0;
    check.Script().CardCount = given ? count : 0;
    check.Script().CardCountGiven = given;
}

void CheckCardSize(TLineCheck& check)
{
    ApplyLength(check, Slot::Width, check.Script().CardWidth);
    ApplyLength(check, Slot::Height, check.Script().CardHeight);
    if (!check.Deck.Window.GuiAttached)
        return;
    auto& window = check.Deck.Host().Window<TValidationView>();
    int line = 0;
    if (!window.BookmarkSet(&check.Deck, kCardSizeBookmark) && TryStrToInt(check.Prefix(), line))
        window.SetBookmark(&check.Deck, kCardSizeBookmark, line, 10);
}

void CheckCanvasSize(TLineCheck& check)
{
    ApplyLength(check, Slot::Width, check.Script().CanvasWidth);
    ApplyLength(check, Slot::Height, check.Script().CanvasHeight);
}

void CheckCanvas(TLineCheck& check)
{
    QString range = check.Param(Slot::Range);
    if (AcceptCanvasRange(check, range))
        check.Script().CanvasRange = range;
    else
        check.ErrorComment(QStringLiteral("CANVAS: wrong range <") + range + QLatin1Char('>'));
    if (!check.Has(Slot::Flags))
        return;
    if (!RunParamRow(check, {Slot::Flags, TParamKind::Flags, "Invalid CANVAS flags <", "H/V"}))
        return;
    const QString flags = check.Param(Slot::Flags).toUpper();
    check.Script().CanvasCenterH = flags.contains(QLatin1Char('H'));
    check.Script().CanvasCenterV = flags.contains(QLatin1Char('V'));
}

void CheckCanvasWork(TLineCheck& check)
{
    QString range = Unquote(check.Value);
    if (AcceptCanvasRange(check, range))
        check.Script().CanvasWorkRange = range;
    else
        check.ErrorComment(QStringLiteral("CANVASWORK: wrong range <") + range + QLatin1Char('>'));
}

void CheckDpi(TLineCheck& check)
{
    const QString value = ExpandIfBraced(check.Deck, check.Param(Slot::Dpi));
    double dpi = 0;
    if (!ReadDot(value, dpi)) {
        check.ErrorComment(QStringLiteral("Invalid value <") + value + QLatin1Char('>'));
        return;
    }
    // A value past the integer range keeps the largest one rather than wrapping.
    if (dpi >= 1)
        check.Script().Dpi = dpi >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                         : int(std::trunc(dpi));
}

void CheckUnit(TLineCheck& check)
{
    if (!check.Script().SetUnitFromText(check.Param(Slot::Type).trimmed()))
        check.ErrorComment(QStringLiteral("Invalid unit <") + check.Param(Slot::Type)
                           + QStringLiteral(">, only CM/MM/INCH are accepted"));
}

void CheckZoom(TLineCheck& check)
{
    double zoom = 0;
    if (ReadDot(check.Param(Slot::Width), zoom) && zoom > 0)
        check.Script().ZoomX = zoom;
    check.Script().ZoomY = check.Deck.Script().ZoomX;
    if (check.Has(Slot::Height) && ReadDot(check.Param(Slot::Height), zoom) && zoom > 0)
        check.Script().ZoomY = zoom;
}

void CheckOversample(TLineCheck& check)
{
    double factor = 0;
    if (!ReadDot(check.Param(Slot::Number), factor))
        return;
    if (factor <= 0) {
        check.ErrorComment(QStringLiteral("Invalid oversample value (only positive numbers allowed): ")
                           + check.Param(Slot::Number));
        return;
    }
    // A quick build of one card is not slowed down.
    if (!check.State.Options.SingleCard)
        check.Script().Oversample = factor;
}

} // namespace

void RegisterDeckFormatChecks(TDirectiveCheckTable& table)
{
    table.Set(Cmd::CARDS, CheckCode(CheckCards, false));
    table.Set(Cmd::CARDSIZE, CheckCode(CheckCardSize));
    table.Set(Cmd::CANVASSIZE, CheckCode(CheckCanvasSize));
    table.Set(Cmd::CANVAS, CheckCode(CheckCanvas));
    table.Set(Cmd::CANVASWORK, CheckCode(CheckCanvasWork, false));
    table.Set(Cmd::DPI, CheckCode(CheckDpi));
    table.Set(Cmd::UNIT, CheckCode(CheckUnit));
    table.Set(Cmd::ZOOM, CheckCode(CheckZoom));
    table.Set(Cmd::OVERSAMPLE, CheckCode(CheckOversample));
    // ORIGIN is only checked; the build applies it.
    table.Set(Cmd::ORIGIN, {{{Slot::Range, TParamKind::Range},
                             {Slot::X, TParamKind::ExprPercentSeq},
                             {Slot::Y, TParamKind::ExprPercentSeq},
                             {Slot::HorizontalPercent, TParamKind::ExprSeq},
                             {Slot::VerticalPercent, TParamKind::ExprSeq},
                             {Slot::Width, TParamKind::Expression},
                             {Slot::Height, TParamKind::Expression}}});
}
