#include "images/StretchFilters.h"

#include "images/ArgbPixels.h"
#include "images/PixelMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
    m_out.resize(size_t(std::max(window.width(), 0)));
    if (!(m_x.Single && m_y.Single)) {
        const int ring = m_y.Span + 1;
        m_ring.resize(size_t(ring) * m_out.size() * 4);
        m_ringTag.assign(size_t(ring), -1);
        m_acc.resize(m_out.size() * 4);
        m_levels.resize(m_out.size() * 4);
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

// The weights are multiples of 1/kOne, so the horizontal sums are exact in
// single precision; the vertical ones round the same way on every run.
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
    for (size_t c = 0; c < m_out.size(); ++c) {
        float a = 0, r = 0, g = 0, b = 0;
        for (int t = first[c]; t < first[c] + count[c]; ++t) {
            const quint32 p = (row ? row[source[t]] : SourcePixel(source[t], sourceRow)) | m_alphaMask;
            const float w = weight[t];
            a += w * float(p >> 24);
            r += w * float((p >> 16) & 0xFF);
            g += w * float((p >> 8) & 0xFF);
            b += w * float(p & 0xFF);
        }
        out[4 * c] = a;
        out[4 * c + 1] = r;
        out[4 * c + 2] = g;
        out[4 * c + 3] = b;
    }
    return out;
}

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
    std::fill(m_acc.begin(), m_acc.end(), 0.0f);
    float* acc = m_acc.data();
    const size_t size = m_acc.size();
    for (int t = firstY; t < firstY + m_y.Count[yi]; ++t) {
        const float* h = HorizontalRow(m_y.Source[size_t(t)]);
        const float w = float(m_y.Weight[size_t(t)]) / TAxisMap::kOne;
        for (size_t k = 0; k < size; ++k)
            acc[k] += w * h[k];
    }
    // Rounded and kept within 0..255 (in a form the compiler runs on many at once).
    for (size_t k = 0; k < size; ++k) {
        float v = acc[k];
        v = v < 0.0f ? 0.0f : v;
        v = v > 255.0f ? 255.0f : v;
        m_levels[k] = qint32(v + 0.5f);
    }
    const qint32* level = m_levels.data();
    for (size_t c = 0; c < m_out.size(); ++c)
        m_out[c] = (quint32(level[4 * c]) << 24) | (quint32(level[4 * c + 1]) << 16) | (quint32(level[4 * c + 2]) << 8)
            | quint32(level[4 * c + 3]);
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
