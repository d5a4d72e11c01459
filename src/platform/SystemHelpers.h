// Small system facts and the counting rules that split work into slices.
#pragma once

#include <QString>

int ProcessorCount();

// The processors' last-level cache as the system describes it: the bytes
// of one such cache and how many processors share it (0 when unknown).
struct TSharedCache {
    qint64 Bytes = 0;
    int Processors = 0;
};
// From the system's texts: a size ("491520K", "32M", "1048576") and a
// processor list ("0-7", "0-3,8-11").
TSharedCache SharedCacheFrom(const QString& size, const QString& processors);
// This machine's, read once.
const TSharedCache& LastLevelCache();
// Whether builds running at once, each writing a picture of bytesEach card
// after card, outgrow the cache they share: past three quarters of it (the
// rest holds what they draw from), their pictures no longer stay in the
// cache between one card's drawing and the next, and stores that go past
// the caches save the memory reads. Builds on one cache take their share
// of it; when the system does not describe its caches, any two builds
// outgrow it.
bool OutgrowsSharedCache(qint64 bytesEach, int builds, const TSharedCache& cache);

// The program never runs under Wine here.
bool RunningOnWine();

struct TSlice {
    int First = 0;
    int Last = 0;
};

// Cards of slice i (1-based) of n over a deck of cardCount cards: from
// cardCount * (i - 1) / n + 1 to cardCount * i / n. Slice 0-0 when any count
// is not positive or i > n.
TSlice SliceRange(int cardCount, int slice, int slices);

// How many items of a size, with a gap between them, fit into a length.
// Without noTrailingGap every item counts its gap; with it, the last item
// needs none. The tolerance flag adds 1e-9 to the needed length.
int FitCount(bool noTrailingGap, bool tolerance, double itemSize, double gap, double length);

// False when the text vanishes under repeated removal of equal adjacent
// characters ("abba"), and for an empty text; true otherwise ("abab").
bool SurvivesPairCancel(const QString& text);
