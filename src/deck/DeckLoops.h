// The bookkeeping the build and the main window share: the open FOR loops
// of the card being built, the partner cards of FOLD and DUPLEX pairs that
// "Card flip" walks, the working lines kept for the light build, and the
// flags of a running build.
#pragma once

#include "toolkit/TStringListD.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// What the light build compares: the working lines of the last validation.
struct TDeckChangeDetection {
    QStringList PreviousLines;  // the working lines of the last validation, for the light build
    bool LightBuild = false;    // the next build keeps the store and draws no card

    void ClearChangeList() { PreviousLines.clear(); }
};

struct TDeckLoops {
    // Open FOR loops, innermost last: counter letter|limit|step|FOR line index.
    QStringList ForStack;
    int LoopCount = 0;          // NEXT steps since the loop (or the card) began
    // Entry k belongs to card k + 1: the card copied there, with a
    // TObjString holding its partner card; fillers are empty.
    TStringListD FlipPairs;
    bool Building = false;      // clearing it stops the build
    bool BuildComplete = false; // the last build ran to its end
    int RangeLimit = 0;         // the highest card number the build covers

    TDeckLoops() { FlipPairs.SetCaseSensitive(true); }

    void ClearFlipPairs() { FlipPairs.Clear(); }
    // Records the partners of the cards a FOLD or DUPLEX copy table placed:
    // copyTable[p] is the card at position p (card p + 1), 0 for none.
    void RecordFlipPairs(const std::vector<int>& copyTable, const QString& fronts, const QString& backs);
    // The card that holds the partner of card (1-based); 0 when none.
    int FlipPartner(int card) const;

};

// FOLD and DUPLEX pairs of two lists of card ranges (items already
// resolved): item i of A with item i of B (cycling), each pair of cards
// repeated by item i of copies (cycling; 1 when it is no integer), the
// shorter side cycling along the longer. The two sides joined by ",".
std::pair<QString, QString> PairRangeItems(const QStringList& rangesA, const QStringList& rangesB,
                                           const QStringList& copies);
