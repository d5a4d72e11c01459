#include "frames/TListFrame.h"

#include "toolkit/ListCopy.h"

TListFrame& TListFrame::operator=(const TListFrame& other)
{
    if (this != &other) {
        CopyObjectList<TFrame>(&other, this);
        CopyStringList(other.Snaps, &Snaps);
    }
    return *this;
}

void TListFrame::Clear()
{
    TOwningList<TFrame>::Clear();
    Snaps.Clear();
}
