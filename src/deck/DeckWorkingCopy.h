// The working copy of the script that the validation rewrites and the build
// walks, the editor line each working line came from, and the lines the
// directive check found faulty.
#pragma once

#include "toolkit/TStringListD.h"

struct TDeckWorkingCopy {
    TStringListD Lines;
    TStringListD SourceLineNumbers; // per working line, its editor line number as text
    bool HasErrors = false;
    TStringListD FaultyLines;       // sorted, each text once

    TDeckWorkingCopy()
    {
        FaultyLines.SetSorted(true);
        FaultyLines.SetDuplicates(TStringListD::Duplicates::Ignore);
    }
};
