// One directive line of a VISUAL section as the visual editor edits it: its
// directive and tool, its parameters as written, and the place it takes on
// the card in script units, read through the parameter slot table (x, y,
// width and height, or the two points of a line).
#pragma once

#include "toolkit/ParamSlots.h"

#include <QString>
#include <QStringList>

#include <optional>

// How a tool's line gives its place (the tool table's geometry byte).
enum class TVisualGeometry : quint8 {
    None,      // a setting (FONT, BRUSH, ...): no place
    Box,       // x, y, width, height
    Line,      // two points: x, y, x2, y2
    SignedBox, // x, y and a width and height that may be negative
};

// A rectangle in script units (the deck's unit: cm, mm or inch).
struct TVisualRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;

    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
    // Whether the point lies in it, edges included, whatever the signs of
    // its width and height.
    bool Contains(double x, double y) const;
    friend bool operator==(const TVisualRect&, const TVisualRect&) = default;
};

struct TVisualObject {
    int Id = 0;              // unique within its model, kept through every edit
    int Directive = 0;       // catalogue id
    int ToolRow = 0;         // row of the visual tool table
    TVisualGeometry Geometry = TVisualGeometry::None;
    int Line = 0;            // 0-based among the section's lines
    QString Name;            // the directive as the line writes it, before "="
    QStringList Items;       // the parameters as they stand now
    QStringList Written;     // the parameters as the section wrote them
    QString Comment;         // an inline comment with its prefix, kept as written
    bool Edited = false;     // Items differ from Written: the line is written anew
    // The place on the card; none for a setting, or when a position value
    // is no plain number or percentage (a label, braces, a frame): such an
    // object cannot be moved by hand.
    std::optional<TVisualRect> Rect;

    // The slot's parameter as written; empty when the line does not give it.
    QString Item(TSlot slot) const;
    // The line: the name, "=", the parameters joined by "," and the comment.
    QString Text() const;
};
