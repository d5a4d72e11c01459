/*
 * Works out the guide lines of one page and appends them as line commands. AddPageGuides sets up
 * the shifts, the centre, the margin marks and the full lines, then goes through the horizontal
 * guides and after them the vertical ones. For each guide RunOf fixes position, thickness and line
 * count, TGuideSegments adds crosses or edge lines where the guides of the other axis lie, and
 * AddRun repeats the whole for each parallel line. Segments have one dimension until AddRun places
 * them across.
 */
#include "output/PageGuides.h"

#include "toolkit/Formatting.h"
#include "toolkit/NumberText.h"

#include <algorithm>

namespace {

bool Mirrored(const TPageLayout& layout, int page)
{
    return page % 2 == 0 && layout.MirrorMargins;
}

// The MARGINS offset of the page alone, without the mirror shift.
double OffsetX(const TPageLayout& layout, int page)
{
    return page % 2 != 0 ? layout.OddOffsetX : layout.EvenOffsetX;
}

TLineStyle GuideStyle(quint8 code)
{
    switch (code) {
    case kGuideDotted: case kGuideMarkDot: case kGuideCrossDot: case kGuideLineDot:
        return TLineStyle::Dot;
    case kGuideDashed: case kGuideMarkDash: case kGuideCrossDash: case kGuideLineDash:
        return TLineStyle::Dash;
    default:
        return TLineStyle::Solid;
    }
}

bool FullLines(quint8 code) { return code >= kGuideSolid && code <= kGuideDashed; }
bool Crosses(quint8 code) { return code >= kGuideCross && code <= kGuideCrossDash; }
bool EdgeLines(quint8 code) { return code >= kGuideLine && code <= kGuideLineDash; }

// One guide position with what its lines need.
struct TGuideRun {
    qint64 Position;
    const TObjGuide& Guide;
    double Thickness;
    int Count;
};

TGuideRun RunOf(const TPageLayout& layout, const TGuidePosition& guide, double shift)
{
    const bool gap = guide.Guide.Kind == 1;
    // For a gap guide a negative gap value falls back to the general one, while 0 is kept as a
    // value of its own.
    const double thickness = gap && layout.GapGuideThickness >= 0 ? layout.GapGuideThickness : layout.GuideThickness;
    const int count = gap && layout.GapGuideCount >= 0 ? layout.GapGuideCount : layout.BorderGuideCount;
    return {guide.Position + RoundHalfEven(shift), guide.Guide, thickness, count};
}

// Where line k of a guide at p lies: its stroke's near edge.
qint64 LineEdge(qint64 p, int k, double thickness)
{
    if (thickness != 0)
        return RoundHalfEven(thickness * k + p - thickness / 2);
    return p + 100 * qint64(k) - 50;
}

// The segments one guide line adds along its own axis: (start, length)
// pairs, before being placed across at the line's position.
struct TSegment {
    double Start;
    double Length;
};

// The crosses (codes 7-9) or edge lines (10-12) at the positions of the
// other axis, and the two margin marks of every marked code.
class TGuideSegments {
public:
    TGuideSegments(const TPageLayout& layout, bool horizontal, const std::vector<TGuidePosition>& across,
                   double acrossShift, qint64 centre)
        : m_layout(layout), m_horizontal(horizontal), m_across(across), m_shift(acrossShift), m_centre(centre)
    {
    }

    // half: the PAGE half code that cuts this axis (L for horizontal
    // guides, T for vertical ones) and its opposite.
    void Add(std::vector<TSegment>& out, const TGuideRun& run, quint8 nearHalf, quint8 farHalf, quint8 half) const
    {
        const quint8 code = run.Guide.GuideType;
        if (!Crosses(code) && !EdgeLines(code))
            return;
        const double gap = m_horizontal ? m_layout.HGap : m_layout.VGap;
        const double offset = m_horizontal ? m_layout.GuideOffsetX : m_layout.GuideOffsetY;
        const double size = run.Guide.Size;
        const QChar nearKind = m_horizontal ? QLatin1Char('L') : QLatin1Char('T');
        const QChar farKind = m_horizontal ? QLatin1Char('R') : QLatin1Char('B');
        for (const TGuidePosition& position : m_across) {
            // Shifted and rounded just as RunOf does for the guides of that axis, so the crosses
            // meet their lines.
            const double x = double(position.Position + RoundHalfEven(m_shift));
            // A position in the blank half is dropped unless its size reaches the centre.
            if (half == nearHalf && !(x + size >= m_centre))
                continue;
            if (half == farHalf && !(x - size <= m_centre))
                continue;
            double start = 0;
            double length = 0;
            if (Crosses(code)) {
                // With GapFill a cross spans the gap: for size 3000 and gap 1000 at x 10000, the
                // near kind gives 9000 to 13000 and the far kind 7000 to 11000. Other kinds get a
                // stroke as long as the gap, centred on x. Without it the arms reach size to
                // either side.
                if (m_layout.GapFill) {
                    if (position.Kind == nearKind) {
                        start = x - gap;
                        length = size + gap;
                    } else if (position.Kind == farKind) {
                        start = x - size;
                        length = size + gap;
                    } else {
                        start = x - gap / 2;
                        length = gap;
                    }
                } else {
                    start = x - size;
                    length = 2 * size;
                }
                // Crosses are cut at the middle of the page.
                if (half == nearHalf && start < m_centre) {
                    // The end stays put while the start moves to the centre: 9000 to 13000 with
                    // the centre at 10000 becomes start 10000, length 3000.
                    length -= m_centre - start;
                    start = double(m_centre);
                }
                if (half == farHalf && start + length > m_centre)
                    length = m_centre - start;
            } else if (position.Kind == nearKind) {
                // An edge line runs size inwards and half a gap outwards, the whole moved outwards
                // by offset: size 3000, gap 1000 and offset 200 at x 10000 cover 9300 to 12800.
                start = x - offset - gap / 2;
                length = size + gap / 2;
            } else if (position.Kind == farKind) {
                start = x + offset - size;
                length = size + gap / 2;
            } else {
                continue;
            }
            out.push_back({start, length});
        }
    }

private:
    const TPageLayout& m_layout;
    bool m_horizontal;
    const std::vector<TGuidePosition>& m_across;
    double m_shift;
    qint64 m_centre;
};

// The lines of one guide run: full lines, margin marks and the segments
// at the positions of the other axis, each repeated for the 2n + 1 lines.
void AddRun(TPageCommands& out, const TGuideRun& run, bool horizontal, const std::vector<TSegment>& full,
            const std::vector<TSegment>& marks, const std::vector<TSegment>& across)
{
    const quint8 code = run.Guide.GuideType;
    const TLineStyle style = GuideStyle(code);
    int j = 0;
    // A count of 1 draws lines -1, 0 and 1 around the position, with the colour indexes 0, 1 and
    // 2.
    for (int k = -run.Count; k <= run.Count; ++k, ++j) {
        // LineEdge gives the near edge, but a line command wants the middle of its stroke, so half
        // the thickness is added back.
        const double middle = double(LineEdge(run.Position, k, run.Thickness)) + run.Thickness / 2;
        const TColor colour = PickListColor(run.Guide.Colors, j);
        const auto add = [&](const TSegment& segment) {
            if (horizontal)
                out.push_back(LineCommand({segment.Start, middle}, {segment.Start + segment.Length, middle},
                                          run.Thickness, colour, style));
            else
                out.push_back(LineCommand({middle, segment.Start}, {middle, segment.Start + segment.Length},
                                          run.Thickness, colour, style));
        };
        const std::vector<TSegment>& own = FullLines(code) ? full : marks;
        for (const TSegment& segment : own)
            add(segment);
        for (const TSegment& segment : across)
            add(segment);
    }
}

} // namespace

qint64 GuideCentreX(const TPageLayout& layout, int page)
{
    const double left = layout.MarginLeft;
    const double right = layout.MarginRight;
    const double room = layout.PaperWidth - (right + left);
    // One HGap counts as space beside the cards, on the right normally and on the left when
    // mirrored. Paper 210000, margins of 10000 and HGap 2000 give 104000, or 106000 mirrored,
    // before the offset.
    const double centre = Mirrored(layout, page) ? room + layout.HGap : room - layout.HGap;
    return RoundHalfEven(centre / 2 + (Mirrored(layout, page) ? right : left) + OffsetX(layout, page));
}

qint64 GuideCentreY(const TPageLayout& layout, int page)
{
    const double top = layout.HeaderHeight + layout.MarginTop + layout.ShiftY(page);
    const double bottom = layout.FooterHeight + layout.MarginBottom - layout.ShiftY(page);
    // ShiftY cancels out in bottom + top, so it moves the centre by its full amount through the
    // added top.
    return RoundHalfEven((layout.PaperHeight - (bottom + top) - layout.VGap) / 2 + top);
}

void AddPageGuides(TPageCommands& commands, const TPageLayout& layout, int page)
{
    if ((page % 2 == 0 && layout.GuidesSkipEven) || (page % 2 != 0 && layout.GuidesSkipOdd))
        return;
    const bool mirrored = Mirrored(layout, page);
    const double shiftX = layout.ShiftX(page);
    const double shiftY = layout.ShiftY(page);
    const double offsetX = OffsetX(layout, page);
    const qint64 centreX = GuideCentreX(layout, page);
    const qint64 centreY = GuideCentreY(layout, page);
    const quint8 half = layout.GuideHalf;
    const double pw = layout.PaperWidth;
    const double ph = layout.PaperHeight;

    // Margin marks across: the left one as long as the space left of the
    // cards, the right one as long as the space right of them.
    double leftMark = layout.MarginLeft + offsetX;
    // The offset lengthens the left mark by what it takes from the right one, so both still end at
    // the shifted cards.
    double rightMark = (layout.RightMarginSaved ? layout.SavedMargin : layout.MarginRight + layout.HGap) - offsetX;
    if (mirrored) {
        leftMark = (layout.RightMarginSaved ? layout.SavedMargin : layout.MarginRight + layout.HGap) + offsetX;
        rightMark = layout.MarginLeft - offsetX;
    }
    // The marks keep their length and slide outwards by this offset: a left mark of 10000 with
    // offset 1000 runs from -1000 to 9000.
    const double gapOffX = layout.BorderGapOffsetX;
    std::vector<TSegment> hMarks;
    // The half code names the side left blank: kHalfLeft drops the left mark, starts full lines at
    // the centre and skips vertical guides left of it.
    if (half != kHalfLeft)
        hMarks.push_back({-gapOffX, leftMark});
    if (half != kHalfRight)
        hMarks.push_back({pw - rightMark + gapOffX, rightMark});
    std::vector<TSegment> hFull{{0, pw}};
    if (half == kHalfLeft)
        hFull = {{double(centreX), double(centreX)}};
    else if (half == kHalfRight)
        hFull = {{0, double(centreX)}};

    const TGuideSegments crossesH(layout, true, layout.GuideXs, shiftX, centreX);
    for (const TGuidePosition& guide : layout.GuideYs) {
        const TGuideRun run = RunOf(layout, guide, shiftY);
        if (half == kHalfTop && run.Position < centreY)
            continue;
        if (half == kHalfBottom && run.Position > centreY)
            continue;
        std::vector<TSegment> across;
        crossesH.Add(across, run, kHalfLeft, kHalfRight, half);
        AddRun(commands, run, true, hFull, hMarks, across);
    }

    const double topMark = layout.HeaderHeight + layout.MarginTop + shiftY;
    // The footer and VGap lie below the cards too, so the bottom mark starts above both.
    const double bottomStart = ph - (layout.MarginBottom - shiftY + layout.VGap) - layout.FooterHeight;
    const double gapOffY = layout.BorderGapOffsetY;
    std::vector<TSegment> vMarks;
    if (half != kHalfTop)
        vMarks.push_back({-gapOffY, topMark});
    if (half != kHalfBottom)
        vMarks.push_back({bottomStart + gapOffY, ph - bottomStart});
    std::vector<TSegment> vFull{{0, ph}};
    if (half == kHalfTop)
        vFull = {{double(centreY), double(centreY)}};
    else if (half == kHalfBottom)
        vFull = {{0, double(centreY)}};

    // The axes swap roles: vertical guides take their crosses from the horizontal positions.
    // Appended last, they are drawn over the horizontal ones.
    const TGuideSegments crossesV(layout, false, layout.GuideYs, shiftY, centreY);
    for (const TGuidePosition& guide : layout.GuideXs) {
        const TGuideRun run = RunOf(layout, guide, shiftX);
        if (half == kHalfLeft && run.Position < centreX)
            continue;
        if (half == kHalfRight && run.Position > centreX)
            continue;
        std::vector<TSegment> across;
        crossesV.Add(across, run, kHalfTop, kHalfBottom, half);
        AddRun(commands, run, false, vFull, vMarks, across);
    }
}
