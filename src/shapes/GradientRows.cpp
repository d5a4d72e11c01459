/*
 * Paints gradients a row at a time or through a table of colours already computed. TStopTable
 * turns values into colours, while TAxisLine and TRadialValue supply the values for a row of
 * pixels. The two painters at the end replace the value by a whole-number key per pixel and return
 * false before touching the target when that does not pay or is not exact, which leaves the caller
 * free to paint another way. The SSE2 loops take pixels in pairs and the scalar loops finish the
 * rest, so a change to one formula has to be made in both.
 */
#include "shapes/GradientRows.h"

#include "toolkit/TRandom.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// ---- Stops ----

TStopTable::TStopTable(const TGradientData& gradient) : m_gradient(gradient)
{
    m_count = gradient.SegmentCount;
    m_segments.reserve(size_t(m_count));
    for (int j = 0; j < m_count; ++j) {
        TSegment s;
        s.Start[0] = gradient.StartR[size_t(j)];
        s.Start[1] = gradient.StartG[size_t(j)];
        s.Start[2] = gradient.StartB[size_t(j)];
        s.Span[0] = gradient.DeltaR[size_t(j)];
        s.Span[1] = gradient.DeltaG[size_t(j)];
        s.Span[2] = gradient.DeltaB[size_t(j)];
        // A single segment with a level of 0 or more makes the whole table not smooth, and At then
        // goes through the gradient itself.
        m_smooth = m_smooth && gradient.Level(j) < 0;
        m_segments.push_back(s);
    }
}

TColor TStopTable::SmoothAt(double v) const
{
    if (m_count == 0)
        return 0;
    // With two segments, v = 192 scales to 384: segment 1 with remainder 128, halfway between that
    // segment's colours.
    const double scaled = LimitGradientValue(v) * m_count;
    const int j = std::min(int(scaled / 256), m_count - 1);
    return Mix(m_segments[size_t(j)], scaled - 256.0 * j);
}

void TStopTable::Pixels(const double* values, int count, quint32* pixels) const
{
    // The index is shared with the scalar loop at the end: of 5 values, 4 go in pairs and the last
    // one alone. Without segments, all of them go there.
    int i = 0;
#if defined(__SSE2__)
    // Two values at a time. Clamping by max and then min sends NaN to 0 as
    // the scalar form does, and differs from it only in the sign of a zero,
    // which gives the same colour; the channels round to the nearest,
    // halves to even, as RoundChannel does.
    if (m_count > 0) {
        const __m128d zero = _mm_setzero_pd();
        const __m128d top = _mm_set1_pd(255.0);
        const __m128d n = _mm_set1_pd(double(m_count));
        const __m128d step = _mm_set1_pd(256.0);
        const __m128d inverseStep = _mm_set1_pd(1.0 / 256);
        const __m128i last = _mm_set1_epi32(m_count - 1);
        const __m128i byte = _mm_set1_epi32(0xFF);
        const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
        const TSegment& first = m_segments.front();
        for (; i + 2 <= count; i += 2) {
            __m128d v = _mm_loadu_pd(values + i);
            v = _mm_min_pd(_mm_max_pd(v, zero), top); // max gives its second operand for NaN
            const __m128d scaled = _mm_mul_pd(v, n);
            // Truncates as the scalar int() does; multiplying by 1/256 is exact, being a power of
            // two.
            __m128i j = _mm_cvttpd_epi32(_mm_mul_pd(scaled, inverseStep));
            const __m128i over = _mm_cmpgt_epi32(j, last);
            // SSE2 has no minimum for signed 32-bit numbers, so the limit to the last segment is
            // made from a comparison and masks.
            j = _mm_or_si128(_mm_and_si128(over, last), _mm_andnot_si128(over, j));
            const __m128d r = _mm_sub_pd(scaled, _mm_mul_pd(step, _mm_cvtepi32_pd(j)));
            // Dividing the remainder by 256 before multiplying by the span, not after as Mix does,
            // changes no bit of the result, since a power of two only shifts the exponent.
            const __m128d fraction = _mm_mul_pd(r, inverseStep);
            const TSegment* s0 = &first;
            const TSegment* s1 = &first;
            if (m_count > 1) {
                s0 = &m_segments[size_t(_mm_cvtsi128_si32(j))];
                // The shuffle brings the second index into the lowest lane, the only one that can
                // be read out directly.
                s1 = &m_segments[size_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(j, 1)))];
            }
            __m128i channel[3];
            for (int c = 0; c < 3; ++c) {
                const __m128d start = _mm_set_pd(s1->Start[c], s0->Start[c]);
                const __m128d span = _mm_set_pd(s1->Span[c], s0->Span[c]);
                // The mask confines each channel to its byte, so that the shifts below cannot
                // spill into a neighbouring channel.
                channel[c] = _mm_and_si128(_mm_cvtpd_epi32(_mm_add_pd(start, _mm_mul_pd(span, fraction))), byte);
            }
            // Red, green and blue of the colour into the pixel's order.
            const __m128i pixel = _mm_or_si128(
                _mm_or_si128(opaque, _mm_slli_epi32(channel[0], 16)),
                _mm_or_si128(_mm_slli_epi32(channel[1], 8), channel[2]));
            // Stores the low 64 bits, exactly two pixels.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels + i), pixel);
        }
    }
#endif
    for (; i < count; ++i)
        pixels[i] = TFillTarget::OpaquePixel(SmoothAt(values[i]));
}

// ---- Axes ----

TAxisLine::TAxisLine(QPointF from, QPointF to)
    : m_fromX(from.x()), m_fromY(from.y()), m_ax(to.x() - from.x()), m_ay(to.y() - from.y()),
      m_length(m_ax * m_ax + m_ay * m_ay)
{
}

void TAxisLine::RowValues(int left, int y, int count, double* values) const
{
    // Avoids dividing by zero and agrees with Value for such an axis.
    if (m_length == 0) {
        std::fill(values, values + count, 0.0);
        return;
    }
    // The part of the projection due to y is the same for the whole row. On an axis from (0, 0) to
    // (10, 0), pixel x = 5 has projection 50 and value 255 * 50 / 100 = 127.5.
    const double across = (y - m_fromY) * m_ay;
    int i = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(255.0);
    const __m128d fromX = _mm_set1_pd(m_fromX);
    const __m128d ax = _mm_set1_pd(m_ax);
    const __m128d row = _mm_set1_pd(across);
    const __m128d length = _mm_set1_pd(m_length);
    const __m128d two = _mm_set1_pd(2.0);
    // The arguments run from the high lane to the low one, so the low lane holds the left pixel.
    __m128d x = _mm_set_pd(left + 1.0, double(left));
    for (; i + 2 <= count; i += 2, x = _mm_add_pd(x, two)) {
        const __m128d p = _mm_add_pd(_mm_mul_pd(_mm_sub_pd(x, fromX), ax), row);
        const __m128d t = _mm_div_pd(_mm_mul_pd(top, p), length);
        // max gives its second operand for NaN: 0, as the scalar limit does.
        _mm_storeu_pd(values + i, _mm_min_pd(_mm_max_pd(t, zero), top));
    }
#endif
    for (; i < count; ++i)
        values[i] = Value(left + i, y);
}

// ---- Radial ----

void TRadialValue::RowValues(int left, int y, int count, double* values) const
{
    const double dy = y - CentreY;
    const double down = dy * dy;
    int i = 0;
#if defined(__SSE2__)
    const __m128d centre = _mm_set1_pd(CentreX);
    const __m128d row = _mm_set1_pd(down);
    const __m128d scale = _mm_set1_pd(Scale);
    const __m128d two = _mm_set1_pd(2.0);
    __m128d x = _mm_set_pd(left + 1.0, double(left));
    for (; i + 2 <= count; i += 2, x = _mm_add_pd(x, two)) {
        const __m128d dx = _mm_sub_pd(x, centre);
        _mm_storeu_pd(values + i, _mm_mul_pd(_mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), row)), scale));
    }
#endif
    for (; i < count; ++i)
        values[i] = Value(left + i, y);
}

// ---- Colours by whole-number keys ----

namespace {

// Whole numbers this far from 0 keep every product and sum below exact
// doubles' 2^53.
constexpr double kWholeLimit = 16777216.0; // 2^24

// NaN and infinities fail the first comparison, so they count as not whole.
bool Whole(double v)
{
    return std::abs(v) <= kWholeLimit && std::floor(v) == v;
}

// For numbers that are not negative; with one of them 0 the other is returned, so the result is 0
// only when both are.
qint64 Gcd(qint64 a, qint64 b)
{
    while (b != 0) {
        const qint64 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

} // namespace

// Stops must be Smooth, as a cached colour is reused for every pixel with the same key. The keys
// number the possible projections from the lowest one upwards.
bool PaintAxisByProjection(TFillTarget& target, const TStopTable& stops, const TAxisLine& axis)
{
    const TRect& clip = target.Clip();
    // An axis without length is refused here because its divisor would be 0.
    if (!Whole(axis.FromX()) || !Whole(axis.FromY()) || !Whole(axis.StepX()) || !Whole(axis.StepY())
        || (axis.StepX() == 0 && axis.StepY() == 0) || std::abs(clip.Left) > kWholeLimit
        || std::abs(clip.Right) > kWholeLimit || std::abs(clip.Top) > kWholeLimit
        || std::abs(clip.Bottom) > kWholeLimit)
        return false;
    const qint64 fromX = qint64(axis.FromX());
    const qint64 fromY = qint64(axis.FromY());
    const qint64 ax = qint64(axis.StepX());
    const qint64 ay = qint64(axis.StepY());
    const auto projection = [&](qint64 x, qint64 y) { return (x - fromX) * ax + (y - fromY) * ay; };
    // The projection runs linearly: its extremes lie at the corners, and
    // every value is a multiple of the steps' common divisor apart.
    const qint64 corners[4] = {projection(clip.Left, clip.Top), projection(clip.Right - 1, clip.Top),
                               projection(clip.Left, clip.Bottom - 1), projection(clip.Right - 1, clip.Bottom - 1)};
    const qint64 lowest = *std::min_element(std::begin(corners), std::end(corners));
    const qint64 highest = *std::max_element(std::begin(corners), std::end(corners));
    const qint64 divisor = Gcd(std::abs(ax), std::abs(ay));
    // An axis of (6, 4) from the origin over a 10 x 10 area at (0, 0) has projections 0 to 90 in
    // steps of 2: 46 entries for 100 pixels.
    const qint64 entries = (highest - lowest) / divisor + 1;
    if (entries > qint64(clip.Width()) * clip.Height())
        return false;
    TKeyedPixels cache{size_t(entries)};
    const auto compute = [&](size_t key) {
        // Turns the key back into its projection, the reverse of subtracting lowest and dividing
        // by the divisor.
        const double p = double(lowest + qint64(key) * divisor);
        return TFillTarget::OpaquePixel(stops.Colour(axis.ValueOfProjection(p)));
    };
    // Moving one pixel right changes the key by this much. It is negative for an axis pointing
    // left, yet keys stay within the table because lowest is taken over all corners.
    const qint64 step = ax / divisor;
    if (step == 0) {
        // Across the axis: one colour a row.
        target.PaintRows([&](int y, quint32* pixels) {
            const qint64 key = (projection(clip.Left, y) - lowest) / divisor;
            std::fill_n(pixels, clip.Width(), cache.Get(size_t(key), compute));
        });
        return true;
    }
    if (ay == 0) {
        // Along the axis: every row the same.
        std::vector<quint32> row(size_t(clip.Width()));
        // With ay at 0 the choice of row makes no difference, so the top one stands for all.
        qint64 key = (projection(clip.Left, clip.Top) - lowest) / divisor;
        for (int i = 0; i < clip.Width(); ++i, key += step)
            row[size_t(i)] = cache.Get(size_t(key), compute);
        target.PaintRows([&](int, quint32* pixels) { std::copy(row.begin(), row.end(), pixels); });
        return true;
    }
    target.PaintRows([&](int y, quint32* pixels) {
        qint64 key = (projection(clip.Left, y) - lowest) / divisor;
        for (int i = 0; i < clip.Width(); ++i, key += step)
            pixels[i] = cache.Get(size_t(key), compute);
    });
    return true;
}

// Stops must be Smooth here too. The key is four times the squared distance: with the centre at x
// = 10.5, pixel 12 in the centre's row gives 2 * 12 - 21 = 3 and key 9, and compute takes 9 / 4 =
// 2.25 as the square.
bool PaintRadialByDistance(TFillTarget& target, const TStopTable& stops, const TRadialValue& radial)
{
    const TRect& clip = target.Clip();
    const double twiceX = 2 * radial.CentreX;
    const double twiceY = 2 * radial.CentreY;
    // The tighter limit on the area leaves room for doubling: offsets stay within 3 * 2^23, so the
    // sum of two squares is below 2^53 and exact as a double.
    if (!Whole(twiceX) || !Whole(twiceY) || std::abs(clip.Left) > kWholeLimit / 4
        || std::abs(clip.Right) > kWholeLimit / 4 || std::abs(clip.Top) > kWholeLimit / 4
        || std::abs(clip.Bottom) > kWholeLimit / 4)
        return false;
    // Twice the offsets are whole: (2 dx)^2 + (2 dy)^2 is four times the
    // squared distance, exactly.
    const qint64 cx = qint64(twiceX);
    const qint64 cy = qint64(twiceY);
    const auto square = [](qint64 v) { return v * v; };
    // A square grows towards both ends of a range, so the larger of the two ends bounds the whole
    // row or column.
    const qint64 widest = std::max(square(2 * qint64(clip.Left) - cx), square(2 * qint64(clip.Right - 1) - cx));
    const qint64 tallest = std::max(square(2 * qint64(clip.Top) - cy), square(2 * qint64(clip.Bottom - 1) - cy));
    const qint64 entries = widest + tallest + 1;
    // Three entries per pixel are tolerated because many keys are never met. A 100 x 100 area at
    // (0, 0) centred on (50, 50) needs 20001 and passes; centred on its corner (0, 0) it needs
    // 78409 and is refused.
    if (entries > 3 * qint64(clip.Width()) * clip.Height())
        return false;
    TKeyedPixels cache{size_t(entries)};
    const auto compute = [&](size_t key) {
        return TFillTarget::OpaquePixel(stops.Colour(radial.ValueOfSquare(double(key) / 4)));
    };
    target.PaintRows([&](int y, quint32* pixels) {
        const qint64 down = square(2 * qint64(y) - cy);
        qint64 across = 2 * qint64(clip.Left) - cx;
        // Offsets are doubled, so one pixel to the right adds 2.
        for (int i = 0; i < clip.Width(); ++i, across += 2)
            pixels[i] = cache.Get(size_t(square(across) + down), compute);
    });
    return true;
}
