#include "images/StretchFilters.h"

#include "images/ArgbPixels.h"
#include "images/PixelMath.h"
#include "toolkit/CpuClones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {


int Radius(int filter)
{
    switch (filter) {
    case kFilterNearest: return 0;
    case kFilterSpline:
    case kFilterMitchell: return 2;
    case kFilterLanczos: return 3;
    default: return 1; // DRAFT, LINEAR, COSINE
    }
}

double Sinc(double x) { return x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

double Kernel(int filter, double x)
{
    const double a = std::fabs(x);
    switch (filter) {
    case kFilterCosine:
        return a < 1 ? (std::cos(std::numbers::pi * x) + 1) / 2 : 0;
    case kFilterSpline: // cubic B-spline
        if (a < 1)
            return 2.0 / 3.0 - a * a + a * a * a / 2;
        return a < 2 ? (2 - a) * (2 - a) * (2 - a) / 6 : 0;
    case kFilterLanczos:
        return a < 3 ? Sinc(x) * Sinc(x / 3) : 0;
    case kFilterMitchell: // B = C = 1/3
        if (a < 1)
            return (7 * a * a * a - 12 * a * a + 16.0 / 3.0) / 6;
        return a < 2 ? (-7.0 / 3.0 * a * a * a + 12 * a * a - 20 * a + 32.0 / 3.0) / 6 : 0;
    default: // LINEAR, and DRAFT when it enlarges
        return a < 1 ? 1 - a : 0;
    }
}

int KnownFilter(int filter) { return filter >= kFilterNearest && filter <= kFilterMitchell ? filter : kFilterLinear; }

// Appends one position's taps: clamped to the axis, equal indices merged,
// weights scaled to add up to kOne exactly.
void AddPosition(TAxisMap& map, int sourceLength, std::vector<std::pair<int, double>>& taps)
{
    std::vector<std::pair<int, double>> merged;
    double total = 0;
    for (auto [index, weight] : taps) {
        index = std::clamp(index, 0, sourceLength - 1);
        total += weight;
        if (!merged.empty() && merged.back().first == index)
            merged.back().second += weight;
        else
            merged.emplace_back(index, weight);
    }
    std::erase_if(merged, [](const auto& tap) { return tap.second == 0; });
    map.First.push_back(int(map.Source.size()));
    if (merged.empty() || total == 0) {
        map.Count.push_back(1);
        map.Source.push_back(std::clamp(taps.empty() ? 0 : taps.front().first, 0, sourceLength - 1));
        map.Weight.push_back(TAxisMap::kOne);
        return;
    }
    int sum = 0;
    size_t largest = 0;
    for (size_t k = 0; k < merged.size(); ++k) {
        const int q = RoundHalfEvenInt(merged[k].second / total * TAxisMap::kOne);
        map.Source.push_back(merged[k].first);
        map.Weight.push_back(q);
        sum += q;
        if (std::fabs(merged[k].second) > std::fabs(merged[largest].second))
            largest = k;
    }
    map.Weight[size_t(map.First.back()) + largest] += TAxisMap::kOne - sum;
    map.Count.push_back(int(merged.size()));
    if (merged.size() > 1)
        map.Single = false;
    map.Span = std::max(map.Span, merged.back().first - merged.front().first + 1);
}

} // namespace

TAxisMap IdentityAxisMap(int from, int to)
{
    TAxisMap map;
    for (int i = from; i < to; ++i) {
        map.First.push_back(int(map.Source.size()));
        map.Count.push_back(1);
        map.Source.push_back(i);
        map.Weight.push_back(TAxisMap::kOne);
    }
    return map;
}

TAxisMap MakeAxisMap(int sourceLength, int destLength, int filter, int from, int to)
{
    TAxisMap map;
    if (sourceLength <= 0 || destLength <= 0)
        return map;
    filter = KnownFilter(filter);
    const double ratio = double(sourceLength) / destLength; // source pixels per destination pixel
    const bool shrinking = ratio > 1;
    std::vector<std::pair<int, double>> taps;
    for (int i = from; i < to; ++i) {
        taps.clear();
        if (filter == kFilterNearest) {
            const qint64 index = (qint64(2 * i + 1) * sourceLength) / (qint64(2) * destLength);
            taps.emplace_back(int(index), 1.0);
        } else if (filter == kFilterDraft && shrinking) {
            // The covered area, each source pixel by its overlap.
            const double lo = i * ratio;
            const double hi = (i + 1) * ratio;
            for (int j = int(std::floor(lo)); j < hi; ++j)
                taps.emplace_back(j, std::min(hi, j + 1.0) - std::max(lo, double(j)));
        } else {
            const double centre = (i + 0.5) * ratio - 0.5;
            const double scale = shrinking ? 1 / ratio : 1.0;
            const double support = Radius(filter) / scale;
            for (int j = int(std::ceil(centre - support)); j <= int(std::floor(centre + support)); ++j)
                taps.emplace_back(j, Kernel(filter, (j - centre) * scale));
        }
        AddPosition(map, sourceLength, taps);
    }
    return map;
}

// ---- TStretchRows ----

TStretchRows::TStretchRows(const QImage& source, const QRect& area, bool forceOpaque, int destW, int destH,
                           int filter, const QRect& window)
    : m_source(source), m_area(area), m_alphaMask(forceOpaque ? kOpaque : 0), m_window(window)
{
    if (area.width() == destW && area.height() == destH) {
        m_x = IdentityAxisMap(window.left(), window.left() + window.width());
        m_y = IdentityAxisMap(window.top(), window.top() + window.height());
    } else {
        m_x = MakeAxisMap(area.width(), destW, filter, window.left(), window.left() + window.width());
        m_y = MakeAxisMap(area.height(), destH, filter, window.top(), window.top() + window.height());
    }
    m_inside = QRect(0, 0, source.width(), source.height()).contains(area);
    for (const int w : m_x.Weight)
        m_xWeights.push_back(float(w) / TAxisMap::kOne);
    if (!m_x.Source.empty()) {
        const auto [lowest, highest] = std::minmax_element(m_x.Source.begin(), m_x.Source.end());
        m_firstColumn = *lowest;
        m_columnFloats.resize(size_t(*highest - *lowest + 1) * 4);
    }
    m_out.resize(size_t(std::max(window.width(), 0)));
    if (!(m_x.Single && m_y.Single)) {
        const int ring = m_y.Span + 1;
        m_ring.resize(size_t(ring) * m_out.size() * 4);
        m_ringTag.assign(size_t(ring), -1);
    }
}

quint32 TStretchRows::SourcePixel(int x, int y) const
{
    const int sx = m_area.left() + x;
    const int sy = m_area.top() + y;
    if (!m_inside && (sx < 0 || sy < 0 || sx >= m_source.width() || sy >= m_source.height()))
        return kOpaque;
    return reinterpret_cast<const quint32*>(m_source.constScanLine(sy))[sx] | m_alphaMask;
}

// A pixel's four channels as floats, in the order of its bytes in memory
// (blue, green, red, alpha); the rows below keep that order throughout.
// They are compiled for AVX2 too (not FMA: every product and sum keeps its
// rounding), taken where the processor has it.
#if defined(__SSE2__)
namespace {
[[gnu::always_inline]] inline __m128 ChannelFloats(quint32 p)
{
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), zero), zero));
}
} // namespace
#endif

// The weights are multiples of 1/kOne, so the horizontal sums are exact in
// single precision; the vertical ones round the same way on every run.
QUILLOR_AVX2_CLONES
const float* TStretchRows::HorizontalRow(int sourceRow)
{
    const size_t slot = size_t(sourceRow % int(m_ringTag.size()));
    float* out = m_ring.data() + slot * m_out.size() * 4;
    if (m_ringTag[slot] == sourceRow)
        return out;
    m_ringTag[slot] = sourceRow;
    // A row inside the picture is read straight; others pixel by pixel.
    const quint32* row = m_inside
        ? reinterpret_cast<const quint32*>(m_source.constScanLine(m_area.top() + sourceRow)) + m_area.left()
        : nullptr;
    const int* first = m_x.First.data();
    const int* count = m_x.Count.data();
    const int* source = m_x.Source.data();
    const float* weight = m_xWeights.data();
#if defined(__SSE2__)
    // The channels of every column the taps read, as floats once per row
    // rather than once per tap.
    float* columns = m_columnFloats.data();
    const int columnCount = int(m_columnFloats.size() / 4);
    for (int x = 0; x < columnCount; ++x) {
        const int sx = m_firstColumn + x;
        const quint32 p = (row ? row[sx] : SourcePixel(sx, sourceRow)) | m_alphaMask;
        _mm_storeu_ps(columns + 4 * x, ChannelFloats(p));
    }
    const int firstColumn = m_firstColumn;
#endif
    for (size_t c = 0; c < m_out.size(); ++c) {
#if defined(__SSE2__)
        // Each channel is multiplied and added in its own lane, in the
        // order of the taps: the same single-precision steps as one at a time.
        __m128 sum = _mm_setzero_ps();
        for (int t = first[c]; t < first[c] + count[c]; ++t)
            sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weight[t]), _mm_loadu_ps(columns + 4 * (source[t] - firstColumn))));
        _mm_storeu_ps(out + 4 * c, sum);
#else
        float channel[4] = {0, 0, 0, 0};
        for (int t = first[c]; t < first[c] + count[c]; ++t) {
            const quint32 p = (row ? row[source[t]] : SourcePixel(source[t], sourceRow)) | m_alphaMask;
            for (int k = 0; k < 4; ++k)
                channel[k] += weight[t] * float((p >> (8 * k)) & 0xFF);
        }
        std::copy(channel, channel + 4, out + 4 * c);
#endif
    }
    return out;
}

QUILLOR_AVX2_CLONES
const quint32* TStretchRows::Row(int destY)
{
    const size_t yi = size_t(destY - m_window.top());
    const int firstY = m_y.First[yi];
    if (m_x.Single && m_y.Single) {
        const int sy = m_y.Source[size_t(firstY)];
        for (size_t c = 0; c < m_out.size(); ++c)
            m_out[c] = SourcePixel(m_x.Source[c], sy);
        return m_out.data();
    }
    // The source rows of this row's taps, all in the ring at once (it holds
    // as many rows as a row has taps).
    const int taps = m_y.Count[yi];
    m_tapRows.clear();
    m_tapWeights.clear();
    for (int t = firstY; t < firstY + taps; ++t) {
        m_tapRows.push_back(HorizontalRow(m_y.Source[size_t(t)]));
        m_tapWeights.push_back(float(m_y.Weight[size_t(t)]) / TAxisMap::kOne);
    }
    const float* const* rows = m_tapRows.data();
    const float* weights = m_tapWeights.data();
    // Each pixel's four channels summed over the taps in their order (the
    // first product alone, then each next one added: a zero sum's sign is
    // all that can differ from adding to zero first, and the clamp takes it
    // away), rounded, kept within 0..255 and put back into the word in
    // their memory order.
#if defined(__SSE2__)
    const __m128 low = _mm_setzero_ps();
    const __m128 high = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    for (size_t c = 0; c < m_out.size(); ++c) {
        __m128 v = _mm_mul_ps(_mm_set1_ps(weights[0]), _mm_loadu_ps(rows[0] + 4 * c));
        for (int t = 1; t < taps; ++t)
            v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(weights[t]), _mm_loadu_ps(rows[t] + 4 * c)));
        v = _mm_min_ps(_mm_max_ps(v, low), high);
        const __m128i levels = _mm_cvttps_epi32(_mm_add_ps(v, half));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(levels, levels), levels);
        m_out[c] = quint32(_mm_cvtsi128_si32(bytes));
    }
#else
    for (size_t c = 0; c < m_out.size(); ++c) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k) {
            float v = weights[0] * rows[0][4 * c + size_t(k)];
            for (int t = 1; t < taps; ++t)
                v += weights[t] * rows[t][4 * c + size_t(k)];
            v = v < 0.0f ? 0.0f : v;
            v = v > 255.0f ? 255.0f : v;
            word |= quint32(qint32(v + 0.5f)) << (8 * k);
        }
        m_out[c] = word;
    }
#endif
    return m_out.data();
}

// ---- TPointSampler ----

TPointSampler::TPointSampler(const QImage& picture, int filter)
    : m_picture(picture), m_filter(KnownFilter(filter) == kFilterDraft ? kFilterLinear : KnownFilter(filter)),
      m_radius(Radius(m_filter))
{
}

quint32 TPointSampler::At(double u, double v) const
{
    const int w = m_picture.width();
    const int h = m_picture.height();
    if (!(u > -1 - m_radius && v > -1 - m_radius && u < w + m_radius && v < h + m_radius))
        return 0; // also NaN
    if (m_filter == kFilterNearest) {
        const int x = int(std::floor(u + 0.5));
        const int y = int(std::floor(v + 0.5));
        if (x < 0 || y < 0 || x >= w || y >= h)
            return 0;
        return reinterpret_cast<const quint32*>(m_picture.constScanLine(y))[x];
    }
    const int x0 = int(std::floor(u)) - m_radius + 1;
    const int y0 = int(std::floor(v)) - m_radius + 1;
    const int taps = 2 * m_radius;
    double wx[6];
    double wy[6];
    double sumX = 0;
    double sumY = 0;
    for (int k = 0; k < taps; ++k) {
        wx[k] = Kernel(m_filter, x0 + k - u);
        wy[k] = Kernel(m_filter, y0 + k - v);
        sumX += wx[k];
        sumY += wy[k];
    }
    const double total = sumX * sumY;
    if (total == 0)
        return 0;
    double acc[4] = {0, 0, 0, 0};
    for (int j = 0; j < taps; ++j) {
        const int y = y0 + j;
        if (y < 0 || y >= h || wy[j] == 0)
            continue;
        const auto* row = reinterpret_cast<const quint32*>(m_picture.constScanLine(y));
        for (int k = 0; k < taps; ++k) {
            const int x = x0 + k;
            if (x < 0 || x >= w)
                continue;
            const double weight = wx[k] * wy[j];
            const quint32 p = row[x];
            acc[0] += weight * PixelAlpha(p);
            acc[1] += weight * PixelRed(p);
            acc[2] += weight * PixelGreen(p);
            acc[3] += weight * PixelBlue(p);
        }
    }
    return MakePixel(RoundByte(acc[0] / total), RoundByte(acc[1] / total), RoundByte(acc[2] / total),
                     RoundByte(acc[3] / total));
}
