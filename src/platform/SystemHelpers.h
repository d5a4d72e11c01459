// Small system facts and the counting rules that split work into slices.
#pragma once

#include <QString>

int ProcessorCount();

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
