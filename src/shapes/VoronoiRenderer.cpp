#include "shapes/VoronoiRenderer.h"

#include "images/ArgbPixels.h"
#include "images/ColorMath.h"
#include "shapes/ShapeGeometry.h"
#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNoDistance = 2147483647.0;
// Distances from here on no longer fit the gap's micro-units and are left
// out of it.
constexpr double kGapLimit = 2147.483648;
// Pixels are searched in square tiles; each tile keeps only the seeds that
// can be nearest or second nearest somewhere in it.
constexpr int kTile = 16;

TColor SeedColour(const TVoroSeed& seed)
{
    return MakeColor(seed.R, seed.G, seed.B);
}

// A powered distance within this share of the smallest may still belong to
// an equally near or nearer seed once the distances are taken exactly.
constexpr double kKeySlack = 1 + 1e-9;

// The weighted distances of the pixels of the area to the seeds, computed
// as PointDistanceF(pixel, seed) / weight would give them, with the
// Minkowski axis terms kept per column and row.
//
// With the Minkowski metric and positive weights the search compares keys
// instead: the distance to the power 1.5, that is the sum of the two axis
// terms divided by weight^1.5. The key orders the seeds as the distance
// does, and costs an addition and a division where the distance needs a
// cube root; only the few seeds whose keys come near the smallest are
// measured exactly.
class TSeedDistances {
public:
    TSeedDistances(const std::vector<TVoroSeed>& seeds, const TRect& area, int metric)
        : m_seeds(seeds), m_left(area.Left), m_top(area.Top), m_columns(area.Width()), m_rows(area.Height()),
          m_metric(metric)
    {
        if (m_metric != 2)
            return;
        m_termX.resize(seeds.size() * size_t(m_columns));
        m_termY.resize(seeds.size() * size_t(m_rows));
        m_keyed = true;
        m_poweredWeight.resize(seeds.size());
        for (size_t i = 0; i < seeds.size(); ++i) {
            for (int c = 0; c < m_columns; ++c)
                m_termX[i * size_t(m_columns) + size_t(c)] = MinkowskiTerm(std::abs(double(m_left + c) - seeds[i].X));
            for (int r = 0; r < m_rows; ++r)
                m_termY[i * size_t(m_rows) + size_t(r)] = MinkowskiTerm(std::abs(double(m_top + r) - seeds[i].Y));
            const double w = seeds[i].Weight;
            m_keyed = m_keyed && w > 0 && std::isfinite(w);
            m_poweredWeight[i] = MinkowskiTerm(w);
        }
    }

    double At(size_t seed, int x, int y) const
    {
        const TVoroSeed& s = m_seeds[seed];
        if (m_metric == 2)
            return MinkowskiJoin(TermSum(seed, x, y)) / s.Weight;
        return MetricDistance(std::abs(double(x) - s.X), std::abs(double(y) - s.Y), m_metric) / s.Weight;
    }

    // Keys order the seeds by distance (see above); without them the search
    // takes the distances themselves.
    bool Keyed() const { return m_keyed; }
    double Key(size_t seed, int x, int y) const { return TermSum(seed, x, y) / m_poweredWeight[seed]; }
    // The key of a distance.
    static double KeyOf(double distance) { return MinkowskiTerm(distance); }

    // The smallest and largest weighted distance of any pixel of the
    // columns x0..x1 and rows y0..y1. Both are computed with the very
    // operations of At, which never decrease when an axis distance grows.
    std::pair<double, double> Bounds(size_t seed, int x0, int x1, int y0, int y1) const
    {
        const TVoroSeed& s = m_seeds[seed];
        const auto near = [](int a, int b, double p) {
            return p < a ? std::abs(double(a) - p) : (p > b ? std::abs(double(b) - p) : 0.0);
        };
        const auto far = [](int a, int b, double p) {
            return std::max(std::abs(double(a) - p), std::abs(double(b) - p));
        };
        const double lo = MetricDistance(near(x0, x1, s.X), near(y0, y1, s.Y), m_metric) / s.Weight;
        const double hi = MetricDistance(far(x0, x1, s.X), far(y0, y1, s.Y), m_metric) / s.Weight;
        return lo <= hi ? std::pair{lo, hi} : std::pair{hi, lo};
    }

private:
    double TermSum(size_t seed, int x, int y) const
    {
        return m_termX[seed * size_t(m_columns) + size_t(x - m_left)] + m_termY[seed * size_t(m_rows) + size_t(y - m_top)];
    }

    const std::vector<TVoroSeed>& m_seeds;
    int m_left;
    int m_top;
    int m_columns;
    int m_rows;
    int m_metric;
    bool m_keyed = false;
    std::vector<double> m_termX;
    std::vector<double> m_termY;
    std::vector<double> m_poweredWeight;
};

// The colour a pixel of a plain cell takes when cells are blended: the
// seeds' colours mixed in list order, each step weighing the distance to
// the blend so far against the distance to the next seed.
TColor BlendedColour(const std::vector<TVoroSeed>& seeds, const double* distances, QPointF pixel,
                     const TVoronoiStyle& style, bool& unweighed)
{
    TColor colour = SeedColour(seeds[0]);
    QPointF position(seeds[0].X, seeds[0].Y);
    double weight = seeds[0].Weight;
    for (size_t i = 1; i < seeds.size(); ++i) {
        const double u = PointDistanceF(pixel, position, style.Metric) / weight;
        const double v = distances[i];
        // On the seed itself and on the blend so far at once, the seed's own
        // colour is taken.
        double t = 1.0;
        if (u + v == 0)
            unweighed = true;
        else if (const double share = u / (u + v); std::isfinite(share))
            t = share;
        colour = LerpColor(style.Rgb, colour, SeedColour(seeds[i]), t);
        position = LerpPoint(position, QPointF(seeds[i].X, seeds[i].Y), t);
        weight = seeds[i].Weight;
    }
    return colour;
}

quint32 OpaqueBgr(TBgr c)
{
    return kOpaque | MakePixel(0, c.R, c.G, c.B);
}

quint32 OpaqueColour(TColor c)
{
    return kOpaque | MakePixel(0, ColorRed(c), ColorGreen(c), ColorBlue(c));
}

} // namespace

TColor LerpColor(bool rgb, TColor x, TColor y, double t)
{
    if (rgb) {
        const auto mix = [t](int a, int b) { return std::clamp(RoundHalfEvenInt((b - a) * t + a), 0, 255); };
        return MakeColor(mix(ColorRed(x), ColorRed(y)), mix(ColorGreen(x), ColorGreen(y)),
                         mix(ColorBlue(x), ColorBlue(y)));
    }
    const THsb a = RGBToHSB(x);
    const THsb b = RGBToHSB(y);
    const auto mix = [t](double p, double q) { return p + (q - p) * t; };
    const TRgbTriple rgbOut = HSBToRGB({mix(a.Hue, b.Hue), mix(a.Saturation, b.Saturation),
                                        mix(a.Brightness, b.Brightness)});
    return RGBTripleToColor(rgbOut);
}

QPointF LerpPoint(QPointF p, QPointF q, double t)
{
    return p + (q - p) * t;
}

bool DrawVoronoi(QImage& image, const TRect& area, std::vector<TVoroSeed>& seeds, const TVoronoiStyle& style)
{
    bool unweighed = false;
    if (seeds.empty() || !IsPixelFormat(image.format()))
        return unweighed;
    const TRect clip{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, image.width()),
                     std::min(area.Bottom, image.height())};
    for (TVoroSeed& seed : seeds) {
        seed.MaxDistance = 0;
        seed.BestDistance = kNoDistance;
    }
    double areaLargest = 0;
    double seedsSmallest = kNoDistance;
    const size_t n = seeds.size();

    // Pixels of gradient cells wait for the extents: their seed and distance.
    struct TWaiting {
        int X, Y;
        size_t Seed;
        double Best;
    };
    std::vector<TWaiting> waiting;

    if (clip.Right > clip.Left && clip.Bottom > clip.Top) {
        const TSeedDistances distances(seeds, clip, style.Metric);
        const bool gapNeeded = style.Separation > 0;
        // Blends read every seed's distance; otherwise a tile keeps the seeds
        // that can be nearest (and second nearest, for the gap).
        const bool allSeeds = !style.Flat;
        const size_t needed = gapNeeded ? 2 : 1;
        std::vector<size_t> candidates;
        candidates.reserve(n);
        // Blends read every seed's distance, so they take the distances.
        const bool keyed = distances.Keyed() && style.Flat;
        std::vector<double> d(n); // the distances of one pixel, one per candidate
        std::vector<double> key(keyed ? n : 0);
        std::vector<double> farthest(n);
        std::vector<std::pair<double, double>> bounds(n);
        for (int ty = clip.Top; ty < clip.Bottom; ty += kTile) {
            const int y1 = std::min(ty + kTile, clip.Bottom) - 1;
            for (int tx = clip.Left; tx < clip.Right; tx += kTile) {
                const int x1 = std::min(tx + kTile, clip.Right) - 1;
                candidates.clear();
                if (allSeeds || n <= needed) {
                    for (size_t i = 0; i < n; ++i)
                        candidates.push_back(i);
                } else {
                    for (size_t i = 0; i < n; ++i) {
                        bounds[i] = distances.Bounds(i, tx, x1, ty, y1);
                        farthest[i] = bounds[i].second;
                    }
                    // At every pixel of the tile at least `needed` seeds lie
                    // within this distance; a seed always beyond it is neither
                    // nearest nor second nearest anywhere in the tile.
                    std::nth_element(farthest.begin(), farthest.begin() + ptrdiff_t(needed - 1), farthest.end());
                    const double reach = farthest[needed - 1];
                    for (size_t i = 0; i < n; ++i)
                        if (!(bounds[i].first > reach))
                            candidates.push_back(i);
                }
                const size_t m = candidates.size();
                for (int y = ty; y <= y1; ++y) {
                    auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
                    for (int x = tx; x <= x1; ++x) {
                        size_t nearest = 0; // position in candidates
                        double best = 0;
                        if (keyed) {
                            for (size_t k = 0; k < m; ++k) {
                                key[k] = distances.Key(candidates[k], x, y);
                                if (key[k] < key[nearest])
                                    nearest = k;
                            }
                            // Seeds as near within rounding: the exact distance
                            // decides, and a tie the earlier seed.
                            best = distances.At(candidates[nearest], x, y);
                            const double close = key[nearest] * kKeySlack;
                            for (size_t k = 0; k < m; ++k) {
                                if (k == nearest || !(key[k] <= close))
                                    continue;
                                const double exact = distances.At(candidates[k], x, y);
                                if (exact < best || (exact == best && k < nearest)) {
                                    best = exact;
                                    nearest = k;
                                }
                            }
                        } else {
                            for (size_t k = 0; k < m; ++k) {
                                d[k] = distances.At(candidates[k], x, y);
                                if (d[k] < d[nearest])
                                    nearest = k;
                            }
                            best = d[nearest];
                        }
                        const size_t owner = candidates[nearest];
                        TVoroSeed& seed = seeds[owner];
                        seed.MaxDistance = std::max(seed.MaxDistance, best);
                        areaLargest = std::max(areaLargest, best);
                        if (seed.GradientCount > 1) {
                            waiting.push_back({x, y, owner, best});
                            continue;
                        }
                        if (gapNeeded) {
                            double gap = kNoDistance;
                            const auto meet = [&](double other) {
                                if (other < kGapLimit)
                                    gap = std::min(gap, std::abs(std::trunc(other * 1e6) / 1e6 - best));
                            };
                            if (keyed) {
                                // A seed further than the separation (and the
                                // micro-unit cut) beyond the nearest leaves a
                                // wider gap: only the nearer ones are measured.
                                const double reach = TSeedDistances::KeyOf(best + style.Separation + 2e-6) * kKeySlack;
                                for (size_t k = 0; k < m; ++k)
                                    if (k != nearest && key[k] <= reach)
                                        meet(distances.At(candidates[k], x, y));
                            } else {
                                for (size_t k = 0; k < m; ++k)
                                    if (k != nearest)
                                        meet(d[k]);
                            }
                            if (gap < style.Separation)
                                continue;
                        }
                        const TColor colour = style.Flat
                            ? SeedColour(seed)
                            : BlendedColour(seeds, d.data(), QPointF(x, y), style, unweighed);
                        row[x] = OpaqueColour(colour);
                    }
                }
            }
        }
    }

    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            const double between
                = PointDistanceF(QPointF(seeds[i].X, seeds[i].Y), QPointF(seeds[j].X, seeds[j].Y), style.Metric);
            seeds[i].BestDistance = std::min(seeds[i].BestDistance, between);
            seedsSmallest = std::min(seedsSmallest, between);
        }
    }

    for (const TWaiting& w : waiting) {
        const TVoroSeed& seed = seeds[w.Seed];
        double extent = 0;
        if (style.ByArea)
            extent = style.Global ? areaLargest : seed.MaxDistance;
        else
            extent = style.Global ? seedsSmallest : seed.BestDistance;
        reinterpret_cast<quint32*>(image.scanLine(w.Y))[w.X] = OpaqueBgr(seed.ColourAt(w.Best / extent));
    }
    return unweighed;
}
