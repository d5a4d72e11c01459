/*
 * Collects rectangles as list items and later merges them into one, with the right and bottom
 * edges travelling in the Width and Height fields.
 */
#include "toolkit/RectDataList.h"

#include "toolkit/ValueClasses.h"

#include <algorithm>

void AddRectData(TStringListD& list, const TRect& rect)
{
    TRectData data(1);
    data.Left = rect.Left;
    data.Top = rect.Top;
    data.Width = rect.Right;
    data.Height = rect.Bottom;
    list.AddObject(QString(), data);
}

void UnionRectList(TStringListD& list, TRect& rect)
{
    // The incoming rect takes part in the union, so it must already hold a meaningful rectangle.
    for (int i = 0; i < list.Count(); ++i) {
        if (const auto* data = std::any_cast<TRectData>(&list.Object(i))) {
            rect.Left = std::min(rect.Left, data->Left);
            rect.Top = std::min(rect.Top, data->Top);
            rect.Right = std::max(rect.Right, data->Width);
            rect.Bottom = std::max(rect.Bottom, data->Height);
        }
    }
    list.Clear();
}
