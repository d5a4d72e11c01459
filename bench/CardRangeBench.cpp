/*
 * Times the card range functions, first on short range texts with a card number that changes from
 * call to call, then on inputs at the expansion cap. The large benchmarks pass a lambda to
 * RunMillion, which builds the shared long texts, calls the lambda once per iteration and keeps
 * its result from being optimised away. Those texts are function-local statics, so the first
 * benchmark to need them pays for them outside its timed loop and the later ones reuse them.
 * Inputs used by a single benchmark are made in its own body before RunMillion is called.
 */
#include "toolkit/CardRange.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <algorithm>
#include <random>
#include <vector>

// The build asks this once per drawing line and card.
static void BM_CardInRange(benchmark::State& state)
{
    // Mixes single cards, rising spans, a falling span and an item with a # suffix, so one call
    // meets several item forms.
    const QString range = QStringLiteral("1-3,7,12#4,20-18,30-40");
    int card = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CardInRange(range, card, 100));
        // Walks 0 to 49 and wraps. The text names no card above 40, so the calls mix hits with
        // misses that have to go through the whole list.
        card = (card + 1) % 50;
    }
}
BENCHMARK(BM_CardInRange);

static void BM_CardInRangePattern(benchmark::State& state)
{
    const QString range = QStringLiteral("1-100$AB>BA");
    int card = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CardInRange(range, card, 100));
        // Runs 0 to 99: card 0 lies outside the span 1-100, the others inside it.
        card = (card + 1) % 100;
    }
}
BENCHMARK(BM_CardInRangePattern);

static void BM_RangePosition(benchmark::State& state)
{
    const QString range = QStringLiteral("1-500,700-1000,3");
    int card = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RangePosition(range, card));
        // 7 and 1000 share no factor, so 1,000 calls visit each card from 0 to 999 once, in jumps:
        // 994 is followed by 1. Cards 501 to 699 fall in the gap between the two spans.
        card = (card + 7) % 1000;
    }
}
BENCHMARK(BM_RangePosition);

// ---- Every range operation at the 1,000,000-card cap ----
// Each must stay well below 0.2 s per call in a Release build.

namespace {

// Follows the toolkit's cap, but kThroughZero, kMillionSpan and the label in RunMillion spell the
// million out and must be changed with it.
constexpr int kMillion = kMaxExpandedCards;

// 1,000,000 single cards in a shuffled order, written as a comma list.
const QString& ShuffledCards()
{
    static const QString text = [] {
        std::vector<int> cards(kMillion);
        for (int i = 0; i < kMillion; ++i)
            cards[size_t(i)] = i + 1;
        // The fixed seed gives the same order on every run with the same standard library, so
        // timings stay comparable.
        std::mt19937 gen(7);
        std::shuffle(cards.begin(), cards.end(), gen);
        QStringList items;
        items.reserve(kMillion);
        for (int c : cards)
            items.append(QString::number(c));
        return items.join(QLatin1Char(','));
    }();
    return text;
}

// Every other card of 1..2,000,000: 1,000,000 runs of one card.
const QString& OddCards()
{
    static const QString text = [] {
        QStringList items;
        items.reserve(kMillion);
        // Gives 1, 3, 5 up to 1,999,999. No two cards are neighbours, so none can be joined into a
        // span.
        for (int i = 0; i < kMillion; ++i)
            items.append(QString::number(2 * i + 1));
        return items.join(QLatin1Char(','));
    }();
    return text;
}

// Every other card of 1..1,000,000 from first: with first 1 and 2, two
// halves of a million cards.
QString EveryOtherCard(int first)
{
    QStringList items;
    // From 1 this ends at 999,999 and from 2 at 1,000,000, which is 500,000 cards either way.
    for (int c = first; c <= kMillion; c += 2)
        items.append(QString::number(c));
    return items.join(QLatin1Char(','));
}

const QString& HalfOfTheCards(int first)
{
    // Both halves are built on the first call, whichever is asked for, so the single call in
    // RunMillion prepares the two of them.
    static const QString odd = EveryOtherCard(1);
    static const QString even = EveryOtherCard(2);
    return first % 2 ? odd : even;
}

// A span through zero: its negative cards do not sort like plain card numbers.
const QString kThroughZero = QStringLiteral("1--999998");
const QString kMillionSpan = QStringLiteral("1-1000000");

// The op runs in full on each iteration. Where it returns only a size, the list or text it made is
// also destroyed inside the timed loop, so freeing it counts towards the result.
template <class Op>
void RunMillion(benchmark::State& state, Op op)
{
    // The long range texts are made before the clock runs.
    ShuffledCards();
    OddCards();
    HalfOfTheCards(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(op());
    state.SetLabel("1,000,000 cards");
}

} // namespace

static void BM_Million_CardInRangePattern(benchmark::State& state)
{
    RunMillion(state, [] { return CardInRange(kMillionSpan + QStringLiteral("$AB>BA"), 999999, kMillion); });
}
BENCHMARK(BM_Million_CardInRangePattern)->Unit(benchmark::kMillisecond);

static void BM_Million_CardInRangeList(benchmark::State& state)
{
    // The list holds only 1 to 1,000,000, so -5 is never found and no early hit can shorten the
    // search.
    RunMillion(state, [] { return CardInRange(ShuffledCards(), -5, kMillion); });
}
BENCHMARK(BM_Million_CardInRangeList)->Unit(benchmark::kMillisecond);

static void BM_Million_ExpandRange(benchmark::State& state)
{
    RunMillion(state, [] { return ExpandRange(kThroughZero, false).size(); });
}
BENCHMARK(BM_Million_ExpandRange)->Unit(benchmark::kMillisecond);

static void BM_Million_ExpandRangeAscending(benchmark::State& state)
{
    RunMillion(state, [] { return ExpandRange(ShuffledCards(), true).size(); });
}
BENCHMARK(BM_Million_ExpandRangeAscending)->Unit(benchmark::kMillisecond);

static void BM_Million_ExpandRangeEntry(benchmark::State& state)
{
    RunMillion(state, [] { return ExpandRangeEntry(ShuffledCards(), true, kMillion - 1); });
}
BENCHMARK(BM_Million_ExpandRangeEntry)->Unit(benchmark::kMillisecond);

static void BM_Million_InExpandedRange(benchmark::State& state)
{
    RunMillion(state, [] { return InExpandedRange(ShuffledCards(), -5); });
}
BENCHMARK(BM_Million_InExpandedRange)->Unit(benchmark::kMillisecond);

static void BM_Million_RangeCount(benchmark::State& state)
{
    RunMillion(state, [] { return RangeCount(ShuffledCards()); });
}
BENCHMARK(BM_Million_RangeCount)->Unit(benchmark::kMillisecond);

static void BM_Million_JoinWithCommas(benchmark::State& state)
{
    // Expanded before the loop so that only the joining is timed. The lambda captures it by
    // reference, and it outlives the RunMillion call.
    const QStringList cards = ExpandRange(kMillionSpan, false);
    RunMillion(state, [&] { return JoinWithCommas(cards).size(); });
}
BENCHMARK(BM_Million_JoinWithCommas)->Unit(benchmark::kMillisecond);

static void BM_Million_IsValidRange(benchmark::State& state)
{
    RunMillion(state, [] { return IsValidRange(ShuffledCards()); });
}
BENCHMARK(BM_Million_IsValidRange)->Unit(benchmark::kMillisecond);

static void BM_Million_PermuteRange(benchmark::State& state)
{
    RunMillion(state, [] { return PermuteRange(kThroughZero, QStringLiteral("ABCD>DCBA")).size(); });
}
BENCHMARK(BM_Million_PermuteRange)->Unit(benchmark::kMillisecond);

static void BM_Million_PermuteRangeList(benchmark::State& state)
{
    RunMillion(state, [] { return PermuteRange(ShuffledCards(), QStringLiteral("AB>BA")).size(); });
}
BENCHMARK(BM_Million_PermuteRangeList)->Unit(benchmark::kMillisecond);

static void BM_Million_ResolveRangePattern(benchmark::State& state)
{
    RunMillion(state, [] { return ResolveRangePattern(kMillionSpan + QStringLiteral("$AB>BA")).size(); });
}
BENCHMARK(BM_Million_ResolveRangePattern)->Unit(benchmark::kMillisecond);

static void BM_Million_RangePosition(benchmark::State& state)
{
    // The span falls from 1 to -999998, so -500000 lies 500,001 steps down, about midway.
    RunMillion(state, [] { return RangePosition(kThroughZero, -500000); });
}
BENCHMARK(BM_Million_RangePosition)->Unit(benchmark::kMillisecond);

static void BM_Million_RangePositionList(benchmark::State& state)
{
    RunMillion(state, [] { return RangePosition(ShuffledCards(), 500000); });
}
BENCHMARK(BM_Million_RangePositionList)->Unit(benchmark::kMillisecond);

static void BM_Million_CardPositionInRange(benchmark::State& state)
{
    RunMillion(state, [] { return CardPositionInRange(kThroughZero, -500000); });
}
BENCHMARK(BM_Million_CardPositionInRange)->Unit(benchmark::kMillisecond);

static void BM_Million_MergeRanges(benchmark::State& state)
{
    // The halves interleave completely: 1, 3, 5 against 2, 4, 6, with no card in both, and
    // together they cover 1 to 1,000,000.
    RunMillion(state, [] { return MergeRanges(HalfOfTheCards(1), HalfOfTheCards(2)).size(); });
}
BENCHMARK(BM_Million_MergeRanges)->Unit(benchmark::kMillisecond);

// Two lists of a million cards each, the second shuffled.
static void BM_TwoMillion_MergeRanges(benchmark::State& state)
{
    // The lists share the 500,000 odd cards below 1,000,000, so duplicates are met as well as new
    // cards.
    RunMillion(state, [] { return MergeRanges(OddCards(), ShuffledCards()).size(); });
}
BENCHMARK(BM_TwoMillion_MergeRanges)->Unit(benchmark::kMillisecond);

static void BM_Million_CompactRange(benchmark::State& state)
{
    // The worst case for compacting: with a gap after every card, there is no run to shorten.
    RunMillion(state, [] { return CompactRange(OddCards()).size(); });
}
BENCHMARK(BM_Million_CompactRange)->Unit(benchmark::kMillisecond);

static void BM_Million_SplitRangeEvenly(benchmark::State& state)
{
    // As many parts as cards, so each part's even share is a single card.
    RunMillion(state, [] { return SplitRangeEvenly(kMillion, kMillion).size(); });
}
BENCHMARK(BM_Million_SplitRangeEvenly)->Unit(benchmark::kMillisecond);

static void BM_Million_SliceRange(benchmark::State& state)
{
    RunMillion(state, [] { return SliceRange(kThroughZero, 2, 3).size(); });
}
BENCHMARK(BM_Million_SliceRange)->Unit(benchmark::kMillisecond);

static void BM_Million_SliceRangeList(benchmark::State& state)
{
    RunMillion(state, [] { return SliceRange(ShuffledCards(), 1000, 0).size(); });
}
BENCHMARK(BM_Million_SliceRangeList)->Unit(benchmark::kMillisecond);

static void BM_Million_ShiftRange(benchmark::State& state)
{
    // Moves the first cards across zero: 1, 3, 5 and 7 become -6, -4, -2 and 0.
    RunMillion(state, [] { return ShiftRange(OddCards(), -7).size(); });
}
BENCHMARK(BM_Million_ShiftRange)->Unit(benchmark::kMillisecond);

static void BM_Million_MaskToRange(benchmark::State& state)
{
    // A million characters with 500,000 ones, each followed by a zero, so no two set positions
    // adjoin.
    const QString mask = QStringLiteral("10").repeated(kMillion / 2);
    RunMillion(state, [&] { return MaskToRange(mask).size(); });
}
BENCHMARK(BM_Million_MaskToRange)->Unit(benchmark::kMillisecond);

static void BM_Million_MaskIsFull(benchmark::State& state)
{
    // Without a single zero, the check cannot stop before the last character.
    const QString mask = QString(kMillion, QLatin1Char('1'));
    RunMillion(state, [&] { return MaskIsFull(mask); });
}
BENCHMARK(BM_Million_MaskIsFull)->Unit(benchmark::kMillisecond);
