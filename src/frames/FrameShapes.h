// The frames of a grid's group selected by a shape: along a line between
// two cells, within a radius of a cell, in the rectangle or triangle that
// cells span, and the repetitions of a pattern over a set of cells. A cell
// is given as the coordinate text of the first frame of its name; only the
// frames of the first named cell's group (exact text) take part, and
// frames whose texts are no plain numbers count as centred at 0,0. The
// group's centres are read once per call, not once per step.
#pragma once

#include "frames/TFrameContext.h"
#include "frames/TListFrame.h"

#include <QString>
#include <QStringList>

#include <vector>

// The steps of a line from the first frame named start to the first named
// end: Trunc(centre distance x 1.6 / the start's smaller side). Start or
// End is -1 when that name is unknown; Count is -1 when the steps cannot be
// counted (a start of no size) or pass kMaxFrameLineSteps.
struct TFrameLineSteps {
    int Start = -1;
    int End = -1;
    int Count = 0;
};
TFrameLineSteps FrameLineSteps(const TListFrame& frames, const QString& start, const QString& end);
// Along the straight line: the frame of the group nearest to each step's
// point, start first and end last, no cell twice but the end cell. Empty
// when a name is unknown or there is no step (the caller refuses that: the
// cells lie too close for a direction).
QStringList FrameLine(const TListFrame& frames, const TFrameLineSteps& steps);

struct TFrameDiskOptions {
    bool Hexagonal = false;          // whole hexagons between the centres
    bool CircumferenceOnly = false;  // only the ring at the radius (hexagonal)
    bool RaysOnly = false;           // only the six rays (hexagonal)
    bool Alternative = false;        // rows of pointed hexagons
};
// The group's frames within the distance of the radius frame from the
// centre frame, in list order: 1.1 times the plain distance, or the
// hexagon steps when any of H, C, R is given.
QStringList FrameDisk(const TListFrame& frames, const QString& center, const QString& radius,
                      const TFrameDiskOptions& options);

// The group's frames whose centres lie in the rectangle from the start's
// centre to the end's, widened by a tenth of the start's size on each side
// (start upper left, end lower right; otherwise nothing).
QStringList FrameRect(const TListFrame& frames, const QString& start, const QString& end);

// The group's frames whose centres lie strictly inside the triangle of the
// three frames' centres (a centre on an edge is outside).
QStringList FrameTri(const TListFrame& frames, const QString& first, const QString& second, const QString& third);

// One set frame of a pattern repetition: its text and where the repetition
// stands (column, row, repetition number, from 1).
struct TPatternFrame {
    QString Coords;
    int Column = 0;
    int Row = 0;
    int Repetition = 0;
};
struct TFramePatternResult {
    std::vector<TPatternFrame> Frames;
    int MaxColumn = 0;
    int MaxRow = 0;
    int MaxRepetition = 0;
};
// The base texts laid over the set again and again, shifted each round to
// the first set text left: every set text under a base text whose centre
// lies in a keep text is taken, and the set texts under the base leave the
// set. A round that covers nothing ends the laying after one more step.
TFramePatternResult FramePattern(const QStringList& set, const QStringList& base, const QStringList& keep);

// Bound on the steps of one line: far beyond any grid a card holds.
inline constexpr int kMaxFrameLineSteps = 1000000;
