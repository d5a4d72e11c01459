#include "shapes/TrackSection.h"

#include "shapes/PatternLine.h"
#include "shapes/ShapeGeometry.h"
#include "shapes/StrokePainter.h"
#include "toolkit/NumberText.h"
#include "toolkit/SequenceOps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

QPoint RoundPoint(double x, double y)
{
    return {RoundHalfEvenInt(x), RoundHalfEvenInt(y)};
}

// p + (q - p) * i / e, each coordinate rounded on its own.
QPoint Between(QPoint p, QPoint q, int i, int e)
{
    return RoundPoint(p.x() + double(q.x() - p.x()) * i / e, p.y() + double(q.y() - p.y()) * i / e);
}

QPoint OnCurve(const std::array<QPoint, 4>& p, double t)
{
    const double u = 1 - t;
    const double a = u * u * u;
    const double b = 3 * t * u * u;
    const double c = 3 * t * t * u;
    const double d = t * t * t;
    return RoundPoint(a * p[0].x() + b * p[1].x() + c * p[2].x() + d * p[3].x(),
                      a * p[0].y() + b * p[1].y() + c * p[2].y() + d * p[3].y());
}

// The last link of one side while a section draws its links: a straight
// link keeps its two ends and zeros, a curved one its four points.
struct TLinkSlot {
    std::array<QPoint, 4> P{};
    bool Empty() const { return P[0].isNull() && P[1].isNull(); }
};

// A lane line of the section being drawn.
struct TLaneLine {
    QString Name;
    QPoint Start;
    QPoint End;
    QPointF Direction; // along the line, one lane width long
    double Factor = 1.0;
    int Index = 0;     // the lane it borders, 1 the outermost right
    bool CentreLane = false;
};

class TTrackDrawer {
public:
    TTrackDrawer(TStrokePainter& stroke, std::vector<TTrack>& tracks, const TTrackSection& section)
        : m_stroke(stroke), m_tracks(tracks), m_s(section)
    {
    }

    TTrackDrawn Draw();

private:
    const TTrack* Find(const QString& name) const;
    void SetTrack(const QString& name, QPoint end, QPoint direction);
    void Line(QPoint a, QPoint b) { DrawPatternLine(m_stroke, a, b, m_s.Thickness, m_s.Pattern); }
    // Draws the lane line, its link when it has one, and records it.
    void Lane(const TLaneLine& lane, bool linked);
    void StraightLink(const TLaneLine& lane, int spaces);
    void CurvedLink(const TLaneLine& lane, int spaces);
    // The cross lines along a link and the side's slot it becomes.
    void FinishLink(const TLaneLine& lane, const std::array<QPoint, 4>& link, bool curved, int spaces);
    // Cross lines from this link to the side's last link, i = 0 .. e of
    // them; the link then becomes the side's last.
    void LinkSpaces(const QString& name, const std::array<QPoint, 4>& link, bool curved, int e, bool even,
                    bool odd);
    void SideLanes(int a, double w, bool odd);

    TStrokePainter& m_stroke;
    std::vector<TTrack>& m_tracks;
    const TTrackSection& m_s;
    TLinkSlot m_left;
    TLinkSlot m_right;
    TTrackDrawn m_drawn;
};

const TTrack* TTrackDrawer::Find(const QString& name) const
{
    for (auto it = m_tracks.rbegin(); it != m_tracks.rend(); ++it)
        if (it->Name == name)
            return &*it;
    return nullptr;
}

void TTrackDrawer::SetTrack(const QString& name, QPoint end, QPoint direction)
{
    for (auto it = m_tracks.rbegin(); it != m_tracks.rend(); ++it) {
        if (it->Name == name) {
            it->End = end;
            it->Direction = direction;
            it->Changed = true;
            return;
        }
    }
    m_tracks.push_back(TTrack{name, end, true, direction});
}

void TTrackDrawer::LinkSpaces(const QString& name, const std::array<QPoint, 4>& link, bool curved, int e,
                              bool even, bool odd)
{
    if (name == QLatin1String("C")) {
        m_left.P = m_right.P = link;
        return;
    }
    TLinkSlot& slot = name.startsWith(QLatin1Char('L')) ? m_left : m_right;
    if (!slot.Empty()) {
        if (e == 0)
            m_drawn.ZeroLinkSpaces = true;
        for (int i = 0; i <= e && e > 0; ++i) {
            if (!((i % 2 == 0 && even) || (i % 2 == 1 && odd)))
                continue;
            if (curved)
                Line(OnCurve(link, double(i) / e), OnCurve(slot.P, double(i) / e));
            else
                Line(Between(link[0], link[1], i, e), Between(slot.P[0], slot.P[1], i, e));
        }
    }
    slot.P = link;
}

void TTrackDrawer::StraightLink(const TLaneLine& lane, int spaces)
{
    const TTrack* track = Find(lane.Name);
    if (!track)
        return;
    const QPoint end = track->End;
    Line(lane.Start, end);
    FinishLink(lane, {lane.Start, end, QPoint(), QPoint()}, false, spaces);
}

void TTrackDrawer::FinishLink(const TLaneLine& lane, const std::array<QPoint, 4>& link, bool curved, int spaces)
{
    // Staggered lanes take twice the spaces and every other cross line, by
    // the lane's parity.
    const bool parity = lane.Index % 2 == 1;
    if (m_s.Staggered)
        LinkSpaces(lane.Name, link, curved, 2 * spaces, parity, !parity);
    else
        LinkSpaces(lane.Name, link, curved, spaces, true, true);
    // With an odd lane count the centre lane lies between R1 and L1.
    if (lane.CentreLane && lane.Name == QLatin1String("R1"))
        m_left.P = link;
}

void TTrackDrawer::CurvedLink(const TLaneLine& lane, int spaces)
{
    const TTrack* track = Find(lane.Name);
    if (!track)
        return;
    const double f = lane.Factor;
    const QPoint first = lane.Start - RoundPoint(lane.Direction.x() * f, lane.Direction.y() * f);
    const QPoint second = track->End + RoundPoint(f * track->Direction.x(), f * track->Direction.y());
    const std::array<QPoint, 4> link{lane.Start, first, second, track->End};
    // The pattern does not follow curves: curved links are solid.
    m_stroke.Bezier(link);
    FinishLink(lane, link, true, spaces);
}

void TTrackDrawer::Lane(const TLaneLine& lane, bool linked)
{
    Line(lane.Start, lane.End);
    if (linked) {
        const int spaces = CyclicIntItem(m_s.LinkSpaces, lane.Index);
        if (m_s.Link == TTrackLink::Straight)
            StraightLink(lane, spaces);
        else if (m_s.Link == TTrackLink::Curved)
            CurvedLink(lane, spaces);
    }
    SetTrack(lane.Name, lane.End, RoundPoint(lane.Direction.x(), lane.Direction.y()));
}

// The lane lines right and left of the centre, outwards: with an odd lane
// count the borders half a lane off the centre and further, with an even
// one whole lanes off it.
void TTrackDrawer::SideLanes(int a, double w, bool odd)
{
    const QPoint s = m_s.Start;
    const QPoint e = m_s.End;
    const double middle = (m_s.LeftFactor + m_s.RightFactor) / 2;
    for (int k = 1; k <= a; ++k) {
        const double offset = odd ? k * w - w / 2 : k * w;
        const double share = odd ? (k - 0.5) / (a - 0.5) : double(k) / a;
        for (const bool right : {true, false}) {
            const TRect moved = OffsetSegment(s.x(), s.y(), e.x(), e.y(), RoundHalfEvenInt(offset), right);
            TLaneLine lane;
            lane.Name = QLatin1Char(right ? 'R' : 'L') + QString::number(k);
            lane.Start = QPoint(moved.Left, moved.Top);
            lane.End = QPoint(moved.Right, moved.Bottom);
            const QPointF along(lane.End - lane.Start);
            const double length = std::hypot(along.x(), along.y());
            lane.Direction = length > 0 ? along * (w / length) : QPointF();
            lane.Factor = middle + ((right ? m_s.RightFactor : m_s.LeftFactor) - middle) * share;
            lane.Index = right ? a - k + 1 : (odd ? a + k - 1 : a + k);
            lane.CentreLane = odd && right;
            const bool outermost = k == a;
            Lane(lane, !(outermost && (right ? m_s.NoRightLink : m_s.NoLeftLink)));
            if (outermost)
                (right ? m_drawn.RightStart : m_drawn.LeftStart) = lane.Start;
        }
    }
}

TTrackDrawn TTrackDrawer::Draw()
{
    for (TTrack& track : m_tracks)
        track.Changed = false;
    const int n = m_s.Lanes;
    const double w = double(m_s.Width) / n;
    if (n % 2 == 1) {
        SideLanes((n + 1) / 2, w, true);
    } else {
        // The centre line, its direction the whole track wide.
        TLaneLine centre;
        centre.Name = QStringLiteral("C");
        centre.Start = m_s.Start;
        centre.End = m_s.End;
        const QPointF along(m_s.End - m_s.Start);
        const double length = std::hypot(along.x(), along.y());
        centre.Direction = length > 0 ? along * (m_s.Width / length) : QPointF();
        centre.Factor = (m_s.LeftFactor + m_s.RightFactor) / 2 / n;
        Lane(centre, true);
        SideLanes(n / 2, w, false);
    }
    // Lines this section did not draw again belong to no section now.
    m_tracks.erase(std::remove_if(m_tracks.begin(), m_tracks.end(), [](const TTrack& t) { return !t.Changed; }),
                   m_tracks.end());

    const int s = m_s.Staggered ? 2 * m_s.Spaces : m_s.Spaces;
    const QPoint along = m_s.End - m_s.Start;
    for (int i = m_s.CloseStart ? 0 : 1; i <= (m_s.CloseEnd ? s : s - 1); ++i) {
        const QPoint step = RoundPoint(double(along.x()) * i / s, double(along.y()) * i / s);
        const bool odd = !m_s.Staggered || i % 2 == 1;
        const bool even = !m_s.Staggered || i % 2 == 0;
        DrawSplitLine(m_stroke, m_drawn.RightStart + step, m_drawn.LeftStart + step, m_s.Thickness, m_s.Pattern, n,
                      odd, even);
    }
    return m_drawn;
}

// One axis of the wide rectangle: the box [g1, g2] stretched by the
// outermost lane starts r (right) and l (left).
void Stretch(int& g1, int& g2, int r, int l)
{
    const int first = l > r ? r : l;
    const int second = l > r ? l : r;
    g1 = std::min(g1, first + g2 - g1);
    g2 = std::max(g2, second + g2 - g1);
}

} // namespace

TTrackDrawn DrawTrackSection(TStrokePainter& stroke, std::vector<TTrack>& tracks, const TTrackSection& section)
{
    return TTrackDrawer(stroke, tracks, section).Draw();
}

TRect TrackElementRect(QPoint start, QPoint end, const TTrackDrawn& drawn, bool wide)
{
    if (!wide)
        return {start.x(), start.y(), end.x(), end.y()};
    int gx1 = std::min(start.x(), end.x());
    int gx2 = std::max(start.x(), end.x());
    int gy1 = std::min(start.y(), end.y());
    int gy2 = std::max(start.y(), end.y());
    Stretch(gx1, gx2, drawn.RightStart.x(), drawn.LeftStart.x());
    Stretch(gy1, gy2, drawn.RightStart.y(), drawn.LeftStart.y());
    const int width = gx2 - gx1;
    const int height = gy2 - gy1;
    const int left = RoundHalfEvenInt(gx1 - width * 0.5);
    const int top = RoundHalfEvenInt(gy1 - height * 0.5);
    return {left, top, left + RoundHalfEvenInt(width * 1.5), top + RoundHalfEvenInt(height * 1.5)};
}
