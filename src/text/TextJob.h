// One TEXT or TEXTFONT line read for a card: the text and how it is to be
// laid out and drawn. The deck's text state (FONT's switches, colours,
// outlines and steps, angle) is read from the deck when drawing; what a
// TEXTFONT line sets for itself alone (arc, spacing) is kept here.
#pragma once

#include "text/TextFormat.h"
#include "text/TextOnPath.h"
#include "toolkit/DrawParams.h"
#include "toolkit/TRect.h"

#include <QString>

// Extra vertical placement of wrapped text.
enum class TWrapShift { None, Centre, Bottom };

struct TTextJob {
    bool TextFont = false;         // a TEXTFONT line: no shrink or stretch to the box
    QString Text;                  // the text as its format is decided on
    QString Drawn;                 // what is measured and drawn
    bool Wide = false;             // Drawn holds characters written as hexadecimal entities
    TRect Box;                     // pixels of the card
    bool MirrorX = false;
    bool MirrorY = false;
    TTextFormat Format = 0;
    int HCode = kAlignCenter;
    int VCode = kAlignMiddle;
    int PathAlign = kPathCentred;
    TWrapShift Shift = TWrapShift::None;
    double Angle = 0;              // degrees, clockwise, 0..360
    TDrawParams Draw;              // alpha level or gradient
    bool OutlineGiven = false;     // letters stroked with OutlineWidth
    int OutlineWidth = 0;
    bool OffsetGiven = false;
    int CircleOffset = 25;         // percent inset of the ellipse
    bool LetterAngleGiven = false;
    double LetterAngle = 0;        // extra angle of each letter along a path
    double WidthFactor = 100;      // percent
    double HeightFactor = 100;
    quint8 Arc = 0;                // part of the ellipse of circular text
    bool DefaultSpacing = true;    // spread along the whole path
    double CharSpace = 0;          // pixels between letters otherwise
};
