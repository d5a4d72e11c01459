// The rectangles of a stack of cards while it is collected: each with the
// layer of its object and the object's index in the table's list (-1 for
// the card the stack starts from). A rectangle joins the stack when it
// overlaps one already listed on a lower layer.
#pragma once

#include "toolkit/TRect.h"

#include <cstddef>
#include <vector>

struct TRectObj {
    TRect Rect;
    int LayerIndex = 0;
    int Key = -1;
};

class TRectList {
public:
    void Add(const TRect& rect, int layerIndex, int key) { m_items.push_back({rect, layerIndex, key}); }
    int Count() const { return int(m_items.size()); }
    // -1 outside the list.
    int KeyAt(int index) const { return index >= 0 && index < Count() ? m_items[size_t(index)].Key : -1; }
    // The index of the first item with that key; -1 when none.
    int IndexOfKey(int key) const
    {
        for (int i = 0; i < Count(); ++i)
            if (m_items[size_t(i)].Key == key)
                return i;
        return -1;
    }
    // Some item below layerIndex overlaps the rectangle; touching edges
    // count.
    bool Overlaps(const TRect& rect, int layerIndex) const
    {
        for (const TRectObj& item : m_items) {
            const TRect& r = item.Rect;
            const bool apart =
                rect.Right < r.Left || rect.Left > r.Right || rect.Bottom < r.Top || rect.Top > r.Bottom;
            if (!apart && item.LayerIndex < layerIndex)
                return true;
        }
        return false;
    }

private:
    std::vector<TRectObj> m_items;
};
