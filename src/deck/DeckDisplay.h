// The DISPLAY entries of a deck: file names as the lines gave them, each
// with its TDisplayData. Several entries may share a file name.
#pragma once

#include "deck/TDisplayData.h"
#include "toolkit/TStringListD.h"

struct TDeckDisplay {
    TStringListD DisplayEntries;

    // Appends the entry under the file name.
    void AddDisplay(const QString& fileName, const TDisplayData& entry);
    void ClearDisplayEntries() { DisplayEntries.Clear(); }
    int DisplayCount() const { return DisplayEntries.Count(); }
    // nullptr outside the list.
    TDisplayData* GetDisplay(int index);
    const TDisplayData* GetDisplay(int index) const;
    // Empty outside the list.
    QString GetDisplayName(int index) const;
    // The range of the last entry whose file name, without folder and
    // extension, equals name without regard to case; empty when none.
    QString FindDisplayRange(const QString& name) const;
};
