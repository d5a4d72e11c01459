/*
 * Turns a cubic curve into a list of points and thins or stretches such lists to a wanted length.
 * FlattenBezier writes the start point, then a TFlattener halves the parameter range 0 to 1
 * recursively and appends the end of each accepted interval to the same list. ResampleBezierPoints
 * works on any point list and picks by index, not by distance along the curve.
 */
#include "toolkit/BezierCurve.h"

#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// Halvings of one interval at most: 2^14 intervals are far below a pixel
// for any curve a card can hold.
constexpr int kMaxDepth = 14;

class TFlattener {
public:
    TFlattener(const std::array<QPointF, 4>& p, double limit, TBezierPointArray& out) : m_limit(limit), m_out(out)
    {
        // Polynomial coefficients of one axis, highest power first, so that At needs only three
        // multiplications per axis.
        const auto coefficients = [](double p0, double p1, double p2, double p3) {
            return std::array<double, 4>{-p0 + 3 * p1 - 3 * p2 + p3, 3 * p0 - 6 * p1 + 3 * p2, -3 * p0 + 3 * p1, p0};
        };
        m_x = coefficients(p[0].x(), p[1].x(), p[2].x(), p[3].x());
        m_y = coefficients(p[0].y(), p[1].y(), p[2].y(), p[3].y());
    }

    QPointF At(double t) const
    {
        return {((m_x[0] * t + m_x[1]) * t + m_x[2]) * t + m_x[3], ((m_y[0] * t + m_y[1]) * t + m_y[2]) * t + m_y[3]};
    }

    void Subdivide(double t0, double t1, int depth)
    {
        const double m = (t0 + t1) / 2;
        const QPointF a = At(t0);
        const QPointF mid = At(m);
        const QPointF e = At(t1);
        // The whole chord alone would not do: on a loop its ends can meet while the middle lies
        // far away. Only the end is stored, since the start is already in the list.
        if (depth >= kMaxDepth
            || (Squared(mid - a) < m_limit && Squared(e - mid) < m_limit && Squared(e - a) < m_limit)) {
            m_out.push_back(e);
            return;
        }
        // The left half goes first, which keeps the points in curve order.
        Subdivide(t0, m, depth + 1);
        Subdivide(m, t1, depth + 1);
    }

private:
    static double Squared(QPointF d) { return d.x() * d.x() + d.y() * d.y(); }

    std::array<double, 4> m_x{};
    std::array<double, 4> m_y{};
    double m_limit;
    TBezierPointArray& m_out;
};

} // namespace

TBezierPointArray FlattenBezier(const std::array<QPointF, 4>& p, int tolerance, double realTolerance)
{
    TBezierPointArray out;
    out.reserve(100);
    out.push_back(p[0]);
    double limit = double(tolerance) * tolerance;
    // realTolerance is already a squared distance. If it is 0 too, no chord passes the strict
    // comparison and every branch runs to kMaxDepth.
    if (limit == 0)
        limit = realTolerance;
    TFlattener(p, limit, out).Subdivide(0, 1, 0);
    out.push_back(p[3]);
    return out;
}

TBezierPointArray ResampleBezierPoints(const TBezierPointArray& source, int n)
{
    TBezierPointArray out;
    if (n < 1 || source.empty())
        return out;
    out.assign(size_t(n), source.back());
    out[0] = n == 1 ? source.back() : source.front();
    if (n < 3)
        return out;
    // The step divides the size, not the last index, so late picks can overshoot: 2 points with n
    // = 6 give step 0.4, and i = 4 rounds 1.6 to 2, which is cut to index 1.
    const double step = double(source.size()) / (n - 1);
    const qint64 last = qint64(source.size()) - 1;
    for (int i = 1; i <= n - 2; ++i)
        out[size_t(i)] = source[size_t(std::min(RoundHalfEven(i * step), last))];
    return out;
}
