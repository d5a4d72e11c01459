// What the directive check settles after its last line: the zoomed card
// size, the FOLD settings, the card count, the build range and the canvas
// the DISPLAY entries need.
#include "deck/TDeck.h"
#include "deck/TEngine.h"
#include "toolkit/CardRange.h"
#include "toolkit/ValueChecks.h"

namespace {

// value raised to the next multiple of step (unchanged for a step below 1).
int RoundUpTo(int value, int step)
{
    if (step < 1 || value % step == 0)
        return value;
    return (value / step + 1) * step;
}

int ResolvedCount(TDeck& deck, const QString& range)
{
    return RangeCount(ResolveRangePattern(deck.ResolveRange(range)));
}

// The FOLD lines joined into the deck: their ranges and flags.
void FinishFold(TEngine& engine, ValidationState& state)
{
    TDeck& deck = state.Deck;
    TDirectiveRun& run = state.Run;
    const int line = run.FoldLine;
    bool ok = true;
    if (deck.FoldRangeA.contains(QLatin1Char('|')) || deck.FoldRangeB.contains(QLatin1Char('|'))) {
        const auto [left, right] = deck.PairRanges(deck.FoldRangeA, deck.FoldRangeB, deck.FoldCopies);
        deck.FoldRangeA = left;
        deck.FoldRangeB = right;
    }
    run.MaxCard = engine.CheckRange(state, deck.FoldRangeA, line, run.MaxCard, run.RangeOffset);
    run.MaxCard = engine.CheckRange(state, deck.FoldRangeB, line, run.MaxCard, run.RangeOffset);
    for (const QString* range : {&deck.FoldRangeA, &deck.FoldRangeB}) {
        if (range->trimmed().isEmpty()) {
            engine.ReportErrorComment(state, QStringLiteral("Invalid empty range"), line);
            ok = false;
        } else if (!IsValidRange(*range)) {
            engine.ReportErrorComment(state, QStringLiteral("Wrong range <") + *range + QLatin1Char('>'), line);
            ok = false;
        }
    }
    if (ok) {
        const int cards = qMax(ResolvedCount(deck, deck.FoldRangeA), ResolvedCount(deck, deck.FoldRangeB));
        run.FoldFront += cards;
        if (deck.FoldRangeB != QLatin1String("0"))
            run.FoldBack += cards;
    }
    if (deck.FoldFlags.isEmpty())
        return;
    deck.FoldFlags = deck.FoldFlags.toUpper();
    if (!IsValidFlags(deck.FoldFlags, QStringLiteral("HVAR"), true)) {
        engine.ReportErrorComment(
            state, QStringLiteral("Invalid FOLD flags <") + deck.FoldFlags + QStringLiteral(">, only H/V/A/R are accepted"),
            line);
        return;
    }
    for (const QChar flag : deck.FoldFlags) {
        if (flag == QLatin1Char('H')) {
            deck.FoldHorizontal = true;
            run.FoldOrientationGiven = true;
        } else if (flag == QLatin1Char('V')) {
            deck.FoldHorizontal = false;
            run.FoldOrientationGiven = true;
        } else if (flag == QLatin1Char('A')) {
            deck.FoldAdjustGap = true;
        } else if (flag == QLatin1Char('R')) {
            deck.FoldReverse = true;
        }
    }
}

// Fronts and backs pair up across the fold: an odd number of rows (or
// columns) of two or more gets a larger gap until it is even.
void AdjustFoldGap(TDeck& deck)
{
    // Each step adds 0.1 cm; a page holds at most as many cards as it is
    // long in tenths of a millimetre, so the loop ends.
    constexpr int kMaxSteps = 100000;
    for (int step = 0; step < kMaxSteps; ++step) {
        const int count = deck.FoldHorizontal ? deck.PageRows() : deck.PageColumns();
        if (count < 2 || count % 2 == 0)
            return;
        (deck.FoldHorizontal ? deck.GapY : deck.GapX) += 0.1;
    }
}

} // namespace

void TEngine::FinishDirectiveCheck(ValidationState& state)
{
    TDeck& deck = state.Deck;
    TDirectiveRun& run = state.Run;
    deck.ZoomCardSize();

    if (!deck.FoldRangeA.isEmpty() && !deck.FoldRangeB.isEmpty())
        FinishFold(*this, state);
    if (!run.FoldOrientationGiven)
        deck.FoldHorizontal = !deck.PagePortrait;
    if (deck.FoldAdjustGap)
        AdjustFoldGap(deck);

    if (run.DuplexFront != 0 || run.DuplexBack != 0 || run.FoldFront != 0 || run.FoldBack != 0)
        deck.CardCountGiven = false;
    if (deck.CardCountGiven) {
        deck.RangeLimit = qMax(deck.CardCount, run.MaxCard);
    } else {
        deck.RangeLimit = qMax(deck.LinkedRowCount, qMax(run.MaxCard, deck.AutoRangeEnd));
        const int columns = deck.PageColumns();
        const int perPage = deck.PageRows() * columns;
        if (run.DuplexBack != 0 && perPage > 0) {
            run.DuplexFront = RoundUpTo(run.DuplexFront, perPage);
            run.DuplexBack = RoundUpTo(run.DuplexBack, columns);
        }
        // A page of one card has no halves to round to.
        const int half = perPage / 2;
        run.FoldFront = RoundUpTo(run.FoldFront, half);
        run.FoldBack = RoundUpTo(run.FoldBack, half);
        deck.CardCount = deck.RangeLimit + run.DuplexFront + run.DuplexBack + run.FoldFront + run.FoldBack;
    }
    deck.SavedRangeLimit = deck.RangeLimit;

    if (!run.RenderGaveBoth) {
        deck.RangeStart = deck.UserRangeStart != 0 ? deck.UserRangeStart : 1;
        deck.RangeEnd = deck.UserRangeEnd != 0 ? deck.UserRangeEnd : deck.CardCount;
    }
    deck.CompleteDisplayEntries();
    // The pixel sizes follow the card size the script set.
    deck.ComputePixelSizes();
}
