#include "deck/DeckDrawingRecords.h"

TSchemaTable MakeSchemaTable()
{
    TSchemaTable table;
    for (int n = 1; n <= 52; ++n) {
        TSchemaEntry& entry = table[size_t(n - 1)];
        entry.Width = 4;
        if (n <= 13) {        // A..M
            entry.Kind = 1;
            entry.Amount = 5.0 * n;
            entry.Mode = 1;
        } else if (n <= 26) { // N..Z
            entry.Kind = 1;
            entry.Amount = 5.0 * n - 65;
            entry.Mode = 2;
        } else {              // a..z
            entry.Kind = 0;
            entry.Amount = (n - 26) / 26.0;
            entry.Mode = 0;
        }
    }
    return table;
}

const TSchemaEntry* SchemaEntry(const TSchemaTable& table, QChar letter)
{
    const char16_t c = letter.unicode();
    if (c >= u'A' && c <= u'Z')
        return &table[size_t(c - u'A')];
    if (c >= u'a' && c <= u'z')
        return &table[size_t(26 + c - u'a')];
    return nullptr;
}

void TDeckDrawingRecords::SetTransform(bool flag, double angle, double level, double x1, double y1, double x2,
                                       double y2, double x3, double y3, double x4, double y4)
{
    Transform.X1 = x1;
    Transform.Y1 = y1;
    Transform.X2 = x2;
    Transform.Y2 = y2;
    Transform.X3 = x3;
    Transform.Y3 = y3;
    Transform.X4 = x4;
    Transform.Y4 = y4;
    Transform.TransformFlag = flag;
    Transform.LightAngle = angle;
    Transform.LightLevel = level;
}
