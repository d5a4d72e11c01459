/*
 * Picks frames out of a list by geometry and returns them as coordinate texts. The line, disk,
 * rectangle and triangle functions look up their corner names, return an empty list when one is
 * unknown, gather the centres of the first frame's group through GroupMembers, test each centre
 * and collect the hits in a TCellList. A line takes two calls: FrameLineSteps counts the steps,
 * then FrameLine walks them. FramePattern works on coordinate texts alone and needs no frame list.
 */
#include "frames/FrameShapes.h"

#include "toolkit/GridPatterns.h"
#include "toolkit/TextOps.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// One frame of the group: where it stands in the list and its centre.
struct TMember {
    int Index = 0;
    QPointF Center;
};

// The frames of the first frame's group, with their centres read once.
std::vector<TMember> GroupMembers(const TListFrame& frames, int first)
{
    // The index passed as first must be valid, since its group is read without a check. Members
    // come out in list order, which gives the shapes their result order and settles ties in
    // FrameLine.
    std::vector<TMember> members;
    const QString& group = frames.Get(first)->Group;
    for (int i = 0; i < frames.Count(); ++i)
        if (frames.Get(i)->Group == group)
            members.push_back({i, frames.GetCenter(i)});
    return members;
}

// The selected cells, each once, as the texts of the first frames of their
// names.
class TCellList {
public:
    // Only a reference to the list is kept, so the list must outlive this object.
    explicit TCellList(const TListFrame& frames) : m_frames(frames) {}

    void Add(int index)
    {
        // Duplicates are judged by text, not by index: two frames of one name give the same text
        // and so count as one cell.
        const QString text = CellText(index);
        if (!m_seen.contains(text)) {
            m_seen.insert(text);
            Cells.append(text);
        }
    }
    // Added even when present (the end cell of a line).
    void AddAlways(int index) { Cells.append(CellText(index)); }

    QStringList Cells;

private:
    QString CellText(int index) const
    {
        // A later frame of a repeated name is reported with the coordinates of the first one; the
        // index itself is used only when the name lookup finds nothing.
        const int first = m_frames.IndexOfName(m_frames.Get(index)->Name);
        return m_frames.Get(first >= 0 ? first : index)->RectText();
    }

    const TListFrame& m_frames;
    QSet<QString> m_seen;
};

// The point has reached the target in the direction of the step; within
// 1e-9 so that rounding in the summed steps never takes one step more.
bool PointReached(QPointF p, QPointF target, QPointF step)
{
    constexpr double kSlack = 1e-9;
    // An axis on which the step is 0 takes the first branch and is met from the start, so a level
    // line is decided by x alone.
    const bool x = step.x() >= 0 ? p.x() >= target.x() - kSlack : p.x() <= target.x() + kSlack;
    const bool y = step.y() >= 0 ? p.y() >= target.y() - kSlack : p.y() <= target.y() + kSlack;
    return x && y;
}

QPointF TextCenter(const QString& text)
{
    // The text reads as x, y, width, height: "10,20,30,40" has its centre at 25,40.
    const auto r = ParseFloatRect(text);
    return {r[0] + r[2] / 2, r[1] + r[3] / 2};
}

// Edges included.
bool PointInRectText(QPointF p, const QString& text)
{
    const auto r = ParseFloatRect(text);
    return p.x() >= r[0] && p.x() <= r[0] + r[2] && p.y() >= r[1] && p.y() <= r[1] + r[3];
}

// The sign of the turn from a to b seen from o.
int Orientation(QPointF o, QPointF a, QPointF b)
{
    // This is the cross product of o-a and o-b. With o at 0,0, a at 1,0 and b at 0,1 it is 1*1 -
    // 0*0 = 1, so the result is 1; swapping a and b gives -1, and three points on one line give 0.
    const double v = (a.x() - o.x()) * (b.y() - o.y()) - (b.x() - o.x()) * (a.y() - o.y());
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

} // namespace

TFrameLineSteps FrameLineSteps(const TListFrame& frames, const QString& start, const QString& end)
{
    TFrameLineSteps steps;
    steps.Start = frames.IndexOfName(start);
    steps.End = frames.IndexOfName(end);
    if (steps.Start < 0 || steps.End < 0)
        return steps;
    // With centres 100 apart and a start of 20 by 30 this is trunc(160 / 20) = 8 steps of 12.5
    // each, shorter than the smaller side so that cells on the way are not jumped over.
    const double n = std::trunc(frames.CenterDistance(steps.Start, steps.End) * 1.6
                                / std::min(frames.GetWidth(steps.Start), frames.GetHeight(steps.Start)));
    // The negated test also catches NaN, which 0 / 0 gives when both distance and size are 0; a
    // size of 0 alone gives infinity, caught by the bound. Both must be sorted out before the
    // cast, as int cannot hold such values.
    if (!(n >= 0) || n > kMaxFrameLineSteps)
        steps.Count = -1;
    else
        steps.Count = int(n);
    return steps;
}

QStringList FrameLine(const TListFrame& frames, const TFrameLineSteps& steps)
{
    // A Count of 0 has to leave here, because the step below divides by it.
    if (steps.Start < 0 || steps.End < 0 || steps.Count <= 0)
        return {};
    TCellList cells(frames);
    cells.Add(steps.Start);
    const std::vector<TMember> members = GroupMembers(frames, steps.Start);
    const QPointF from = frames.GetCenter(steps.Start);
    const QPointF to = frames.GetCenter(steps.End);
    const QPointF step = (to - from) / steps.Count;
    QPointF p = from;
    // The summed steps reach the end after Count steps; the bound only
    // guards against a step that rounds to nothing.
    for (int k = 0; k <= steps.Count + 1 && !PointReached(p, to, step); ++k) {
        int nearest = -1;
        // A centre has to be nearer than this start value to be picked at all. The strict
        // comparison below keeps the earlier frame of the list when two are equally near.
        double best = 999999;
        for (const TMember& m : members) {
            const double d = std::hypot(m.Center.x() - p.x(), m.Center.y() - p.y());
            if (d < best) {
                best = d;
                nearest = m.Index;
            }
        }
        // Neighbouring points often have the same nearest frame, and the first point is the start
        // itself; Add drops these repeats.
        if (nearest >= 0)
            cells.Add(nearest);
        p += step;
    }
    cells.AddAlways(steps.End);
    return cells.Cells;
}

QStringList FrameDisk(const TListFrame& frames, const QString& center, const QString& radius,
                      const TFrameDiskOptions& options)
{
    const int c = frames.IndexOfName(center);
    const int r = frames.IndexOfName(radius);
    if (c < 0 || r < 0)
        return {};
    // Half the longer side of the centre frame serves as the hexagon size for every conversion
    // below, so all frames are measured on one hexagon grid.
    const double size = frames.GetMaxSide(c) / 2;
    // Ring and rays are defined only in hexagon steps, so either option switches to them even
    // without Hexagonal.
    const bool hexagonal = options.Hexagonal || options.CircumferenceOnly || options.RaysOnly;
    const QPointF origin = frames.GetCenter(c);
    const THexCube hexOrigin = PixelToHex(origin, options.Alternative, size);
    const auto distance = [&](QPointF p, bool rays) -> double {
        if (!hexagonal)
            return std::hypot(p.x() - origin.x(), p.y() - origin.y());
        // In cube coordinates the distance is the largest of the three differences: 2, -1, -1 is
        // two steps away. A cell lies on a ray when one difference is 0, as with 2, -2, 0; when
        // rays are asked for, any other cell gets kHexOffRay in place of a distance.
        const THexCube h = PixelToHex(p, options.Alternative, size);
        const int d1 = std::abs(h.Q - hexOrigin.Q);
        const int d2 = std::abs(h.S - hexOrigin.S);
        const int d3 = std::abs(h.R - hexOrigin.R);
        if (rays && d1 != 0 && d2 != 0 && d3 != 0)
            return TListFrame::kHexOffRay;
        return std::max({d1, d2, d3});
    };
    // The radius frame is measured without the ray rule, so it may lie off the rays and still set
    // the limit. The plain distance gets a tenth more, so centres 100 apart take in frames up to
    // 110 away, and small differences in position do not drop a frame.
    const double limit = hexagonal ? distance(frames.GetCenter(r), false) : distance(frames.GetCenter(r), false) * 1.1;
    TCellList cells(frames);
    for (const TMember& m : GroupMembers(frames, c)) {
        const double d = distance(m.Center, options.RaysOnly);
        // Testing for equality is exact here: the ring implies hexagon steps, which are whole
        // numbers held in a double.
        if (options.CircumferenceOnly ? d == limit : d <= limit)
            cells.Add(m.Index);
    }
    return cells.Cells;
}

QStringList FrameRect(const TListFrame& frames, const QString& start, const QString& end)
{
    const int s = frames.IndexOfName(start);
    const int e = frames.IndexOfName(end);
    if (s < 0 || e < 0)
        return {};
    const QPointF cs = frames.GetCenter(s);
    const QPointF ce = frames.GetCenter(e);
    // A start of 20 by 10 centred at 10,10 and an end centred at 50,30 accept x from 8 to 52 and y
    // from 9 to 31. The margin comes from the start alone; the end's size plays no part.
    const double mx = 0.1 * frames.GetWidth(s);
    const double my = 0.1 * frames.GetHeight(s);
    TCellList cells(frames);
    for (const TMember& m : GroupMembers(frames, s)) {
        const QPointF p = m.Center;
        if (p.x() >= cs.x() - mx && p.x() <= ce.x() + mx && p.y() >= cs.y() - my && p.y() <= ce.y() + my)
            cells.Add(m.Index);
    }
    return cells.Cells;
}

QStringList FrameTri(const TListFrame& frames, const QString& first, const QString& second, const QString& third)
{
    const int a = frames.IndexOfName(first);
    const int b = frames.IndexOfName(second);
    const int c = frames.IndexOfName(third);
    if (a < 0 || b < 0 || c < 0)
        return {};
    const QPointF pa = frames.GetCenter(a);
    const QPointF pb = frames.GetCenter(b);
    const QPointF pc = frames.GetCenter(c);
    TCellList cells(frames);
    for (const TMember& m : GroupMembers(frames, a)) {
        // A centre is inside when it lies on the same side of all three edges, walked in order a,
        // b, c, a. Only agreement of the signs counts, so the corners may be named clockwise or
        // the other way round.
        const int s1 = Orientation(pa, pb, m.Center);
        const int s2 = Orientation(pb, pc, m.Center);
        const int s3 = Orientation(pc, pa, m.Center);
        if (s1 != 0 && s1 == s2 && s2 == s3)
            cells.Add(m.Index);
    }
    return cells.Cells;
}

TFramePatternResult FramePattern(const QStringList& setTexts, const QStringList& base, const QStringList& keep)
{
    TFramePatternResult result;
    if (setTexts.isEmpty())
        return result;
    struct TSetItem {
        QString Text;
        QPointF Center;
    };
    std::vector<TSetItem> set;
    set.reserve(size_t(setTexts.size()));
    for (const QString& text : setTexts)
        set.push_back({text, TextCenter(text)});
    // Whether each base text is kept does not change between rounds.
    std::vector<bool> baseKept;
    // Runs parallel to base: entry b says whether the centre of base text b lies in a keep text.
    for (const QString& b : base) {
        const QPointF c = TextCenter(b);
        baseKept.push_back(std::any_of(keep.begin(), keep.end(), [&](const QString& k) { return PointInRectText(c, k); }));
    }
    // The first set text anchors the pattern: every later offset is measured from its centre, so
    // the order of the set texts decides where repetitions are laid.
    const QPointF origin = set.front().Center;
    QPointF previous = origin;
    QPointF offset(0, 0);
    int repetition = 1, row = 1, column = 1;
    for (;;) {
        std::vector<TSetItem> left;
        left.reserve(set.size());
        bool anyUsed = false;
        for (const TSetItem& item : set) {
            // The item is moved back by the offset instead of moving the base. With set centres at
            // x 5, 15 and 25 and a base over the first two, round one takes 5 and 15; the offset
            // becomes 20, and 25 is tested as 5 in round two.
            const QPointF c = item.Center - offset;
            bool used = false;
            for (qsizetype b = 0; b < base.size(); ++b) {
                if (!PointInRectText(c, base[b]))
                    continue;
                // The search goes on after a hit, so an item under several kept base texts is
                // recorded once for each. An item under a base text that is not kept leaves the
                // set without being recorded.
                if (baseKept[size_t(b)]) {
                    result.Frames.push_back({item.Text, column, row, repetition});
                    result.MaxRepetition = std::max(result.MaxRepetition, repetition);
                }
                used = true;
            }
            if (used)
                anyUsed = true;
            else
                left.push_back(item);
        }
        set.swap(left);
        if (set.empty())
            break;
        const QPointF next = set.front().Center;
        // A move to the right of the previous repetition is the next column; anything else,
        // straight down included, starts a new row at column 1.
        if (next.x() > previous.x()) {
            ++column;
            result.MaxColumn = std::max(result.MaxColumn, column);
        } else {
            ++row;
            result.MaxRow = std::max(result.MaxRow, row);
            column = 1;
        }
        previous = next;
        offset = next - origin;
        ++repetition;
        // Without a covered item the set has not shrunk, and going on might never end.
        if (!anyUsed)
            break;
    }
    return result;
}
