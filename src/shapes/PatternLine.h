// Lines cut by a pattern of "O" (dot), "D" (dash) and "S" (space) letters:
// the pattern walks along the polyline, across its vertices, and only the
// dots and dashes are drawn. The scale sets the length of the elements.
#pragma once

#include <QPoint>
#include <QPolygon>
#include <QString>

#include <functional>
#include <vector>

class TStrokePainter;

// One length per counted letter, in pixels: positive drawn, negative a gap.
// Scale 1: O 1, D 2, S -2; above 1: O scale div 100, D 1.5 scale, S -1.5
// scale. A pattern whose letters are all "O" is read as "OS" per letter.
std::vector<double> PatternElements(const QString& pattern, int scale);

// Walks the pattern along the points and reports every drawn piece (its
// start and end, whole pixels); element ends are rounded and the walk goes
// on from the rounded point. An empty pattern, or one without any of the
// letters, reports the plain segments.
void WalkPattern(const QPolygon& points, int scale, const QString& pattern,
                 const std::function<void(QPoint, QPoint)>& piece);

void DrawPatternPolyline(TStrokePainter& stroke, const QPolygon& points, int scale, const QString& pattern);
void DrawPatternLine(TStrokePainter& stroke, QPoint a, QPoint b, int scale, const QString& pattern);
// The segment cut into parts equal parts; the odd or even parts (counted
// from 0) drawn as asked, each with the pattern; both: the whole segment.
void DrawSplitLine(TStrokePainter& stroke, QPoint a, QPoint b, int scale, const QString& pattern, int parts,
                   bool odd, bool even);
