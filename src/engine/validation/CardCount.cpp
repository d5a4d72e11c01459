// What the directive check settles after its last line: the zoomed card
// size, the FOLD settings, the card count, the build range and the canvas
// the DISPLAY entries need.
#include "platform/BitmapLimits.h"
#include "deck/PageGrid.h"
#include "engine/validation/PairedRanges.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "engine/validation/GameChecks.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/ValueChecks.h"

#include <limits>

namespace {

// value raised to the next multiple of step (unchanged for a step below 1),
// at most the largest int.
int RoundUpTo(int value, qint64 step)
{
    if (step < 1 || value % step == 0)
        return value;
    return AddCards(0, (value / step + 1) * step);
}

// The FOLD lines joined into the deck: their ranges and flags.
void FinishFold(TEngine& engine, ValidationState& state)
{
    TDeck& deck = state.Deck;
    TDirectiveRun& run = state.Run;
    const int line = run.FoldLine;
    bool paired = true;
    if (deck.Script().FoldRangeA.contains(QLatin1Char('|')) || deck.Script().FoldRangeB.contains(QLatin1Char('|'))) {
        paired = CheckRangeItems(state, line, deck.Script().FoldRangeA, deck.Script().FoldRangeB);
        const auto [left, right] = deck.Run.PairRanges(deck.Script().FoldRangeA, deck.Script().FoldRangeB, deck.Script().FoldCopies);
        state.Script().FoldRangeA = left;
        state.Script().FoldRangeB = right;
    }
    const int cards = paired ? CheckPairedRanges(state, line, deck.Script().FoldRangeA, deck.Script().FoldRangeB) : -1;
    if (cards >= 0) {
        run.FoldFront = AddCards(run.FoldFront, cards);
        if (deck.Script().FoldRangeB != QLatin1String("0"))
            run.FoldBack = AddCards(run.FoldBack, cards);
    }
    if (deck.Script().FoldFlags.isEmpty())
        return;
    state.Script().FoldFlags = state.Script().FoldFlags.toUpper();
    if (!IsValidFlags(deck.Script().FoldFlags, QStringLiteral("HVAR"), true)) {
        engine.ReportErrorComment(
            state, QStringLiteral("Invalid FOLD flags <") + deck.Script().FoldFlags + QStringLiteral(">, only H/V/A/R are accepted"),
            line);
        return;
    }
    for (const QChar flag : deck.Script().FoldFlags) {
        if (flag == QLatin1Char('H')) {
            state.Script().FoldHorizontal = true;
            run.FoldOrientationGiven = true;
        } else if (flag == QLatin1Char('V')) {
            state.Script().FoldHorizontal = false;
            run.FoldOrientationGiven = true;
        } else if (flag == QLatin1Char('A')) {
            state.Script().FoldAdjustGap = true;
        } else if (flag == QLatin1Char('R')) {
            state.Script().FoldReverse = true;
        }
    }
}

// Fronts and backs pair up across the fold: an odd number of rows (or
// columns) of two or more gets a larger gap until it is even.
void AdjustFoldGap(TDeckScript& script)
{
    // Each step adds 0.1 cm; a page holds at most as many cards as it is
    // long in tenths of a millimetre, so the loop ends.
    constexpr int kMaxSteps = 100000;
    for (int step = 0; step < kMaxSteps; ++step) {
        const int count = script.FoldHorizontal ? script.PageRows() : script.PageColumns();
        if (count < 2 || count % 2 == 0)
            return;
        (script.FoldHorizontal ? script.GapY : script.GapX) += 0.1;
    }
}

// A card or canvas too large to allocate makes the deck invalid.
void RefuseHugeBitmaps(ValidationState& state)
{
    const TDeck& deck = state.Deck;
    auto refuse = [&](const char* what, int width, int height) {
        if (!state.Valid || !BitmapTooLarge(width, height))
            return;
        // No single line sets the size: the message stands without one.
        state.Engine.Log().Add(QLatin1String(what) + QString::number(width) + QStringLiteral(" x ")
                               + QString::number(height) + QStringLiteral(" pixels, more than the program can hold"));
        state.Valid = false;
    };
    refuse("The card is too large: ", deck.Script().OversampledCardWidth(), deck.Script().OversampledCardHeight());
    refuse("The canvas is too large: ", deck.Script().OversampledCanvasWidth(), deck.Script().OversampledCanvasHeight());
}

QString TooManyCardsMessage(qint64 cards)
{
    return QStringLiteral("Too many cards <") + QString::number(cards) + QStringLiteral(">, at most ")
        + QString::number(kMaxExpandedCards) + QStringLiteral(" are allowed");
}

// count beyond the bound: refused on the line and kept at the bound.
void RefuseCount(ValidationState& state, int& count, int lineIndex)
{
    if (count <= kMaxExpandedCards)
        return;
    state.Engine.ReportFatal(state, TooManyCardsMessage(count), lineIndex);
    count = kMaxExpandedCards;
}

} // namespace

void RefuseTooManyCards(ValidationState& state, int lineIndex)
{
    TDirectiveRun& run = state.Run;
    if (state.Deck.Script().CardCountGiven)
        RefuseCount(state, state.Script().CardCount, lineIndex);
    RefuseCount(state, run.MaxCard, lineIndex);
    RefuseCount(state, run.DuplexFront, lineIndex);
    RefuseCount(state, run.DuplexBack, lineIndex);
}

int CheckPairedRanges(ValidationState& state, int lineIndex, const QString& fronts, const QString& backs)
{
    TEngine& engine = state.Engine;
    TDirectiveRun& run = state.Run;
    run.MaxCard = engine.CheckRange(state, fronts, lineIndex, run.MaxCard, run.RangeOffset);
    run.MaxCard = engine.CheckRange(state, backs, lineIndex, run.MaxCard, run.RangeOffset);
    bool ok = true;
    for (const QString* range : {&fronts, &backs}) {
        if (range->trimmed().isEmpty()) {
            engine.ReportErrorComment(state, QStringLiteral("Invalid empty range"), lineIndex);
            ok = false;
        } else if (!IsValidRange(*range)) {
            engine.ReportErrorComment(state, QStringLiteral("Wrong range <") + *range + QLatin1Char('>'), lineIndex);
            ok = false;
        }
    }
    if (!ok)
        return -1;
    auto count = [&state](const QString& range) {
        return RangeCount(ResolveRangePattern(state.Deck.Run.ResolveRange(range)));
    };
    return qMax(count(fronts), count(backs));
}

bool CheckRangeItems(ValidationState& state, int lineIndex, const QString& fronts, const QString& backs)
{
    bool ok = true;
    for (const QString* ranges : {&fronts, &backs}) {
        for (const QString& item : ranges->split(QLatin1Char('|'))) {
            if (IsValidRange(item))
                continue;
            state.Engine.ReportErrorComment(state, QStringLiteral("Wrong range <") + item + QLatin1Char('>'),
                                            lineIndex);
            ok = false;
        }
    }
    return ok;
}

int AddCards(int value, qint64 add)
{
    return int(qBound(qint64(0), qint64(value) + add, qint64(std::numeric_limits<int>::max())));
}

void TEngine::FinishDirectiveCheck(ValidationState& state)
{
    TDeck& deck = state.Deck;
    TDirectiveRun& run = state.Run;
    state.Script().ZoomCardSize();

    if (!deck.Script().FoldRangeA.isEmpty() && !deck.Script().FoldRangeB.isEmpty()) {
        FinishFold(*this, state);
        RefuseTooManyCards(state, run.FoldLine);
    }
    if (!run.FoldOrientationGiven)
        state.Script().FoldHorizontal = !deck.Script().PagePortrait;
    if (deck.Script().FoldAdjustGap)
        AdjustFoldGap(state.Script());

    if (run.DuplexFront != 0 || run.DuplexBack != 0 || run.FoldFront != 0 || run.FoldBack != 0)
        state.Script().CardCountGiven = false;
    if (deck.Script().CardCountGiven) {
        deck.Run.RangeLimit = qMax(deck.Script().CardCount, run.MaxCard);
    } else {
        deck.Run.RangeLimit = qMax(deck.Script().LinkedRowCount, qMax(run.MaxCard, deck.Run.AutoRangeEnd));
        // Backs are printed page by page behind their fronts, folded cards
        // half a page at a time.
        const TPageGrid grid{deck.Script().PageColumns(), deck.Script().PageRows()};
        const qint64 perPage = grid.CardsPerPage();
        if (run.DuplexBack != 0 && perPage > 0) {
            run.DuplexFront = RoundUpTo(run.DuplexFront, perPage);
            run.DuplexBack = RoundUpTo(run.DuplexBack, grid.Columns);
        }
        // A page of one card has no halves to round to.
        const qint64 half = perPage / 2;
        run.FoldFront = RoundUpTo(run.FoldFront, half);
        run.FoldBack = RoundUpTo(run.FoldBack, half);
        state.Script().CardCount = AddCards(deck.Run.RangeLimit, qint64(run.DuplexFront) + run.DuplexBack + run.FoldFront
                                                       + run.FoldBack);
        // The sum is refused on the line whose extra cards pass the bound.
        const int line = qint64(run.FoldFront) + run.FoldBack > 0 ? run.FoldLine : run.DuplexLine;
        RefuseCount(state, state.Script().CardCount, line);
        deck.Run.RangeLimit = qMin(deck.Run.RangeLimit, deck.Script().CardCount);
    }
    state.Script().SavedRangeLimit = deck.Run.RangeLimit;

    if (!run.RenderGaveBoth) {
        state.Script().RangeStart = deck.Window.UserRangeStart != 0 ? deck.Window.UserRangeStart : 1;
        state.Script().RangeEnd = deck.Window.UserRangeEnd != 0 ? deck.Window.UserRangeEnd : deck.Script().CardCount;
    }
    CheckDeckCards(state);
    state.Script().CompleteDisplayEntries(deck.Settings().Main.FactorizeDisp);
    // The pixel sizes follow the card size the script set.
    state.Script().ComputePixelSizes();
    RefuseHugeBitmaps(state);
}

