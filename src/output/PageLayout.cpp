/*
 * Turns the deck's page settings into one layout in report units: paper, card counts, margins and
 * guide positions. SetupLayout lets the gap after the last card use up the far margin, then counts
 * and centres the cards until the margins hold. Only then does it place the guides and hand the
 * top and bottom margins to the header and footer bands. Stored positions carry no page shift;
 * ShiftX and ShiftY give it for each page number.
 */
#include "output/PageLayout.h"

#include "platform/SystemHelpers.h"
#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// Cards along a length, the last without its gap; a card of no room gives 0.
int Fit(bool tolerance, double card, double gap, double length)
{
    return FitCount(true, tolerance, card, gap, length);
}

// Whole steps of card + gap in a length (the old rule without a margin).
int Steps(double card, double gap, double length)
{
    // The last card needs its gap here too: three 63 mm cards with 3 mm gaps take 198 mm, where
    // Fit asks for 195.
    return FitCount(false, false, card, gap, length);
}

// One direction of the sheet, so that Centre serves columns and rows alike. Near is left or top,
// far is right or bottom.
struct TAxis {
    double Paper;
    double Card;
    double Gap;
    double EdgeNear;
    double EdgeFar;
};

// Centres the cards between the margins near and far; true when the cards
// then sit closer to a side than the script's own margins allow.
void Centre(const TAxis& axis, bool ignoreEdges, bool areaCardOld, bool tolerance, double& near, double& far)
{
    const double room = axis.Paper - near - far;
    // With ignoreEdges the edge strips are taken out of the room before counting and put back onto
    // the margins, which centres the cards between the strips.
    const double edges = ignoreEdges ? axis.EdgeNear + axis.EdgeFar : 0;
    const double nearEdge = ignoreEdges ? axis.EdgeNear : 0;
    const double farEdge = ignoreEdges ? axis.EdgeFar : 0;
    if (areaCardOld) {
        const int n = Steps(axis.Card, axis.Gap, room - edges);
        const double spare = room - edges - (axis.Card + axis.Gap) * n;
        // The spare room excludes the gap after the last card, so half a gap moves from far to
        // near. On 210 mm with 63 mm cards and 3 mm gaps, 3 columns leave 12 mm: near 7.5, far
        // 4.5, and the last card also ends 7.5 mm from the paper's side.
        near += nearEdge + spare / 2 + axis.Gap / 2;
        far += farEdge + spare / 2 - axis.Gap / 2;
    } else {
        const int n = Fit(tolerance, axis.Card, axis.Gap, room - edges);
        const double spare = room - edges - (n * axis.Card + (n - 1) * axis.Gap);
        near += nearEdge + spare / 2;
        far += farEdge + spare / 2;
    }
}

TObjGuide BorderGuide(const TDeckSettings& deck, const TLayoutExtras& extras)
{
    return {deck.BorderGuideType, deck.BorderGuideColor, qMax(0.0, extras.BorderMarkCm) * kUnitsPerCm, 0};
}

TObjGuide GapGuide(const TDeckSettings& deck, const TLayoutExtras& extras)
{
    return {deck.GapGuideType, deck.GapGuideColor, qMax(0.0, extras.GapCrossCm) * kUnitsPerCm, 1};
}

// The guide positions along one axis: the edges of each card ("L"/"R" or
// "T"/"B") and the middles of the gaps ("C" or "M").
void AddGuides(std::vector<TGuidePosition>& guides, double start, int count, double card, double gap,
               double offset, bool gapLine, const TObjGuide& border, const TObjGuide& middle, QChar nearKind,
               QChar farKind, QChar middleKind, std::vector<double>* positions)
{
    const bool borderOn = border.GuideType != kGuideNone;
    const auto add = [&](double at, QChar kind, const TObjGuide& guide) {
        guides.push_back({RoundHalfEven(at), kind, guide});
    };
    // A positive offset moves both edge guides into the card. Start 10000, two cards of 63000, gap
    // 3000 and no offset give L 10000, R 73000, C 74500, L 76000, R 139000.
    double x = start;
    if (borderOn)
        add(x + offset, nearKind, border);
    for (int k = 1; k <= count; ++k) {
        if (borderOn)
            add(x + card - offset, farKind, border);
        if (gapLine && k < count && middle.GuideType != kGuideNone)
            add(x + card + gap / 2, middleKind, middle);
        // Without gap and offset the next card's near edge is the far edge just added, so it gets
        // no second guide.
        if (k < count && borderOn) {
            if (gap != 0)
                add(x + card + gap + offset, nearKind, border);
            else if (offset != 0)
                add(x + card + offset, nearKind, border);
        }
        if (positions)
            positions->push_back(x);
        x += card + gap;
    }
}

} // namespace

double TPageLayout::ShiftX(int page) const
{
    if (page % 2 != 0)
        return OddOffsetX;
    // The far margin leaves out the gap after the last column, so it is added back. With 2 cm
    // left, 1 cm right and a 0.3 cm gap, the right margin is stored as 0.7 cm and the shift is -1
    // cm: even pages start 1 cm from the left.
    const double mirror = MirrorMargins ? MarginRight - MarginLeft + HGap : 0;
    return mirror + EvenOffsetX;
}

double TPageLayout::ShiftY(int page) const
{
    return page % 2 != 0 ? OddOffsetY : EvenOffsetY;
}

TPageLayout SetupLayout(const TDeckSettings& deck, const TLayoutExtras& extras)
{
    TPageLayout layout;
    layout.PaperWidth = (deck.PagePortrait ? deck.PageWidth : deck.PageHeight) * kUnitsPerCm;
    layout.PaperHeight = (deck.PagePortrait ? deck.PageHeight : deck.PageWidth) * kUnitsPerCm;
    layout.CardWidth = deck.CardWidth * kUnitsPerCm;
    layout.CardHeight = deck.CardHeight * kUnitsPerCm;
    layout.BorderGuideCount = deck.BorderGuideCount;
    layout.GapGuideCount = deck.GapGuideCount;

    // The script's own margins serve only to check and widen centred ones. One not given stays at
    // -1 cm here.
    const double origL = deck.MarginLeft * kUnitsPerCm;
    const double origR = deck.MarginRight * kUnitsPerCm;
    const double origT = deck.MarginTop * kUnitsPerCm;
    const double origB = deck.MarginBottom * kUnitsPerCm;
    layout.GuideOffsetX = deck.BorderGuideOffsetX * kUnitsPerCm;
    layout.GuideOffsetY = deck.BorderGuideOffsetY * kUnitsPerCm;

    // A margin of exactly -1 was not given and counts as 1 cm; centred
    // cards start from none.
    const auto given = [](double margin) { return margin == -1 ? 1.0 : margin; };
    double left = deck.PageCenterH ? 0 : given(deck.MarginLeft);
    double right = deck.PageCenterH ? 0 : given(deck.MarginRight);
    double top = deck.PageCenterV ? 0 : given(deck.MarginTop);
    double bottom = deck.PageCenterV ? 0 : given(deck.MarginBottom);

    // The gap after the last card takes the place of the far margin.
    if (deck.GapX > 0) {
        // A gap wider than the margin uses it up, and the margin is remembered; otherwise the gap
        // is taken off, 1 cm with a gap of 0.3 leaving 0.7.
        if (deck.GapX > right) {
            layout.RightMarginSaved = true;
            layout.SavedMargin = right * kUnitsPerCm;
            right = 0;
        } else {
            right -= deck.GapX;
        }
    }
    bool lastRowShift = false;
    if (deck.GapY > 0) {
        // Down the page a flag is set instead of saving the margin. Centred rows start from a
        // bottom of 0, so any positive gap sets it.
        if (deck.GapY > bottom) {
            lastRowShift = true;
            bottom = 0;
        } else {
            bottom -= deck.GapY;
        }
    }
    double f = left * kUnitsPerCm;
    double g = right * kUnitsPerCm;
    double h = top * kUnitsPerCm;
    double l = bottom * kUnitsPerCm;
    layout.HGap = deck.GapX * kUnitsPerCm;
    layout.VGap = deck.GapY * kUnitsPerCm;

    if (deck.PageEdgeActive) {
        layout.EdgesOn = true;
        layout.EdgeColor = deck.PageEdgeColor;
        layout.EdgeLeft = deck.PageEdgeLeft * kUnitsPerCm;
        layout.EdgeRight = deck.PageEdgeRight * kUnitsPerCm;
        layout.EdgeTop = deck.PageEdgeTop * kUnitsPerCm;
        layout.EdgeBottom = deck.PageEdgeBottom * kUnitsPerCm;
    }
    layout.BorderGapOffsetX = deck.BorderGapOffsetX * kUnitsPerCm;
    layout.BorderGapOffsetY = deck.BorderGapOffsetY * kUnitsPerCm;
    layout.GuideThickness = deck.BorderGuideThickness * kUnitsPerCm;
    layout.GapGuideThickness = deck.GapGuideThickness < 0 ? -1 : deck.GapGuideThickness * kUnitsPerCm;
    layout.GuideHalf = deck.PageNoGuidesHalf;

    const double pw = layout.PaperWidth;
    const double ph = layout.PaperHeight;
    const double cw = layout.CardWidth;
    const double ch = layout.CardHeight;
    const double hGap = layout.HGap;
    const double vGap = layout.VGap;
    const TAxis across{pw, cw, hGap, layout.EdgeLeft, layout.EdgeRight};
    const TAxis down{ph, ch, vGap, layout.EdgeTop, layout.EdgeBottom};

    // Each pass may widen both margins of an axis once to the script's
    // larger margin; the pass after that changes nothing.
    for (int pass = 0; pass < 4; ++pass) {
        int columns = 0;
        int rows = 0;
        if (extras.AreaCardOld) {
            columns = f != 0 ? Fit(g == 0, cw, hGap, pw - (f + g)) : Steps(cw, hGap, pw - (f + g));
            rows = h != 0 ? Fit(l == 0, ch, vGap, ph - (h + l)) : Steps(ch, vGap, ph - (h + l));
            // This replaces the flag found from the bottom margin: with the old count any vertical
            // gap sets it unless exactly one column fits.
            lastRowShift = vGap != 0 && columns != 1;
        } else {
            columns = Fit(g == 0, cw, hGap, pw - (layout.EdgeLeft + layout.EdgeRight) - (f + g));
            rows = Fit(l == 0, ch, vGap, ph - (layout.EdgeTop + layout.EdgeBottom) - (l + h));
        }
        // A CardsPerPage of 0 means no shift, not an empty page. With the shift, 3 columns and 3
        // rows give 6 cards before the last row.
        layout.LastRowShift = lastRowShift;
        layout.RowPitch = lastRowShift ? ch + vGap : 0;
        layout.LastRowOffset = lastRowShift ? vGap : 0;
        layout.RowsBeforeLastRow = lastRowShift ? columns * (rows - 1) : 0;
        layout.CardsPerPage = lastRowShift ? columns * rows : 0;
        layout.Columns = columns;
        layout.Rows = rows;

        // Every pass starts again from f, g, h and l, because Centre adds to the margins it is
        // given.
        layout.MarginLeft = f;
        layout.MarginRight = g;
        layout.MarginTop = h;
        layout.MarginBottom = l;
        bool again = false;
        if (deck.PageCenterH) {
            Centre(across, deck.PageCenterIgnoreEdges, extras.AreaCardOld, g == 0, layout.MarginLeft,
                   layout.MarginRight);
            layout.RightMarginSaved = layout.MarginRight < hGap;
            layout.SavedMargin = layout.RightMarginSaved ? layout.MarginLeft : 0;
            // In Centre's example with the old count, a 1 cm margin is more than 7.5 mm, so both
            // sides restart at 10 mm, only 2 columns fit in the remaining 190 mm, and the margins
            // grow to 40.5 and 37.5 mm.
            if (layout.MarginLeft < origL || layout.MarginRight + hGap < origR) {
                const double larger = qMax(origL, origR);
                if (f != larger || g != larger) {
                    f = g = larger;
                    again = true;
                }
            }
        }
        if (deck.PageCenterV) {
            Centre(down, deck.PageCenterIgnoreEdges, extras.AreaCardOld, l == 0, layout.MarginTop,
                   layout.MarginBottom);
            if (layout.MarginTop < origT || layout.MarginBottom + vGap < origB) {
                const double larger = qMax(origT, origB);
                if (h != larger || l != larger) {
                    h = l = larger;
                    again = true;
                }
            }
        }
        if (!again)
            break;
    }

    // The guides must be placed before the bands below: they count from the sheet's corner and
    // need the top margin before a header sets it to 0.
    const TObjGuide border = BorderGuide(deck, extras);
    const TObjGuide middle = GapGuide(deck, extras);
    AddGuides(layout.GuideXs, layout.MarginLeft, layout.Columns, cw, hGap, layout.GuideOffsetX, deck.GapLineV,
              border, middle, QLatin1Char('L'), QLatin1Char('R'), QLatin1Char('C'), &layout.ColumnPositions);
    AddGuides(layout.GuideYs, layout.MarginTop, layout.Rows, ch, vGap, layout.GuideOffsetY, deck.GapLineH, border,
              middle, QLatin1Char('T'), QLatin1Char('B'), QLatin1Char('M'), nullptr);

    // A header band takes the height of the top margin, a footer band that
    // of the bottom margin.
    if (extras.HeaderShown) {
        // FirstRowTop adds band and margin, so the first row stays where it was.
        layout.HeaderHeight = layout.MarginTop;
        layout.MarginTop = 0;
    }
    if (extras.FooterShown) {
        layout.FooterHeight = layout.MarginBottom;
        layout.MarginBottom = 0;
    }

    layout.PaperColor = deck.PaperColor;
    layout.GuidesSkipEven = deck.PageNoGuidesEven;
    layout.GuidesSkipOdd = deck.PageNoGuidesOdd;
    layout.OddOffsetX = deck.MarginOddX * kUnitsPerCm;
    layout.EvenOffsetX = deck.MarginEvenX * kUnitsPerCm;
    layout.OddOffsetY = deck.MarginOddY * kUnitsPerCm;
    layout.EvenOffsetY = deck.MarginEvenY * kUnitsPerCm;
    layout.MirrorMargins = deck.PageMirrorMargins;
    layout.CentreIgnoresEdges = deck.PageCenterIgnoreEdges;
    layout.GapFill = deck.GapFill;
    layout.EdgesOverGuides = deck.PageEdgesOverGuides;

    // Without light_build the build has drawn the border into the cards.
    if (extras.LightBuild) {
        // BorderPen comes from whole screen pixels: a thickness of 20 gives 3.2, rounded to 3, or
        // 793.75 units, while 3 gives 0.48 and so 0, the thinnest line.
        layout.BorderType = deck.BorderType;
        layout.NoBorderRange = deck.NoBorderRange;
        layout.BorderColor = deck.BorderColor;
        // A mark size not given becomes a tenth of the card's shorter side here, but 0 for the
        // guides' marks.
        layout.BorderMark = extras.BorderMarkCm >= 0 ? extras.BorderMarkCm * kUnitsPerCm : qMin(cw, ch) / 10;
        // The pen follows the report's rule for the card pixels of the
        // thickness, in screen pixels of 1/96 inch.
        layout.BorderPen = extras.BorderPenPixels < 0
            ? 0
            : double(RoundHalfEven(extras.BorderPenPixels * 0.16)) * 2.54 * kUnitsPerCm / 96;
    }
    return layout;
}
