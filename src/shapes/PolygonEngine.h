// Regular polygons and stars about a centre, drawn whole and filled, as an
// open run of some of their sides, with every corner rounded by Bezier
// curves, or side by side by a schema: a text of side descriptions ("-"
// between them) whose characters each draw an equal part of a side, "0"
// nothing, "1" straight, "2".."9" a rule of the rules text, "a".."z" a rough
// and "A".."Z" a fractal line (from the deck's table of schema letters).
#pragma once

#include "deck/DeckDrawingRecords.h"

#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QString>

#include <vector>

class TRandom;
class TStrokePainter;

struct TPolygonFigure {
    int Sides = 3;              // corners of a polygon, points of a star
    double Diameter = 0;
    QPointF Centre;
    bool Star = false;
    bool Curved = false;
    double InnerPercent = 0;    // a star's inner radius, percent of the outer
    double EvenAngle = 0;       // radians, added to the even vertices' angles
    double OddAngle = 0;        // radians, the odd vertices of a star
    double TangentStart = 0;
    double TangentEnd = 0;
    double RadialStart = 0;
    double RadialEnd = 0;
    int StartSide = 1;
    int EndSide = 3;
    QString Schema;
    QString Rules;
};

// The vertices the figure is drawn through, and whether it is closed (all
// of a polygon's sides, or a star); an open figure has one vertex more than
// its sides.
struct TPolygonVertices {
    QPolygon Points;
    bool Closed = false;
};
TPolygonVertices PolygonVertices(const TPolygonFigure& figure);

// A figure inscribed in the box: centre (x + w div 2, y + h div 2), diameter
// the smaller side, the first vertex turned by angle degrees from straight
// up for a polygon.
TPolygonFigure PolygonInBox(int x, int y, int w, int h, int sides, double angle);
TPolygonFigure StarInBox(int x, int y, int w, int h, int points, double innerPercent, double outerAngle,
                         double innerAngle);

void DrawPolygonFigure(TStrokePainter& stroke, const TPolygonFigure& figure, const TSchemaTable& styles,
                       TRandom& random);

// ---- The pieces, for the sides and their tests ----

QPoint MidPoint(QPoint a, QPoint b);
// p2 + (p2 - p1) * k, rounded.
QPoint ExtendPoint(QPoint p1, QPoint p2, double k);
QPoint LerpPercent(QPoint a, QPoint b, double percent);
// p moved by percent of |ab| along the normal of ab pointing away from ref.
QPoint OffsetFromBase(QPoint p, QPoint a, QPoint b, QPoint ref, int percent);
// The value of the last "&" item whose first character is key, from its
// third character on; empty when none matches.
QString RuleLookup(const QString& rules, QChar key);
// The points a rule puts on the side from a to b (ends not included), and
// whether they are drawn as Bezier curves.
struct TRulePoints {
    QPolygon Points;
    bool Bezier = false;
};
TRulePoints RulePoints(QPoint a, QPoint b, QPoint ref, const QString& rule);
// The points of a rough (random midpoint displacement) or fractal side,
// the end b included.
std::vector<QPointF> RoughSidePoints(QPointF a, QPointF b, int depth, double factor, TRandom& random);
std::vector<QPointF> FractalSidePoints(QPointF a, QPointF b, int depth, double degrees, int curl);
// A standard normal random number (polar method).
double RandomGaussian(TRandom& random);
