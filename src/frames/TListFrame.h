// The named frames of a deck, in definition order, and the snap sums of the
// frames that snapped elements stack on (frame name, upper-cased, with its
// TSnapData). The list holds its frames by value: copying it copies them.
#pragma once

#include "toolkit/OwningList.h"
#include "toolkit/TFrame.h"
#include "toolkit/TStringListD.h"

class TListFrame : public TOwningList<TFrame> {
public:
    TListFrame() = default;
    TListFrame(const TListFrame& other) { *this = other; }
    TListFrame& operator=(const TListFrame& other);
    TListFrame(TListFrame&&) noexcept = default;
    TListFrame& operator=(TListFrame&&) noexcept = default;

    // Frees every frame and every snap entry.
    void Clear();
    // Frees every snap entry and empties their list; the deck resets the
    // snaps at each validation and before each card.
    void ClearSnaps() { Snaps.Clear(); }

    TStringListD Snaps;
};
