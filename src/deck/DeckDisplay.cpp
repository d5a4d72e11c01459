/*
 * Keeps the deck's DISPLAY entries in one string list, the file name as the string and its
 * TDisplayData as the attached object. Lookups by index check the range first.
 * CompleteDisplayEntries then fills in each entry's grid and widens the canvas to fit, so the card
 * count and card size must be settled before it runs.
 */
#include "deck/DeckDisplay.h"

#include "deck/TDeck.h"
#include "shell/TDMBase.h"

#include "toolkit/TextFile.h"

#include <QFileInfo>

void TDeckDisplay::AddDisplay(const QString& fileName, const TDisplayData& entry)
{
    DisplayEntries.AddObject(fileName, entry);
}

TDisplayData* TDeckDisplay::GetDisplay(int index)
{
    return index >= 0 && index < DisplayEntries.Count() ? DisplayEntries.ObjectAs<TDisplayData>(index) : nullptr;
}

const TDisplayData* TDeckDisplay::GetDisplay(int index) const
{
    return index >= 0 && index < DisplayEntries.Count() ? DisplayEntries.ObjectAs<TDisplayData>(index) : nullptr;
}

QString TDeckDisplay::GetDisplayName(int index) const
{
    return index >= 0 && index < DisplayEntries.Count() ? DisplayEntries[index] : QString();
}

QString TDeckDisplay::FindDisplayRange(const QString& name) const
{
    // Searching from the end lets the entry added last win when several share a name.
    for (int i = DisplayEntries.Count() - 1; i >= 0; --i) {
        const QString base = QFileInfo(NormalizeSeparators(DisplayEntries[i])).completeBaseName();
        if (base.compare(name, Qt::CaseInsensitive) == 0) {
            const TDisplayData* entry = GetDisplay(i);
            return entry ? entry->Range : QString();
        }
    }
    return QString();
}

// ---- The deck's DISPLAY entries ----

void TDeckScript::CompleteDisplayEntries(bool factorize)
{
    for (int i = 0; i < DisplayCount(); ++i) {
        TDisplayData* entry = GetDisplay(i);
        if (!entry)
            continue;
        // A LastCard of 0 means no end was given; it becomes the deck's card count before the grid
        // is computed.
        if (entry->LastCard == 0)
            entry->LastCard = CardCount;
        const double cellWidth = entry->AreaGiven ? entry->AreaWidth : CardWidth;
        const double cellHeight = entry->AreaGiven ? entry->AreaHeight : CardHeight;
        if (entry->HasRange())
            entry->ComputeGridFromRange(factorize, cellHeight, cellWidth);
        else
            entry->ComputeGrid(factorize, cellHeight, cellWidth);
        // The canvas only grows here, ending at least as large as the largest grid on each axis.
        CanvasWidth = qMax(CanvasWidth, entry->TotalWidth);
        CanvasHeight = qMax(CanvasHeight, entry->TotalHeight);
    }
}
