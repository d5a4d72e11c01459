// The records the drawing handlers share through the deck: the TRANSFORM
// record, the points of POLY and the table of the 52 schema letters that
// the outlines of POLYGON, STAR and HEXGRID read.
#pragma once

#include "toolkit/DrawParams.h"

#include <QChar>
#include <QPoint>

#include <array>
#include <vector>

// The values of one schema letter.
struct TSchemaEntry {
    int Kind = 0;
    int Width = 0;
    double Amount = 0;
    int Mode = 0;
    float Extra = 0;
};

// Entries 0..25 are "A".."Z", 26..51 "a".."z".
using TSchemaTable = std::array<TSchemaEntry, 52>;
TSchemaTable MakeSchemaTable();
// The entry of a letter; nullptr for any other character.
const TSchemaEntry* SchemaEntry(const TSchemaTable& table, QChar letter);

struct TDeckDrawingRecords {
    TPlaceParams Transform;
    std::vector<QPoint> PolyPoints; // pixels
    TSchemaTable SchemaTable = MakeSchemaTable();

    void ResetTransform() { Transform = TPlaceParams(); }
    void SetTransform(bool flag, double angle, double level, double x1, double y1, double x2, double y2,
                      double x3, double y3, double x4, double y4);
    TPlaceParams GetTransform() const { return Transform; }
    // A corner moved: pictures and layers are then drawn through the transform.
    bool HasTransform() const { return Transform.MovesCorners(); }

    void ClearPolyPoints() { PolyPoints.clear(); }
    void AddPolyPoint(int x, int y) { PolyPoints.emplace_back(x, y); }
    int PolyPointCount() const { return int(PolyPoints.size()); }

    void InitSchemaTable() { SchemaTable = MakeSchemaTable(); }
};
