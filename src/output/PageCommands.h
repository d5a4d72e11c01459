// A printed page as data: the list of things drawn on it, in drawing order,
// in report units (thousandths of a millimetre, origin at the top-left of
// the sheet). The page painter turns the list into pixels or PDF on any
// paint device; tests read it to check where things go.
#pragma once

#include "toolkit/Color.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <vector>

enum class TPageCommandKind : quint8 {
    FillRect,  // Rect filled with Fill, no outline
    Line,      // From-To: the middle of a stroke of Weight
    Rect,      // Rect outlined with Pen, filled with Fill when Filled
    RoundRect, // the same with rounded corners
    Ellipse,   // the ellipse inside Rect
    Text,      // Text inside Rect
    Picture,   // picture Picture of the report stretched over Rect
    Card,      // the card picture of record Card over Rect
};

enum class TLineStyle : quint8 { Solid, Dot, Dash, DashDot, DashDotDot };

// Where a text sits in its rectangle.
enum class TTextAlign : quint8 { Left, Center, Right };

struct TPageFont {
    QString Name;
    int Size = 10;        // points
    quint8 Style = 0;     // bold 1, italic 2, underline 4, strike-out 8
};

struct TPageCommand {
    TPageCommandKind Kind = TPageCommandKind::FillRect;
    QRectF Rect;
    QPointF From;
    QPointF To;
    TColor Pen = 0;
    TColor Fill = 0;
    bool Filled = false;
    double Weight = 0;    // line width; 0: the thinnest line the device draws
    TLineStyle Style = TLineStyle::Solid;
    QString Text;
    TPageFont Font;
    TTextAlign Align = TTextAlign::Center;
    int Angle = 0;        // degrees, counter-clockwise
    int Card = 0;         // record number in the card store
    int Picture = -1;     // index of a picture the report keeps
    bool KeepProportions = false;
};

using TPageCommands = std::vector<TPageCommand>;

// Builders of the common commands.
TPageCommand FillRectCommand(const QRectF& rect, TColor colour);
TPageCommand LineCommand(QPointF from, QPointF to, double weight, TColor colour, TLineStyle style);
