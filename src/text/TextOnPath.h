// Text set character by character along a chain of cubic Bezier curves
// (3k + 1 points, as a poly-Bezier takes them): around an ellipse or along
// one curve, each character turned to the direction of the path where it
// sits. The plain form follows the rules of single-byte texts, the wide
// form (a text with hexadecimal entities) those of wide texts. Angles inside
// are mathematical: radians, y growing upward.
#pragma once

#include "text/TextMetrics.h"
#include "toolkit/TRect.h"

#include <QBrush>
#include <QColor>
#include <QPoint>
#include <QString>

#include <array>
#include <vector>

class QPainter;

// 0 from the path's start, 1 centred on it, 2 from its end backwards; any
// other value is 0.
enum TPathMode : int { kPathFromStart = 0, kPathCentred = 1, kPathReversed = 2 };
// The part of an ellipse: 0 whole, 1 three quarters, 2 half, 3 quarter.
enum TEllipseArc : int { kArcWhole = 0, kArcThreeQuarters = 1, kArcHalf = 2, kArcQuarter = 3 };

// What the characters are drawn with. Without a painter nothing is drawn
// and the functions only give their result.
struct TPathPen {
    QPainter* Painter = nullptr;
    const TTextMetrics* Metrics = nullptr;
    QColor Color;                 // the letters, and the pen of outlined ones
    QBrush Fill = Qt::NoBrush;    // the inside of outlined letters
    bool Wide = false;
};

double PathDistance(QPoint p, QPoint q);
// (p.x + round(cos theta * r), p.y - round(r * sin theta)).
QPoint PolarOffset(QPoint p, int r, double theta);
QPoint PathLerp(QPoint p, QPoint q, double f);
// The direction from p to q, 0..2 pi.
double PathAngle(QPoint p, QPoint q);

// The Bezier chain of the ellipse inset in the rectangle by inset percent
// (0..99), from its top (from its bottom or right for the counter-clockwise
// half and quarter); empty for an unknown arc.
std::vector<QPoint> EllipsePathPoints(const TRect& rect, bool clockwise, int arc, int inset);

// Each gives the spacing left between the characters: negative when the
// text is longer than its path (the wide form gives the spacing used).
double DrawTextOnEllipse(const TPathPen& pen, const QString& text, const TRect& rect, bool clockwise, bool justify,
                         int arc, int inset, double outline, double letterAngle, double spacing, int mode);
double DrawTextOnBezier(const TPathPen& pen, const QString& text, const std::array<QPoint, 4>& points, bool justify,
                        double outline, double letterAngle, double spacing, int mode);
double DrawTextOnPath(const TPathPen& pen, const std::vector<QPoint>& path, const QString& text, double letterAngle,
                      bool closed, bool justify, double spacing, double outline, int mode);
double TextOnPathStart(const TPathPen& pen, const std::vector<QPoint>& path, const QString& text,
                       double letterAngle, bool closed, bool justify, double spacing, double outline);
double TextOnPathCentred(const TPathPen& pen, const std::vector<QPoint>& path, const QString& text,
                         double letterAngle, bool closed, bool justify, double spacing, double outline);
double TextOnPathReversed(const TPathPen& pen, const std::vector<QPoint>& path, const QString& text,
                          double letterAngle, bool closed, bool justify, double spacing, double outline);

// One character placed along the path: the point on the path, the
// direction there and the offsets of its reference point.
struct TPathChar {
    char32_t Code = 0;
    QPoint At;
    double Theta = 0; // radians
    int Along = 0;
    int Across = 0;
    int Half = 0;     // half the character's width (wide form)
};

// Where DrawTextOnPath puts each character, and (in result) what it gives.
std::vector<TPathChar> PlaceTextOnPath(const TTextMetrics& metrics, const std::vector<QPoint>& path,
                                       const QString& text, double letterAngle, bool closed, bool justify,
                                       double spacing, int mode, bool wide, double* result = nullptr);

// What a run of the text along the path comes to, without drawing: the
// result the drawing functions give, the path's length and the sum of the
// characters' widths (all 0 when nothing would be drawn).
struct TPathMeasure {
    double Result = 0;
    double Length = 0;
    int Total = 0;
};
TPathMeasure MeasureTextOnPath(const TTextMetrics& metrics, const std::vector<QPoint>& path, const QString& text,
                               bool closed, bool justify, double spacing, bool wide);

// One character at p turned by theta, its reference point moved along the
// direction by along and across it by across (pixels); half is the wide
// form's half width.
void DrawRotatedChar(const TPathPen& pen, QPoint p, char32_t code, double theta, double outline, int along,
                     int across, int half);
