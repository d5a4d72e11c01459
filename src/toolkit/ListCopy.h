// Copying of string lists and owning object lists with their values (used
// when a deck is copied for a build thread), the numeric item order of the
// simulator's result list, the order of check lists and the editor's
// backward search.
#pragma once

#include "toolkit/OwningList.h"
#include "toolkit/TStringListD.h"

#include <QString>

#include <memory>
#include <type_traits>
#include <vector>

// Makes target a complete, independent copy of source: every item with a
// copy of its value object, and source's Sorted, Duplicates and
// CaseSensitive settings. target keeps its own delimiter, quote character
// and blank skipping. Nothing happens without a target.
void CopyStringList(const TStringListD& source, TStringListD* target);

// Empties target (freeing its items) and fills it with copies of source's
// items. Nothing happens without a target; a missing source leaves target empty.
template <class T>
void CopyObjectList(const TOwningList<T>* source, TOwningList<T>* target)
{
    static_assert(std::is_copy_constructible_v<T>, "the items of a copied list must be copyable");
    if (!target)
        return;
    target->Clear();
    if (!source)
        return;
    for (const auto& item : *source)
        target->Add(std::make_unique<T>(*item));
}

// Items i and j compared as integers (an item that is no integer counts as
// 0): -1, 0 or 1.
int NumericItemCompare(const TStringListD& list, int i, int j);

// One item of a check list.
struct TCheckItem {
    QString Text;
    bool Checked = false;
};
// Checked items first, each group in ascending order of character codes.
// Returns the new index of the first item whose text equals the text that
// was selected (selected: its index before, -1 for none); -1 when none.
int SortCheckList(std::vector<TCheckItem>& items, int selected);

// The largest 1-based position p from start down to 1 at which text
// continues with needle; 0 when none. A start too close to the end for the
// needle is moved back to the last position the needle fits.
int FindFromEnd(const QString& needle, const QString& text, int start);
