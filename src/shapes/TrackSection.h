// One section of a race track: lane lines parallel to a centre segment,
// cross lines dividing it into spaces, and links from each lane line to the
// same line of the section drawn before it on the card (straight or
// curved), with cross lines along the links. The card's lane lines are kept
// in a list of TTrack, which each section replaces with its own.
#pragma once

#include "deck/TTrack.h"
#include "toolkit/TRect.h"
#include "toolkit/TStringListD.h"

#include <QPoint>
#include <QString>

#include <vector>

class TStrokePainter;

enum class TTrackLink { None, Straight, Curved };

struct TTrackSection {
    QPoint Start;          // the centre segment
    QPoint End;
    int Width = 0;         // of the whole track, pixels
    int Lanes = 1;
    int Spaces = 1;        // as given; doubled when staggered
    bool CloseStart = false;
    bool CloseEnd = false;
    bool Staggered = false; // even lanes half a space forward
    TTrackLink Link = TTrackLink::None;
    bool NoRightLink = false; // the outermost right lane line
    bool NoLeftLink = false;
    int Thickness = 1;     // scales the pattern
    double LeftFactor = 1.0;  // handle lengths of curved links, in lane widths
    double RightFactor = 1.0;
    QString Pattern;       // O/D/S letters; empty: solid
    TStringListD LinkSpaces; // per lane index, cycling; "1" when empty
};

struct TTrackDrawn {
    QPoint RightStart; // where the outermost right and left lane lines start
    QPoint LeftStart;
    bool ZeroLinkSpaces = false; // a link had 0 spaces and got no cross lines
};

// Draws the section with the painter's pen and replaces the tracks with its
// lane lines.
TTrackDrawn DrawTrackSection(TStrokePainter& stroke, std::vector<TTrack>& tracks, const TTrackSection& section);

// The element rectangle of a section from start to end: that box, or with
// wide the box stretched by the outermost lane starts and then grown by
// half on every side. Right and bottom exclusive.
TRect TrackElementRect(QPoint start, QPoint end, const TTrackDrawn& drawn, bool wide);
