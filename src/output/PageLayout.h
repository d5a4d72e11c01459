// The paper and the places of the cards on it: how many columns and rows of
// cards fit, the margins (centred or not), the guide positions, the header
// and footer bands and the odd/even page offsets. Computed once from the
// deck's page settings before a deck is output; every page of every output
// (PDF, printer, page bitmaps) reads it unchanged.
//
// Report units: thousandths of a millimetre (a length in centimetres times
// 10,000), as everything on a page is measured.
#pragma once

#include "deck/DeckSettings.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <vector>

inline constexpr double kUnitsPerCm = 10000;

// Report units to typographic points.
inline double UnitsToPoints(double units) { return units / kUnitsPerCm / 2.54 * 72; }

// What one guide position draws.
struct TObjGuide {
    quint8 GuideType = kGuideNone; // the BORDER or GAP guideline code
    QString Colors;                // "#RRGGBB" items written one after another
    double Size = 0;               // mark, cross or line length
    int Kind = 0;                  // 0 a border guide, 1 a gap guide
};

// One guide position: x ("L" left edge, "R" right edge, "C" middle of a
// horizontal gap) or y ("T" top edge, "B" bottom edge, "M" middle of a
// vertical gap).
struct TGuidePosition {
    qint64 Position = 0;
    QChar Kind;
    TObjGuide Guide;
};

// What the layout needs besides the deck's settings.
struct TLayoutExtras {
    bool AreaCardOld = true;     // setting area_card_old
    bool LightBuild = false;     // setting light_build: the report draws the BORDER
    double BorderMarkCm = -1;    // BORDER mark size; -1: none given
    double GapCrossCm = -1;      // GAP cross size; -1: none given
    int BorderPenPixels = -1;    // BORDER thickness in card pixels; -1: none given
    bool HeaderShown = false;    // some HEADER label exists
    bool FooterShown = false;
};

struct TPageLayout {
    double PaperWidth = 0;  // the sheet as oriented
    double PaperHeight = 0;
    double CardWidth = 0;
    double CardHeight = 0;
    double HGap = 0;
    double VGap = 0;
    int Columns = 0;
    int Rows = 0;

    // The report's margins as the layout left them (the base of odd and
    // even pages); a shown header or footer takes the place of its margin.
    double MarginLeft = 0;
    double MarginRight = 0;
    double MarginTop = 0;
    double MarginBottom = 0;
    double HeaderHeight = 0; // 0: no header band
    double FooterHeight = 0;
    std::vector<double> ColumnPositions; // left edges of an odd page's columns

    bool RightMarginSaved = false;
    double SavedMargin = 0;
    bool LastRowShift = false;
    int RowsBeforeLastRow = 0;
    double LastRowOffset = 0;
    double RowPitch = 0;
    int CardsPerPage = 0;

    std::vector<TGuidePosition> GuideXs;
    std::vector<TGuidePosition> GuideYs;
    int BorderGuideCount = 0;
    int GapGuideCount = -1;
    double GuideOffsetX = 0;
    double GuideOffsetY = 0;
    double BorderGapOffsetX = 0;
    double BorderGapOffsetY = 0;
    double GuideThickness = 0;
    double GapGuideThickness = -1;
    bool GuidesSkipEven = false;
    bool GuidesSkipOdd = false;
    quint8 GuideHalf = kHalfNone;
    bool GapFill = false;

    bool MirrorMargins = false;
    bool CentreIgnoresEdges = false;
    bool EdgesOverGuides = false;
    double OddOffsetX = 0;
    double OddOffsetY = 0;
    double EvenOffsetX = 0;
    double EvenOffsetY = 0;

    bool EdgesOn = false;
    QString EdgeColor = QStringLiteral("#FFFFFF");
    double EdgeLeft = 0;
    double EdgeRight = 0;
    double EdgeTop = 0;
    double EdgeBottom = 0;
    QString PaperColor = QStringLiteral("#FFFFFF");

    quint8 BorderType = kBorderNone; // drawn by the report only with light_build
    QString NoBorderRange;
    TColor BorderColor = 0;
    double BorderMark = 0;           // corner mark length
    double BorderPen = 0;            // 0: the thinnest line

    // How far the cards and their guides move on a page (odd or even).
    double ShiftX(int page) const;
    double ShiftY(int page) const;
    // Top edge of the first row of a page without shift.
    double FirstRowTop() const { return HeaderHeight + MarginTop; }
    // The cards fit: at least one column and one row.
    bool HasRoom() const { return Columns >= 1 && Rows >= 1; }
};

// The layout of the deck's page settings (lengths in centimetres).
TPageLayout SetupLayout(const TDeckSettings& deck, const TLayoutExtras& extras);
