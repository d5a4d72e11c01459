// The tagged deck the card-draw benchmarks deal from: 54 cards with suits
// and ranks as tags, a pair condition and a run.
#pragma once

#include "deck/DeckRunRegistries.h"

#include <QString>

inline TDeckBuildRegistries SimBenchTags()
{
    TDeckBuildRegistries tags;
    for (int card = 1; card <= 54; ++card) {
        tags.SetCardTag(card, QStringLiteral("suit"), (card - 1) % 4);
        tags.SetCardTag(card, QStringLiteral("rank"), (card - 1) / 4 + 1);
    }
    tags.AddTagsCondition(QStringLiteral("rank"), QStringLiteral("$aa"), QStringLiteral("pair"));
    tags.AddTagsCondition(QStringLiteral("rank"), QStringLiteral("£111"), QStringLiteral("run"));
    return tags;
}
