// The settings the card-level directives change for the card being built
// (ORIGIN, CORRECTION, DEPTH, RANGE, BASERANGE, HTMLFONTSTEP) and the
// automatic range end of the card. The validation gives them their first
// values; every card of a build starts from their defaults again.
#pragma once

#include "deck/DeckBraces.h"

#include <QString>
#include <QtGlobal>

struct TDeckCardSettings {
    double OriginX = 0;    // script unit
    double OriginY = 0;
    double OriginPercentX = 100;
    double OriginPercentY = 100;
    double OriginWidth = 0; // script unit; 0: none
    double OriginHeight = 0;
    bool Correction = true;
    quint8 Depth = 3;       // bit planes: 0 = 4, 1 = 8, 2 = 16, 3 = 24
    quint8 BaseRangeMode = kBaseRangeOn;
    int RangeOffset = 0;    // RANGE: added to every card of a range
    int AutoRangeEnd = 0;   // last card handed out by AUTORANGE
    QString AutoRangeEndExpr = QStringLiteral("0");
    // HTMLFONTSTEP.
    double HtmlFontStep = 1;
    int HtmlFontWidthMin = 0;
    int HtmlFontAdjustMulti = 1; // setting font_multi_step
};
