// What the export modules read of a script's DECK entries, "|" between the
// entries in their order: the names, the ranges, the backs and the offsets
// of the decks' image sheets.
#pragma once

#include "deck/DeckTable.h"

#include <QString>

#include <functional>
#include <vector>

QString DeckNamesText(const std::vector<TTableDeckEntry>& decks);
QString DeckRangesText(const std::vector<TTableDeckEntry>& decks);
// Each entry's back range, or its back card.
QString DeckBacksText(const std::vector<TTableDeckEntry>& decks);
// For each entry whose range starts with card f: 1 - f.
QString DeckFrontOffsets(const std::vector<TTableDeckEntry>& decks);
// For each entry whose first back card b stands at place p of the DISPLAY
// sheet named like the deck (displayRange gives a sheet's cards): p - b + 1.
QString DeckBackOffsets(const std::vector<TTableDeckEntry>& decks,
                        const std::function<QString(const QString& name)>& displayRange);
