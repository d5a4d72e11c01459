// The deck's owning list of rendered HTML images.
#pragma once

#include "toolkit/OwningList.h"
#include "toolkit/THImage.h"

class TListHImage : public TOwningList<THImage> {
public:
    // The first image whose key equals name exactly (case-sensitive); -1 when none.
    int IndexOfName(const QString& name) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Get(i)->Key == name)
                return i;
        return -1;
    }
};
