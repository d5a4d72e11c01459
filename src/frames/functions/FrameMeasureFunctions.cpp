/*
 * Derives frames from the measures of other frames: a common outline, the sides of cells, links
 * between centres, and the cells of a group that lie on a chosen colour of a picture. Frame
 * references become coordinate texts, these are read into rectangles in card units, and the
 * results are written back as texts and defined in the label's group. Texts that cannot be read as
 * rectangles are mostly skipped without a message. FRAMEIMAGE depends on services kept in one
 * store shared by the process, which must be installed before its first call.
 */
#include "frames/functions/FrameMeasureFunctions.h"

#include "frames/FrameReferences.h"
#include "toolkit/NumberRead.h"
#include "toolkit/NumberText.h"
#include "toolkit/Quoting.h"
#include "toolkit/TStringListD.h"
#include "toolkit/TextOps.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

// A frame text read as the deck reads positions and sizes; none unless it
// is a plain comma list of four items.
struct TRectF {
    double X = 0, Y = 0, W = 0, H = 0;
    // Holds for negative sizes as well: X 25 with W -10 has its centre at 20.
    QPointF Center() const { return {X + W / 2, Y + H / 2}; }
};

// Widths go through ParseX and heights through ParseY, so that a percentage refers to the matching
// side of the card. Callers skip a text that gives no rectangle.
std::optional<TRectF> ReadRect(TFrameFunctionHost& host, const QString& coords)
{
    TStringListD items;
    items.SetCommaText(coords);
    if (items.Count() != 4)
        return std::nullopt;
    return TRectF{host.ParseX(items[0]), host.ParseY(items[1]), host.ParseX(items[2]), host.ParseY(items[3])};
}

// Equal numbers give equal texts, which FRAMEPER relies on to recognise a side shared by two
// cells.
QString PlainText(double x, double y, double w, double h)
{
    return FloatToStr(x) + QLatin1Char(',') + FloatToStr(y) + QLatin1Char(',') + FloatToStr(w) + QLatin1Char(',')
           + FloatToStr(h);
}

struct TPictureServicesStore {
    // Held while Services is replaced or copied, not while a service runs.
    QMutex Lock;
    TFramePictureServices Services;
};

TPictureServicesStore& PictureServices()
{
    // Built on first use, so it exists however early the services are installed.
    static TPictureServicesStore store;
    return store;
}

} // namespace

// Replaces the whole set. A call that has already taken its copy goes on with the earlier
// services.
void InstallFramePictureServices(const TFramePictureServices& services)
{
    TPictureServicesStore& store = PictureServices();
    QMutexLocker lock(&store.Lock);
    store.Services = services;
}

// Returns positions in coords instead of sorted texts, so that the caller can look up names and
// marks kept in parallel lists. Frames go by rows from the top, or with columns set by columns
// from the left.
std::vector<qsizetype> FrameOrder(const QStringList& coords, bool columns)
{
    struct TKey {
        qint64 First = 0, Second = 0;
        qsizetype Index = 0;
    };
    std::vector<TKey> keys;
    keys.reserve(size_t(coords.size()));
    for (qsizetype i = 0; i < coords.size(); ++i) {
        const auto r = ParseFloatRect(coords[i]);
        // Centres are compared in whole thousandths, so that tiny differences do not split a row:
        // 10.0001 and 10.0004 both become 10000.
        const qint64 cx = RoundHalfEven((r[0] + r[2] / 2) * 1000);
        const qint64 cy = RoundHalfEven((r[1] + r[3] / 2) * 1000);
        keys.push_back(columns ? TKey{cx, cy, i} : TKey{cy, cx, i});
    }
    std::stable_sort(keys.begin(), keys.end(), [&](const TKey& a, const TKey& b) {
        if (a.First != b.First)
            return a.First < b.First;
        if (a.Second != b.Second)
            return a.Second < b.Second;
        // Frames with the same centre go by their text; for equal texts the stable sort keeps the
        // given order.
        return coords[a.Index] < coords[b.Index];
    });
    std::vector<qsizetype> order;
    order.reserve(keys.size());
    for (const TKey& k : keys)
        order.push_back(k.Index);
    return order;
}

// Defines the smallest rectangle around all the frames and, from two frames on, a square about the
// mean of their centres.
bool FrameMeldFunction(TFrameFunctionCall& call)
{
    std::optional<TRectF> meld;
    std::vector<QPointF> centres;
    for (const QString& param : call.Params) {
        for (const QString& text : call.EvalRef(param)) {
            const std::optional<TRectF> r = ReadRect(call.Host, text);
            if (!r)
                continue;
            if (!meld) {
                meld = r;
                continue;
            }
            // The first frame's centre is taken when the second arrives, while meld is still that
            // first frame; after the widening below it would be lost.
            if (centres.empty())
                centres.push_back(meld->Center());
            centres.push_back(r->Center());
            const double left = std::min(meld->X, r->X);
            const double top = std::min(meld->Y, r->Y);
            const double right = std::max(meld->X + meld->W, r->X + r->W);
            const double bottom = std::max(meld->Y + meld->H, r->Y + r->H);
            // For example 0,0,10,10 and 20,5,10,10 meld into 0,0,30,15.
            meld = TRectF{left, top, right - left, bottom - top};
        }
    }
    // Set before the early returns, so the parameters replace the call even when no frame was
    // found.
    call.Result = call.RunTogether();
    if (!meld)
        return true;
    const QString name = call.PlainName();
    call.Define(name, PlainText(meld->X, meld->Y, meld->W, meld->H), name);
    // One frame alone has no centres to average: no square about them.
    if (centres.empty())
        return true;
    QPointF mean(0, 0);
    for (const QPointF& c : centres)
        mean += c;
    mean /= double(centres.size());
    double sum = 0;
    for (const QPointF& c : centres)
        sum += std::hypot(c.x() - mean.x(), c.y() - mean.y());
    // Twice the mean distance of the centres from their mean, used as half the side of the square.
    // Centres at 0,0 and 10,0 have the mean 5,0 and the distance 5, so d is 10 and the square is
    // -5,-10,20,20.
    const double d = 2 * sum / double(centres.size());
    call.Define(name + QStringLiteral("_AVG"),
                EightDecimalsText(mean.x() - d) + QLatin1Char(',') + EightDecimalsText(mean.y() - d)
                    + QLatin1Char(',') + EightDecimalsText(2 * d) + QLatin1Char(',') + EightDecimalsText(2 * d),
                name);
    return true;
}

bool FramePerFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    QString sides = call.Flags;
    const bool columns = sides.contains(QLatin1Char('V'));
    const bool named = sides.contains(QLatin1Char('N'));
    const bool outline = sides.contains(QLatin1Char('E'));
    // With the letters gone the digits of the wanted sides remain; none left means all four.
    sides.remove(QLatin1Char('V')).remove(QLatin1Char('N')).remove(QLatin1Char('E'));
    if (sides.isEmpty())
        sides = QStringLiteral("1234");
    // The thickness of the side frames; m below shortens each of them at both ends.
    const double t = host.ParseX(call.Param(1));
    double m = 0;
    TryDotStrToFloat(call.Param(3).trimmed(), m);

    QStringList kept;               // the sides kept, in the order they were made
    QStringList names;              // with N: the name of each
    QHash<QString, qsizetype> seen; // without N: side text -> where it was kept
    std::vector<bool> dropped;      // with E: shared by two frames
    for (const QString& text : call.EvalRef(call.Param(0))) {
        const std::optional<TRectF> r = ReadRect(host, text);
        if (!r)
            continue;
        const QString frameName = named ? host.Frames().FindFrameByCoords(text) : QString();
        for (int side = 1; side <= 4; ++side) {
            if (!sides.contains(QChar(u'0' + side)))
                continue;
            QString coords;
            // A side is centred on the cell's edge and reaches half a thickness past its corners.
            // For the cell 0,0,100,50 with t 2 and m 0 the top is -1,-1,102,2 and the right side
            // 99,-1,2,52. The left side of a cell starting at 100 gives that same text.
            switch (side) {
            case 1: coords = PlainText(r->X - t / 2 + m, r->Y - t / 2, r->W + t - 2 * m, t); break;
            case 2: coords = PlainText(r->X + r->W - t / 2, r->Y - t / 2 + m, t, r->H + t - 2 * m); break;
            case 3: coords = PlainText(r->X - t / 2 + m, r->Y + r->H - t / 2, r->W + t - 2 * m, t); break;
            default: coords = PlainText(r->X - t / 2, r->Y - t / 2 + m, t, r->H + t - 2 * m); break;
            }
            // Named sides are kept even when two cells share them, since each has a name of its
            // own; "E" has no effect then. The three lists grow together so that one position fits
            // them all.
            if (named) {
                kept.append(coords);
                names.append(frameName + QStringLiteral("NESW")[side - 1]);
                dropped.push_back(false);
                continue;
            }
            const auto at = seen.constFind(coords);
            if (at == seen.cend()) {
                seen.insert(coords, kept.size());
                kept.append(coords);
                dropped.push_back(false);
            } else if (outline) {
                // The position must be read before the entry is removed, as removal ends the use
                // of the iterator. Both cells lose the shared side: the first copy is marked and
                // the second never added.
                dropped[size_t(*at)] = true;
                seen.remove(coords);
            }
        }
    }
    const QString name = call.PlainName();
    // The order covers dropped sides as well, because its positions refer to the full list; they
    // are passed over here.
    for (const qsizetype i : FrameOrder(kept, columns))
        if (!dropped[size_t(i)])
            call.Define(named ? names[i] : name, kept[i], name);
    call.Result = call.RunTogether();
    return true;
}

bool FrameNetFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    const QStringList first = call.EvalRef(call.Param(0));
    const QStringList second = call.EvalRef(call.Param(1));
    // Counted in pairs before any work, as each frame of the first group meets each of the second.
    if (qint64(first.size()) * second.size() > kMaxFrameNetPairs) {
        host.Report(QStringLiteral("FRAMENET of more than ") + QString::number(kMaxFrameNetPairs)
                    + QStringLiteral(" pairs of frames: ") + call.RunTogether());
        return false;
    }
    const QString minText = call.Param(2).trimmed();
    const QString maxText = call.Param(3).trimmed();
    // An empty limit means none, which differs from a limit of 0. Both limits are inclusive and
    // are read on the X scale.
    const std::optional<double> minDistance = minText.isEmpty() ? std::nullopt : std::optional(host.ParseX(minText));
    const std::optional<double> maxDistance = maxText.isEmpty() ? std::nullopt : std::optional(host.ParseX(maxText));
    const QString& flags = call.Flags;
    // When several letters are given, "I" goes before "E" and both before "T"; "L" switches "T"
    // off.
    const bool starts = flags.contains(QLatin1Char('I'));
    const bool ends = !starts && flags.contains(QLatin1Char('E'));
    const bool textFrames = !flags.contains(QLatin1Char('L')) && flags.contains(QLatin1Char('T'));
    QString quadrants;
    for (const QChar c : flags)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('4'))
            quadrants += c;
    if (quadrants.isEmpty())
        quadrants = QStringLiteral("1234");

    // Read once here because the inner loop needs them again for each frame of the first group.
    // The positions match those of second, with an empty entry for an unreadable text.
    std::vector<std::optional<TRectF>> secondRects;
    for (const QString& b : second)
        secondRects.push_back(ReadRect(host, b));
    const QString name = call.PlainName();
    for (const QString& a : first) {
        const std::optional<TRectF> ra = ReadRect(host, a);
        if (!ra)
            continue;
        const QPointF ca = ra->Center();
        for (qsizetype j = 0; j < second.size(); ++j) {
            const QString& b = second[j];
            // Equal texts are passed over, so a frame found in both groups is not linked to
            // itself.
            if (a == b || !secondRects[size_t(j)])
                continue;
            const QPointF cb = secondRects[size_t(j)]->Center();
            const double d = std::hypot(cb.x() - ca.x(), cb.y() - ca.y());
            if ((minDistance && d < *minDistance) || (maxDistance && d > *maxDistance))
                continue;
            const bool right = cb.x() >= ca.x();
            const bool above = cb.y() < ca.y();
            // Y grows downwards, so the quadrants run clockwise from the upper right. Exactly
            // right or straight below counts as 2, straight above as 1 and exactly left as 3.
            const QChar quadrant = right ? (above ? u'1' : u'2') : (above ? u'4' : u'3');
            if (!quadrants.contains(quadrant))
                continue;
            // With "I" or "E" the same frame is defined again for each pair that fits. Otherwise,
            // for centres 10,10 and 4,30, "T" gives the box 4,10,6,20 and the default gives
            // 10,10,-6,20, whose negative width keeps the direction of the line.
            QString coords;
            if (starts)
                coords = a;
            else if (ends)
                coords = b;
            else if (textFrames)
                coords = PlainText(std::min(ca.x(), cb.x()), std::min(ca.y(), cb.y()), std::fabs(cb.x() - ca.x()),
                                   std::fabs(cb.y() - ca.y()));
            else
                coords = PlainText(ca.x(), ca.y(), cb.x() - ca.x(), cb.y() - ca.y());
            call.Define(name, coords, name);
        }
    }
    call.Result = call.RunTogether();
    return true;
}

bool FrameTrailFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    const QStringList frames = call.EvalRef(call.Param(0));
    const bool numbered = call.Flags.contains(QLatin1Char('N'));
    const bool closed = call.Flags.contains(QLatin1Char('C'));
    const bool absolute = call.Flags.contains(QLatin1Char('A'));
    const QString name = call.PlainName();
    int j = 0;
    // The number advances when a link is really defined, so a skipped pair leaves no gap in the
    // names.
    const auto link = [&](const QString& from, const QString& to) {
        const std::optional<TRectF> a = ReadRect(host, from);
        const std::optional<TRectF> b = ReadRect(host, to);
        if (!a || !b)
            return;
        const QPointF ca = a->Center(), cb = b->Center();
        const QString coords = absolute ? PlainText(std::min(ca.x(), cb.x()), std::min(ca.y(), cb.y()),
                                                    std::fabs(cb.x() - ca.x()), std::fabs(cb.y() - ca.y()))
                                        : PlainText(ca.x(), ca.y(), cb.x() - ca.x(), cb.y() - ca.y());
        call.Define(numbered ? name + QString::number(++j) : name, coords, name);
    };
    for (qsizetype i = 0; i + 1 < frames.size(); ++i)
        link(frames[i], frames[i + 1]);
    // Two frames get a second link back to the first, and a single frame gets a link of size zero
    // to itself.
    if (closed && !frames.isEmpty())
        link(frames.last(), frames.first());
    call.Result = call.RunTogether();
    return true;
}

bool FrameImageFunction(TFrameFunctionCall& call)
{
    TFrameFunctionHost& host = call.Host;
    TFramePictureServices services;
    {
        // The services are copied under the lock and called after it is released, so a slow
        // picture load does not hold up others.
        TPictureServicesStore& store = PictureServices();
        QMutexLocker lock(&store.Lock);
        services = store.Services;
    }
    const QStringList frames = call.EvalRef(call.Param(0));
    const QString fileName = Unquote(call.Param(1).trimmed());
    const QString file = services.Find ? services.Find(fileName, host.Folder(), host.ZipFolder()) : QString();
    QImage picture;
    // A service that is not installed leads to the same message as a file that is not found or
    // cannot be loaded; the order of the tests keeps an empty service from being called.
    if (file.isEmpty() || !services.Load || !services.Load(file, picture) || !services.Share) {
        host.Report(QStringLiteral("Missing image file <") + fileName + QLatin1Char('>'));
        return false;
    }
    const TColor colour = host.ParseColor(call.Param(2).trimmed());
    int level = 0, percentage = 50;
    // An unreadable number falls back to the same default as a missing one: level 0 and 50
    // percent.
    if (call.Params.size() > 3 && !TryStrToInt(call.Param(3).trimmed(), level))
        level = 0;
    if (call.Params.size() > 4 && !TryStrToInt(call.Param(4).trimmed(), percentage))
        percentage = 50;

    std::vector<std::pair<QString, TRectF>> rects;
    // The far right and bottom edges of the group, measured from 0. The picture is stretched from
    // 0 to these, so space before the first frame covers part of it too.
    double ex = 0, ey = 0;
    for (const QString& text : frames) {
        const auto r = ParseFloatRect(text);
        ex = std::max(ex, r[0] + r[2]);
        ey = std::max(ey, r[1] + r[3]);
        rects.push_back({text, TRectF{r[0], r[1], r[2], r[3]}});
    }
    const QString name = call.PlainName();
    call.Result = call.RunTogether();
    // A group without extent has no place on the picture.
    if (ex <= 0 || ey <= 0)
        return true;
    const double pw = picture.width(), ph = picture.height();
    for (const auto& [text, r] : rects) {
        // Edges are rounded, not widths, so that neighbouring frames meet without a gap. With a
        // picture 200 pixels wide and ex 100, a frame at X 10 with W 20 covers pixels 20 to 60.
        const TRect pixels{int(RoundHalfEven(pw * r.X / ex)), int(RoundHalfEven(ph * r.Y / ey)),
                           int(RoundHalfEven(pw * (r.X + r.W) / ex)), int(RoundHalfEven(ph * (r.Y + r.H) / ey))};
        // A share equal to the percentage is enough: 50 asks for at least 0.5. The frame keeps its
        // original text.
        if (services.Share(picture, pixels, colour, level) >= percentage / 100.0)
            call.Define(name, text, name);
    }
    return true;
}
