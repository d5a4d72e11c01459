/*
 * Fills an area of an image with linear or shaped gradients, noise or random colours. TFillTarget
 * holds the image, the area with its clipped part, and the key colour that can confine a fill to
 * pixels of that colour. TGradientData splits a colour list into segments and turns a value into a
 * colour. The gradient fills use quicker painters for smooth gradients where they can, and
 * otherwise compute a colour pixel by pixel. The noise and random fills record the key pixels
 * first, then paint, then smooth, an order they rely on because painting overwrites the key
 * colour.
 */
#include "shapes/FillPainters.h"

#include "images/AlphaGradients.h"
#include "images/ArgbPixels.h"
#include "images/BitmapHelpers.h"
#include "images/ImageGeometry.h"
#include "shapes/GradientRows.h"
#include "shapes/ShapeGeometry.h"
#include "toolkit/ColorTimeGeometry.h"
#include "toolkit/CpuClones.h"
#include "toolkit/NumberText.h"
#include "toolkit/TRandom.h"
#include "toolkit/Formatting.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

TColor PixelColour(quint32 pixel)
{
    return MakeColor(PixelRed(pixel), PixelGreen(pixel), PixelBlue(pixel));
}

} // namespace

// ---- The target ----

// Every pixel is written, through a mask rather than a branch, so that the
// loop runs several pixels at once.
QUILLOR_AVX2_CLONES
void TFillTarget::CopyOverKey(quint32* __restrict row, const quint32* __restrict pixels, size_t count, quint32 key)
{
    for (size_t i = 0; i < count; ++i) {
        const quint32 old = row[i];
        // The comparison gives 1 or 0, and 0 minus it gives all bits set or none. A pixel of the
        // key colour is thus replaced whole, and another is written back unchanged. The two rows
        // must not overlap.
        const quint32 mask = 0u - quint32(old == key);
        row[i] = (pixels[i] & mask) | (old & ~mask);
    }
}

// Keeps the area as given and beside it the part inside the image: columns -5 to 30 on an image 20
// wide are clipped to 0 to 20. A null image or one in another format gets a right and bottom of 0,
// so the clip is empty and the fills return at once.
TFillTarget::TFillTarget(QImage& image, const TRect& area, TColor key, bool keyOnly)
    : m_image(image), m_area(area), m_key(key), m_keyPixel(OpaquePixel(key)), m_keyOnly(keyOnly)
{
    const bool usable = !image.isNull() && IsPixelFormat(image.format());
    m_clip = {std::max(area.Left, 0), std::max(area.Top, 0), usable ? std::min(area.Right, image.width()) : 0,
              usable ? std::min(area.Bottom, image.height()) : 0};
}

// Reaches one column and one row past the area where the image has them: a right edge of 10
// becomes 11, but 20 stays 20 on an image 20 wide.
TRect TFillTarget::SmoothedArea() const
{
    return {m_clip.Left, m_clip.Top, std::min(m_area.Right + 1, m_image.width()),
            std::min(m_area.Bottom + 1, m_image.height())};
}

// Has to run before the painting, while the key pixels can still be told apart. Smooth reads the
// mask afterwards.
void TFillTarget::KeepKeyMask()
{
    if (Empty() || !m_keyOnly)
        return;
    // The pixels of the smoothed rectangle that have the key colour; every
    // other pixel of the reference differs from it.
    const TRect area = SmoothedArea();
    m_reference = QImage(m_image.size(), QImage::Format_RGB32);
    // Flipping all colour bits of the key gives a filler that can never equal it, whatever the key
    // is.
    m_reference.fill(m_keyPixel ^ 0x00FFFFFFu);
    for (int y = area.Top; y < area.Bottom; ++y) {
        const auto* row = reinterpret_cast<const quint32*>(std::as_const(m_image).constScanLine(y));
        auto* out = reinterpret_cast<quint32*>(m_reference.scanLine(y));
        for (int x = area.Left; x < area.Right; ++x) {
            if (row[x] == m_keyPixel)
                out[x] = m_keyPixel;
        }
    }
}

// Reads the image as it stands now, including pixels painted a moment ago. The coordinates index
// the row directly, so they must lie inside the image.
TColor TFillTarget::Pixel(int x, int y) const
{
    const TSurfaceFormat format(m_image.format());
    return PixelColour(format.Colour(reinterpret_cast<const quint32*>(std::as_const(m_image).constScanLine(y))[x]));
}

// Repeats the smoothing at most kMaxSmoothing times over the unclipped area. A fill limited to the
// key colour is smoothed only if KeepKeyMask was called; the mask stays the same for all passes,
// although the pixels change under it.
void TFillTarget::Smooth(int count)
{
    count = std::min(count, kMaxSmoothing);
    if (count <= 0 || Empty())
        return;
    const TRect& a = m_area;
    for (int i = 0; i < count; ++i) {
        if (!m_keyOnly)
            SmoothArea(m_image, a.Left, a.Top, a.Right, a.Bottom);
        else if (!m_reference.isNull())
            SmoothAreaKeyed(m_image, m_reference, a.Left, a.Top, a.Right, a.Bottom, m_key);
    }
}

// ---- Gradient data ----

TGradientData::TGradientData(const std::vector<TColor>& colours, const QString& map) : Map(map)
{
    SetColours(colours);
}

void TGradientData::Parse(const QString& colours, const QString& map)
{
    std::vector<TColor> list;
    qsizetype start = 0;
    // Starts at 1 so that the leading hash opens the first piece instead of closing an empty one.
    // "#FF0000#0000FF" is cut at 7 and at the end, 14. The end is tested first, so no character
    // past it is read. An empty text leaves the list empty, and SetColours makes it black.
    for (qsizetype i = 1; i <= colours.size(); ++i) {
        if (i == colours.size() || colours[i] == QLatin1Char('#')) {
            list.push_back(HexToColor(colours.mid(start, i - start)));
            start = i;
        }
    }
    SetColours(list);
    Map = map;
}

// Sets the nine channel arrays to the same length and to zero, so that one segment index fits them
// all.
void TGradientData::SetSegmentCount(int count)
{
    SegmentCount = std::max(count, 0);
    for (std::vector<int>* v : {&StartR, &StartG, &StartB, &EndR, &EndG, &EndB, &DeltaR, &DeltaG, &DeltaB})
        v->assign(size_t(SegmentCount), 0);
}

void TGradientData::SetColours(const std::vector<TColor>& colours)
{
    // There is at least one segment afterwards: no colours count as black, and a single colour is
    // doubled into a segment that does not change. Otherwise n colours give n - 1 segments, the
    // end of one being the start of the next.
    std::vector<TColor> list = colours.empty() ? std::vector<TColor>{0} : colours;
    if (list.size() == 1)
        list.push_back(list.front());
    SetSegmentCount(int(list.size()) - 1);
    for (int j = 0; j < SegmentCount; ++j) {
        const TColor a = list[size_t(j)];
        const TColor b = list[size_t(j + 1)];
        const size_t i = size_t(j);
        StartR[i] = ColorRed(a);
        StartG[i] = ColorGreen(a);
        StartB[i] = ColorBlue(a);
        EndR[i] = ColorRed(b);
        EndG[i] = ColorGreen(b);
        EndB[i] = ColorBlue(b);
        DeltaR[i] = EndR[i] - StartR[i];
        DeltaG[i] = EndG[i] - StartG[i];
        DeltaB[i] = EndB[i] - StartB[i];
    }
}

int TGradientData::Level(int j) const { return PatternLevel(Map, j); }

double TGradientData::At(const std::vector<int>& start, const std::vector<int>& end, const std::vector<int>& delta,
                         int j, double r, double v) const
{
    // One channel of segment j. At level -1 it runs evenly: from 100 to 150, v = 128 gives 125.
    // Other levels choose the start or the end and mix nothing. Level 0 switches at v = 128. At
    // level 100 the random r moves the threshold between 0 and 256, so at v = 64 the start wins
    // for r above 0.25, about three times in four.
    const size_t i = size_t(j);
    const int d = Level(j);
    if (d == -1)
        return start[i] + double(delta[i]) * v / 256;
    return (r * d - d / 2.0) * 2.56 + 128 > v ? start[i] : end[i];
}

void TGradientData::Place(double v, int& segment, double& position) const
{
    double scaled = LimitGradientValue(v) * SegmentCount;
    int j = 0;
    // Whole steps of 256 at once: the same as taking 256 away while above
    // 256 (every such difference is exact).
    if (scaled > 256) {
        // With three segments a value of 200 scales to 600: the ceiling of 2.34 less one gives
        // segment 2 and leaves 88. Exactly 256 stays at the end of segment 0 and does not open the
        // next.
        j = int(std::ceil(scaled / 256)) - 1;
        scaled -= 256.0 * j;
    }
    segment = std::min(j, std::max(SegmentCount - 1, 0));
    position = scaled;
}

TColor TGradientData::ColourAt(double v, TRandom& random) const
{
    if (SegmentCount == 0)
        return 0;
    int j = 0;
    double position = 0;
    Place(v, j, position);
    // One random number serves all three channels, so a patterned pixel gets the whole start
    // colour or the whole end colour and no mixture of channels. Smooth segments draw no number.
    const double r = Level(j) == -1 ? 0 : random.Real();
    return MakeColor(RoundHalfEvenInt(RedAt(j, r, position)), RoundHalfEvenInt(GreenAt(j, r, position)),
                     RoundHalfEvenInt(BlueAt(j, r, position)));
}

// ---- Linear gradients ----

namespace {

// The three channels of an axis at a pixel, as reals.
struct TChannels {
    double C[3];
};

// Works as ColourAt does but leaves the channels unrounded, so that mixing several axes rounds
// only once, at the end.
TChannels AxisChannels(const TGradientData& gradient, double v, TRandom& random)
{
    int j = 0;
    double position = 0;
    gradient.Place(v, j, position);
    const double r = gradient.Level(j) == -1 ? 0 : random.Real();
    return {{gradient.RedAt(j, r, position), gradient.GreenAt(j, r, position), gradient.BlueAt(j, r, position)}};
}

void PaintOneAxis(TFillTarget& target, QPoint p0, QPoint p1, const TGradientData& gradient, TRandom& random)
{
    // Two equal points give the axis no direction, so nothing is painted.
    if (p0 == p1)
        return;
    const TAxisLine axis{QPointF(p0), QPointF(p1)};
    const TStopTable stops(gradient);
    if (stops.Smooth()) {
        // The projection painter may decline by returning false; the row painter then does the
        // work. Neither is given the random generator, which is why patterned gradients take the
        // way below.
        if (!PaintAxisByProjection(target, stops, axis))
            PaintRowsOfValues(target, stops, axis);
        return;
    }
    target.Paint([&](int x, int y) { return stops.At(axis.Value(x, y), random); });
}

} // namespace

void FillGradientLinear(TFillTarget& target, const std::vector<QPoint>& points, const std::vector<QPoint>& origins,
                        const std::vector<TGradientData>& gradients, const std::vector<double>& angles, int type,
                        TRandom& random)
{
    if (target.Empty() || gradients.empty() || points.size() < 2)
        return;
    // Fewer than two angles mean a plain gradient from the first point to the second; type and
    // origins play no part then.
    if (angles.size() < 2) {
        PaintOneAxis(target, points[0], points[1], gradients.front(), random);
        return;
    }
    if (type < kAxisNearest || type > kAxisWeighted)
        return;
    // Axis i runs from its end through the centre to the mirrored point.
    const size_t n = std::min({angles.size(), gradients.size(), points.size() - 1});
    const QPoint centre = points[0];
    std::vector<TAxisLine> axes;
    for (size_t i = 0; i < n; ++i) {
        const QPoint end = points[i + 1];
        // The centre becomes the middle of the axis: an end at x = 10 and a centre at x = 30 put
        // the other end at 50.
        axes.emplace_back(QPointF(end), QPointF(end + 2 * (centre - end)));
    }
    // One buffer is reused for all pixels instead of being allocated for each.
    std::vector<TChannels> channels(n);
    target.Paint([&](int x, int y) {
        // Every axis is evaluated whatever the type, so the type does not change how many random
        // numbers a pixel takes.
        for (size_t i = 0; i < n; ++i)
            channels[i] = AxisChannels(gradients[i], axes[i].Value(x, y), random);
        double c[3] = {0, 0, 0};
        // Squaring favours the brighter values: 0 and 200 give about 141 where a plain mean gives
        // 100.
        const auto rootMeanSquare = [&]() {
            for (int k = 0; k < 3; ++k) {
                double sum = 0;
                for (size_t i = 0; i < n; ++i)
                    sum += channels[i].C[k] * channels[i].C[k];
                c[k] = std::sqrt(sum / double(n));
            }
        };
        if (type == kAxisMeanOfAll) {
            rootMeanSquare();
        } else if (type == kAxisWeighted) {
            double total = 0;
            double sum[3] = {0, 0, 0};
            for (size_t i = 0; i < n; ++i) {
                const QPoint origin = i < origins.size() ? origins[i] : QPoint();
                // The distance itself is the weight, so a farther origin counts for more.
                // Distances 30 and 10 with channels 100 and 200 give (3000 + 2000) / 40 = 125. An
                // axis without an origin of its own uses the point (0, 0).
                const double d = PointDistance(QPoint(x, y), origin, 0);
                total += d;
                for (int k = 0; k < 3; ++k)
                    sum[k] += channels[i].C[k] * d;
            }
            // The pixel lies on all origins at once; there are no weights to divide by, so the
            // axes count equally.
            if (total == 0) {
                rootMeanSquare();
            } else {
                for (int k = 0; k < 3; ++k)
                    c[k] = sum[k] / total;
            }
        } else {
            // The two axes nearest to the pixel's direction; a tie keeps
            // the earlier axis.
            const double a = PointAngle(centre.x(), centre.y(), x, y);
            size_t nearest = 0;
            size_t second = 1;
            double first = AngleDiff(a, angles[0]);
            double next = AngleDiff(a, angles[1]);
            if (next < first) {
                std::swap(nearest, second);
                std::swap(first, next);
            }
            for (size_t i = 2; i < n; ++i) {
                const double d = AngleDiff(a, angles[i]);
                if (d < first) {
                    // The former nearest axis moves down to second before it is replaced;
                    // otherwise it would be lost.
                    second = nearest;
                    next = first;
                    nearest = i;
                    first = d;
                } else if (d < next) {
                    second = i;
                    next = d;
                }
            }
            for (int k = 0; k < 3; ++k) {
                const double c1 = channels[nearest].C[k];
                const double c2 = channels[second].C[k];
                // The remaining type mixes the two nearest axes by their root mean square.
                c[k] = type == kAxisNearest ? c1 : type == kAxisSecond ? c2 : std::sqrt((c1 * c1 + c2 * c2) / 2);
            }
        }
        return MakeColor(RoundHalfEvenInt(c[0]), RoundHalfEvenInt(c[1]), RoundHalfEvenInt(c[2]));
    });
}

// ---- Shaped gradients ----

void FillGradientShaped(TFillTarget& target, const TGradientData& gradient, const TShapedFill& shape,
                        TRandom& random)
{
    if (target.Empty())
        return;
    const TRect& area = target.Area();
    TShapedValue value;
    // A kind out of range is drawn as the closest valid one.
    value.Kind = std::clamp(shape.Kind, 0, 5);
    value.Points = std::max(shape.Points, 1);
    // Integer halves towards zero, as the rectangle's centre is taken.
    value.CentreX = int((qint64(area.Left) + area.Right) / 2);
    value.CentreY = int((qint64(area.Top) + area.Bottom) / 2);
    // Measured from the middle of the area to its corner, before a given centre is put in below,
    // so moving the centre does not change the scale. An area of 60 by 80 has a reach of 50 and a
    // scale of 5.1: with a compression of 1 the corner gets the value 255.
    const double reach = std::hypot(double(value.CentreX) - area.Left, double(value.CentreY) - area.Top);
    value.Scale = 255 / reach * shape.Compression;
    if (shape.UseCentre) {
        value.CentreX = shape.Centre.x();
        value.CentreY = shape.Centre.y();
    }
    value.SetAspect(area.Width(), area.Height());
    value.Rotation = shape.Rotation;
    value.Factor = shape.Factor;
    value.Twist = shape.Twist;
    value.Scatter = shape.Scatter;
    const TStopTable stops(gradient);
    // Kind 0 with smooth stops depends on the distance from the centre alone and has quicker
    // painters. As for a single axis, the first may decline and leave the work to the rows.
    if (value.Kind == 0 && stops.Smooth()) {
        const TRadialValue radial{double(value.CentreX), double(value.CentreY), value.Scale};
        if (!PaintRadialByDistance(target, stops, radial))
            PaintRowsOfValues(target, stops, radial);
        return;
    }
    // The generator is used twice here, for the shape's value and for the stops.
    target.Paint([&](int x, int y) { return stops.At(value.At(x, y, random), random); });
}

// ---- Noise ----

double ShapeNoiseValue(double r, double compression)
{
    const double c = compression;
    // These exponents would change nothing, flatten the noise or give no usable number, so the
    // value passes through.
    if (c == 0 || c == 1 || !std::isfinite(c))
        return r;
    // A compression of 2 pushes values outwards: 0.25 becomes 0.0625 and 0.75 becomes 0.9375.
    if (c > 0)
        return r < 0.5 ? std::pow(r, c) : 1 - std::pow(1 - r, c);
    const double e = -c;
    // A negative compression uses roots and draws values towards the middle: with -2, 0.125
    // becomes 0.25. The halves mirror each other and meet at 0.5.
    return r < 0.5 ? 0.5 * std::pow(2 * r, 1 / e) : 1 - 0.5 * std::pow(2 * (1 - r), 1 / e);
}

TNoiseField MakeNoise(int width, int height, double compression, TRandom& random)
{
    TNoiseField field;
    field.Width = std::max(width, 0);
    field.Height = std::max(height, 0);
    // Multiplied as size_t, since the product of two large sides may not fit an int. A negative
    // side was turned into 0 and gives an empty field.
    field.Values.resize(size_t(field.Width) * size_t(field.Height));
    for (double& value : field.Values)
        value = ShapeNoiseValue(random.Real(), compression);
    return field;
}

namespace {

// Octave d's value of cell (i, j): the samples every d cells blended
// bilinearly, wrapping at the edges.
double SmoothNoiseAt(const TNoiseField& field, int d, int i, int j)
{
    // For i = 7 and d = 4 the samples are 4 and 8, with fx = 0.75. In a field 8 wide the second
    // wraps to 0, so the right edge runs into the left one.
    const int i0 = d * (i / d);
    const int i1 = int((qint64(i0) + d) % field.Width);
    const double fx = double(i % d) / d;
    const int j0 = d * (j / d);
    const int j1 = int((qint64(j0) + d) % field.Height);
    const double fy = double(j % d) / d;
    const double top = (1 - fx) * field.At(i0, j0) + fx * field.At(i1, j0);
    const double bottom = (1 - fx) * field.At(i0, j1) + fx * field.At(i1, j1);
    return (1 - fy) * top + fy * bottom;
}

// The spacing doubles with the octave: 1, 2, 4, 8.
int OctaveStep(int octave) { return RoundHalfEvenInt(std::ldexp(1.0, octave)); }

} // namespace

TNoiseField SmoothNoise(const TNoiseField& field, int octave)
{
    // Reads from the given field and writes to the copy, so smoothed cells do not feed into their
    // neighbours.
    TNoiseField out = field;
    const int d = OctaveStep(octave);
    for (int i = 0; i < field.Width; ++i)
        for (int j = 0; j < field.Height; ++j)
            out.Values[size_t(i) * size_t(field.Height) + size_t(j)] = SmoothNoiseAt(field, d, i, j);
    return out;
}

TNoiseField PerlinNoise(const TNoiseField& field, int octaves)
{
    octaves = std::clamp(octaves, 1, kMaxNoiseOctaves);
    TNoiseField sum;
    sum.Width = field.Width;
    sum.Height = field.Height;
    sum.Values.assign(field.Values.size(), 0.0);
    // Each octave is added as it is computed: no field of its own.
    double weights = 0;
    double weight = 0.5;
    // Starts with the widest spacing, which weighs most: three octaves use steps 4, 2, 1 with
    // weights 0.5, 0.25, 0.125.
    for (int k = octaves - 1; k >= 0; --k, weight /= 2) {
        const int d = OctaveStep(k);
        for (int i = 0; i < field.Width; ++i)
            for (int j = 0; j < field.Height; ++j)
                sum.Values[size_t(i) * size_t(field.Height) + size_t(j)] += SmoothNoiseAt(field, d, i, j) * weight;
        weights += weight;
    }
    // The weights add up to less than 1 (0.875 for three octaves); dividing by their sum brings
    // the result back to the range of the input.
    for (double& v : sum.Values)
        v /= weights;
    return sum;
}

void FillNoise(TFillTarget& target, const std::vector<TColor>& colours, int octaves, int smoothPasses,
               double compression, TRandom& random)
{
    if (target.Empty() || colours.empty())
        return;
    target.KeepKeyMask();
    // The field covers the rectangle; one larger than the image (a shape
    // reaching far beyond the card) covers only the part inside it.
    const TRect& area = target.Area();
    const TRect& clip = target.Clip();
    const qint64 cells = qint64(area.Width()) * area.Height();
    const bool whole = cells <= qint64(target.Image().width()) * target.Image().height();
    const TRect field = whole ? area : clip;
    // The random numbers are all drawn here, before painting, so the colour of a pixel depends
    // only on its place in the field.
    const TNoiseField noise = PerlinNoise(MakeNoise(field.Width(), field.Height(), compression, random), octaves);
    // Black and white in either order are painted as plain grey levels, with 0 black.
    const bool grey = colours.size() == 2
        && ((colours[0] == 0xFFFFFF && colours[1] == 0) || (colours[0] == 0 && colours[1] == 0xFFFFFF));
    const TGradientData gradient(colours, QString());
    const int segments = gradient.SegmentCount;
    target.Paint([&](int x, int y) {
        const double p = noise.At(x - field.Left, y - field.Top);
        if (grey) {
            // A noise value of 1 would give 256, one more than a channel holds.
            const int g = std::min(RoundHalfEvenInt(p * 256), 255);
            return MakeColor(g, g, g);
        }
        // With three segments p = 0.5 gives l = 1.5: segment 1, halfway along it.
        const double l = segments * p;
        // A value of exactly 1 (possible after the compression) belongs to
        // the last segment's end.
        const int j = std::clamp(int(l), 0, segments - 1);
        const double f = l - j;
        const size_t s = size_t(j);
        return MakeColor(RoundHalfEvenInt(gradient.DeltaR[s] * f + gradient.StartR[s]),
                         RoundHalfEvenInt(gradient.DeltaG[s] * f + gradient.StartG[s]),
                         RoundHalfEvenInt(gradient.DeltaB[s] * f + gradient.StartB[s]));
    });
    target.Smooth(smoothPasses);
}

// ---- Random colours ----

void FillRandomColors(TFillTarget& target, const std::vector<TColor>& colours, bool paintedOnly, int spread,
                      int smoothPasses, int runLength, TRandom& random)
{
    if (target.Empty() || colours.empty())
        return;
    target.KeepKeyMask();
    runLength = std::clamp(runLength, 0, kMaxRunLength);
    // The last index of the list and also the number of neighbouring pairs; 0 for a single colour,
    // which therefore cannot be spread.
    const int n = int(colours.size()) - 1;
    // Collects the colours this fill has produced, starting with the list; spreadColour adds the
    // ones it makes.
    std::unordered_set<TColor> known(colours.begin(), colours.end());
    // A colour on the way from a random colour of the list to the next: the
    // channel of the largest change (red before green on a tie, blue before
    // either) moves a random part of it, the others in proportion.
    const auto spreadColour = [&]() {
        const int j = random.Below(n);
        const TColor a = colours[size_t(j)];
        const TColor b = colours[size_t(j + 1)];
        const int start[3] = {ColorRed(a), ColorGreen(a), ColorBlue(a)};
        const int delta[3] = {ColorRed(b) - start[0], ColorGreen(b) - start[1], ColorBlue(b) - start[2]};
        int dominant = std::abs(delta[0]) >= std::abs(delta[1]) ? 0 : 1;
        if (std::abs(delta[2]) >= std::abs(delta[dominant]))
            dominant = 2;
        const int span = std::abs(delta[dominant]);
        int s = random.Below(span);
        // Spread is a percentage: 100 drawn from a span of 200 with a spread of 50 becomes a step
        // of 50. A channel that changes by 80 then moves by 80 * 50 / 200 = 20.
        s = RoundHalfEvenInt(double(spread) * s / 100);
        int channel[3];
        for (int k = 0; k < 3; ++k) {
            // Two equal neighbours have a span of 0, which must not be divided by.
            const int step = k == dominant ? s : (span == 0 ? 0 : RoundHalfEvenInt(double(std::abs(delta[k])) * s / span));
            // A spread above 100 can carry a channel past the second colour, so it is held to the
            // valid range.
            channel[k] = std::clamp(start[k] + (delta[k] < 0 ? -step : step), 0, 255);
        }
        const TColor made = MakeColor(channel[0], channel[1], channel[2]);
        known.insert(made);
        return made;
    };
    target.Paint([&](int x, int y) {
        TColor colour = spread != 0 && n > 0 ? spreadColour() : colours[size_t(random.Below(n + 1))];
        // The larger runLength is, the rarer a fresh colour: with 3, one pixel in about 15 keeps
        // its own and the others may copy the left neighbour. The test on x guards the edge of the
        // image, not of the area, so the neighbour may lie outside the area.
        if (runLength != 0 && x != 0 && random.Below(5 * runLength) != 0) {
            const TColor left = target.Pixel(x - 1, y);
            // With paintedOnly the neighbour is judged by its colour alone: a pixel from outside
            // the fill still counts if its colour is among the known ones.
            if (!paintedOnly || known.count(left) > 0)
                colour = left;
        }
        return colour;
    });
    target.Smooth(smoothPasses);
}
