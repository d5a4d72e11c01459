/*
 * Turns the parameters of a curve function into frame centres, puts a frame of the one given size,
 * scaled by the zoom sequence, around each centre and defines the frames through the host. The
 * three handlers take the same path: read the measures and the number, check them, compute the
 * centres, then pass the frames to DefineCurve, which also sets the call's result. Every return of
 * false comes before DefineCurve, so a refused call has defined no frame; keep new checks ahead of
 * it. Directions leave separately, through SetCompanion.
 */
#include "frames/functions/FrameCurveFunctions.h"

#include "frames/functions/GridFunctions.h"
#include "toolkit/BezierCurve.h"
#include "toolkit/Formatting.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"

#include <QSet>

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadians = std::numbers::pi / 180;

// The number parameter (from 0): braces worked out, an integer; otherwise
// the function's message.
bool ReadNumber(TFrameFunctionCall& call, int n, int& number)
{
    const QString text = call.Param(n);
    if (!TryStrToInt(call.Host.ExpandBraces(text).trimmed(), number)) {
        call.Host.Report(QStringLiteral("Invalid ") + call.Row.Name.toString()
                         + QStringLiteral(" number parameter: ") + text);
        return false;
    }
    // Zero and negative numbers pass here and are left to the callers: the clock refuses them, the
    // bar makes no frames, and the Bezier refuses them unless it has a schema.
    if (number > kMaxCurveFrames) {
        call.Host.Report(call.Row.Name.toString() + QStringLiteral(" of more than ")
                         + QString::number(kMaxCurveFrames) + QStringLiteral(" frames: ") + text);
        return false;
    }
    return true;
}

double ZoomAt(const std::vector<double>& zoom, qsizetype k)
{
    // A sequence shorter than the curve starts over: zooms 100 and 50 give 100, 50, 100 for k = 0,
    // 1, 2. The empty case must be caught first, as the modulo would divide by zero.
    return zoom.empty() ? 100.0 : zoom[size_t(k) % zoom.size()];
}

// The frame of size w x h around the centre, scaled about it by the zoom
// (per cent), in grid form.
QString FrameAround(QPointF c, double w, double h, double zoom)
{
    // The corner is taken from the zoomed size, so the centre stays put: centre (10, 10), size 4 x
    // 2 and zoom 50 give 9, 9.5, 2, 1.
    const double zw = w * zoom / 100, zh = h * zoom / 100;
    return CoordToText(c.x() - zw / 2) + QLatin1Char(',') + CoordToText(c.y() - zh / 2) + QLatin1Char(',')
           + CoordToText(zw) + QLatin1Char(',') + CoordToText(zh);
}

// The zoom sequence of parameter n (from 0), "100" when not given.
std::vector<double> Zoom(TFrameFunctionCall& call, int n)
{
    return ReadZoomSequence(call.Host,
                            call.Params.size() > n ? call.Params[n].trimmed() : QStringLiteral("100"));
}

// One frame of a curve: its name number and text.
struct TCurveFrame {
    int Number = 0;
    QString Coords;
};

// The frames defined in the given order, named after the label; the call
// becomes their texts in generation order.
void DefineCurve(TFrameFunctionCall& call, const std::vector<TCurveFrame>& generated,
                 const std::vector<TCurveFrame>& definitionOrder)
{
    const QString prefix = QLatin1Char('<') + call.Name;
    // The definition order sets the order in the host's list, while the numbers in the names come
    // from the frames themselves, so a label dial can define <dial1> before <dial2> although its
    // result lists them the other way round.
    for (const TCurveFrame& f : definitionOrder)
        call.Host.DefineFrame(prefix + QString::number(f.Number) + QLatin1Char('>'), f.Coords, true, call.Name);
    QStringList texts;
    for (const TCurveFrame& f : generated)
        texts.append(f.Coords);
    call.Result = texts.join(QLatin1Char('|'));
}

// The direction from a to b in degrees, -180 up to (not including) 180,
// clockwise positive on the card: the angle from b to a less 180.
double Direction(QPointF a, QPointF b)
{
    double back = std::atan2(a.y() - b.y(), a.x() - b.x()) / kRadians;
    if (back < 0)
        back += 360;
    // A tiny negative angle plus 360 can round to exactly 360; without this step the result would
    // be 180, outside the range.
    if (back >= 360)
        back -= 360;
    return back - 180;
}

} // namespace

QString EvenSchema(int n)
{
    // One position would divide by n - 1 = 0 below.
    if (n <= 1)
        return QStringLiteral("0");
    QStringList items;
    // Halves go to the even neighbour: n = 9 has steps of 12.5 and gives
    // 0-12-25-38-50-62-75-88-100. Above 101 positions some numbers repeat.
    for (int i = 0; i < n; ++i)
        items.append(QString::number(RoundHalfEven(double(i) * 100 / (n - 1))));
    return items.join(QLatin1Char('-'));
}

bool FrameClockFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    const double x0 = host.ParseX(call.Param(0)), y0 = host.ParseY(call.Param(1));
    const double w = host.ParseX(call.Param(2)), h = host.ParseY(call.Param(3));
    const double fw = host.ParseX(call.Param(4)), fh = host.ParseY(call.Param(5));
    int n = 0;
    if (!ReadNumber(call, 6, n))
        return false;
    const double alpha = call.Params.size() > 7 ? ReadFrameReal(host, call.Param(7), 0) : 0;
    const std::vector<double> zoom = Zoom(call, 8);
    // Start and end are read as a pair, or both keep their defaults of the full circle. With a
    // spirograph flag the same two values are the radii of the fixed and the rolling circle.
    const double start = call.Params.size() > 10 ? ReadFrameReal(host, call.Param(9), 0) : 0;
    const double end = call.Params.size() > 10 ? ReadFrameReal(host, call.Param(10), 360) : 360;
    const double f = call.Params.size() > 11 ? ReadFrameReal(host, call.Param(11), 0) : 0;
    const QString& flags = call.Flags;
    const bool outside = flags.contains(QLatin1Char('S'));
    const bool spirograph = outside || flags.contains(QLatin1Char('P'));
    const QChar law = flags.contains(QLatin1Char('L'))   ? u'L'
                      : flags.contains(QLatin1Char('R')) ? u'R'
                      : flags.contains(QLatin1Char('I')) ? u'I'
                                                         : u'L';
    if (n < 1) {
        host.Report(QStringLiteral("FRAMECLOCK needs 1 frame or more: ") + call.Param(6));
        return false;
    }
    // Under L and R the spacing divides by log(n), which is 0 for one frame.
    if (!spirograph && f != 0 && law != u'I' && n == 1) {
        host.Report(QStringLiteral("FRAMECLOCK spiral of 1 frame has no spacing under flag L or R: ")
                    + call.RunTogether());
        return false;
    }
    if (spirograph && end == 0) {
        host.Report(QStringLiteral("FRAMECLOCK spirograph with a rolling circle of radius 0: ") + call.RunTogether());
        return false;
    }

    const double cx = x0 + w / 2, cy = y0 + h / 2, rx = w / 2, ry = h / 2;
    const double step = std::max({360.0, start, end}) / n;
    // The names follow k when this holds. Otherwise the last position, the full turn, is named 1
    // and the others move up by one: 12 frames from 0 to 90 keep k = 1, 2, 3 and 12, named 2, 3, 4
    // and 1.
    const bool inOrder = start != 0 || end == 360 || f != 0 || spirograph;
    std::vector<TCurveFrame> generated;
    QStringList angles;
    for (int k = 1; k <= n; ++k) {
        if (!spirograph) {
            // The limits are tested on whole degrees, so rounding noise in k * step cannot drop a
            // frame that lies on a limit; the placing below uses the unrounded angle.
            const qint64 g = RoundHalfEven(k * step);
            bool kept = false;
            // A full turn counts as 0 degrees when the arc starts at 0. A start above the end is
            // an arc across the top: 270 to 90 keeps 270 to 360 and then everything up to 90.
            if (start <= end)
                kept = g % 360 == 0 && start == 0 ? end >= 0 : start <= g && g <= end;
            else
                kept = g >= start || g <= end;
            if (!kept)
                continue;
        }
        QPointF c;
        if (spirograph) {
            const double r1 = start, r2 = end;
            const double t = 2 * std::numbers::pi * k / n;
            double a = 0, b = 0;
            if (outside) {
                a = (r1 + r2) * std::cos(t) - f * std::cos((r1 + r2) / r2 * t);
                b = (r1 + r2) * std::sin(t) - f * std::sin((r1 + r2) / r2 * t);
            } else {
                a = (r1 - r2) * std::cos(t) + f * std::cos((r1 - r2) / r2 * t);
                b = (r1 - r2) * std::sin(t) - f * std::sin((r1 - r2) / r2 * t);
            }
            // The angle turns the finished figure about the centre, whereas on a circle or spiral
            // it shifts the starting point.
            const double turn = alpha * kRadians;
            c = {cx + a * std::cos(turn) - b * std::sin(turn), cy + a * std::sin(turn) + b * std::cos(turn)};
        } else {
            // Adding 270 puts 0 degrees at the top, since y grows downwards; k * step = 90 then
            // lies to the right, so the frames run clockwise.
            const double theta = (k * step + alpha + 270) * kRadians;
            if (f == 0) {
                c = {cx + rx * std::cos(theta), cy + ry * std::sin(theta)};
            } else {
                const double q = law == u'I' ? double(k) / n
                                 : law == u'R' ? 1 - std::log(k) / std::log(n)
                                               : std::log(k) / std::log(n);
                // The sign of f acts on x alone, so a negative factor mirrors the spiral left to
                // right and it runs anticlockwise.
                c = {cx + rx * std::cos(theta) * f * q, cy + ry * std::sin(theta) * std::fabs(f) * q};
            }
        }
        const int number = inOrder ? k : (k == n ? 1 : k + 1);
        // The zoom goes by k, so positions left out of the arc still use up their place in the
        // sequence.
        generated.push_back({number, FrameAround(c, fw, fh, ZoomAt(zoom, k - 1))});
        angles.append(FloatToStr(k * step));
    }
    std::vector<TCurveFrame> order = generated;
    if (!inOrder && !order.empty()) {
        // The frame at 0 degrees, named 1, opens the list: it then runs
        // clockwise from the top.
        order.insert(order.begin(), order.back());
        order.pop_back();
    }
    DefineCurve(call, generated, order);
    call.SetCompanion(angles.join(QLatin1Char('|')));
    return true;
}

bool FrameBarFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    QPointF p1(host.ParseX(call.Param(0)), host.ParseY(call.Param(1)));
    QPointF p2(host.ParseX(call.Param(2)), host.ParseY(call.Param(3)));
    const double fw = host.ParseX(call.Param(4)), fh = host.ParseY(call.Param(5));
    int n = 0;
    if (!ReadNumber(call, 6, n))
        return false;
    const std::vector<double> zoom = Zoom(call, 7);
    // Taken before flag C moves the ends, so the angle given at the end is that of the points as
    // written.
    const QPointF d = p2 - p1;
    const double length = std::hypot(d.x(), d.y());
    // Coinciding points give no direction to move the ends along.
    if (call.Flags.contains(QLatin1Char('C')) && length > 0) {
        // Each end moves inwards by half the longer frame side: from x = 0 to x = 10 with frames 2
        // x 1, the centres run from 1 to 9.
        const QPointF move = d * (std::max(fw, fh) / 2 / length);
        p1 += move;
        p2 -= move;
    }
    std::vector<TCurveFrame> frames;
    for (int k = 1; k <= n; ++k) {
        // A single frame sits on the first point; the division by n - 1 would fail for it.
        const QPointF c = n == 1 ? p1 : p1 + (p2 - p1) * (double(k - 1) / (n - 1));
        frames.push_back({k, FrameAround(c, fw, fh, ZoomAt(zoom, k - 1))});
    }
    DefineCurve(call, frames, frames);
    call.SetCompanion(FloatToStr(std::atan2(d.y(), d.x()) / kRadians));
    return true;
}

bool FrameBezierFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    QStringList p = call.Params.mid(0, 10);
    for (QString& text : p)
        if (IsBraced(text))
            text = host.ExpandBraces(text);
    std::array<QPointF, 4> points;
    for (int i = 0; i < 4; ++i)
        points[size_t(i)] = QPointF(host.ParseX(p[2 * i]), host.ParseY(p[2 * i + 1]));
    const double fw = host.ParseX(p[8]), fh = host.ParseY(p[9]);
    int n = 0;
    if (!ReadNumber(call, 10, n))
        return false;
    const std::vector<double> zoom = Zoom(call, 11);
    QString schema;
    if (call.Params.size() > 12) {
        schema = call.Params[12];
        if (IsBraced(schema))
            schema = host.ExpandBraces(schema);
        schema = schema.trimmed().toUpper();
        if (schema == QLatin1String("AUTO"))
            schema = EvenSchema(n);
    }
    // A blank schema counts as none. With a schema the number matters for AUTO alone, and
    // EvenSchema takes any number.
    if (schema.isEmpty() && n < 1) {
        host.Report(QStringLiteral("FRAMEBEZIER needs 1 frame or more: ") + call.Param(10));
        return false;
    }
    // The curve is worked in twentieths of a card unit, as the lines draw it.
    for (QPointF& point : points)
        point *= 20;
    const double span = std::max(std::fabs(points[3].x() - points[0].x()), std::fabs(points[3].y() - points[0].y()));
    std::vector<TCurveFrame> frames;
    if (schema.isEmpty()) {
        const TBezierPointArray curve = ResampleBezierPoints(FlattenBezier(points, 0, span / (n * 10.0)), n);
        for (int i = 0; i < int(curve.size()); ++i)
            frames.push_back({i + 1, FrameAround(curve[size_t(i)] / 20, fw, fh, ZoomAt(zoom, i))});
        DefineCurve(call, frames, frames);
        return true;
    }
    // With 101 points the index of a point is its percentage along the curve, which is what the
    // schema's items name.
    const TBezierPointArray curve = ResampleBezierPoints(FlattenBezier(points, 0, span / 1010), 101);
    // Items are matched as text, and their order and repeats do not matter: 50-0-50 gives two
    // frames, at 0 and then at 50.
    QSet<QString> items;
    for (const QString& item : schema.split(QLatin1Char('-')))
        items.insert(item);
    QStringList angles;
    int j = 0;
    for (int position = 0; position <= 100 && position < int(curve.size()); ++position) {
        if (!items.contains(QString::number(position)))
            continue;
        frames.push_back({++j, FrameAround(curve[size_t(position)] / 20, fw, fh, ZoomAt(zoom, position))});
        // The direction at a point is that of the piece leading to it; the first point has none
        // before it and takes the piece that follows.
        const int from = position == 0 ? 0 : position - 1;
        const int to = position == 0 ? std::min(1, int(curve.size()) - 1) : position;
        angles.append(FloatToStr(Direction(curve[size_t(from)], curve[size_t(to)])));
    }
    DefineCurve(call, frames, frames);
    call.SetCompanion(angles.join(QLatin1Char('|')));
    return true;
}
