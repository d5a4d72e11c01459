#include "shapes/VoronoiRenderer.h"

#include "images/ArgbPixels.h"
#include "images/ColorMath.h"
#include "shapes/ShapeGeometry.h"
#include "toolkit/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kNoDistance = 2147483647.0;
// Distances from here on no longer fit the gap's micro-units and are left
// out of it.
constexpr double kGapLimit = 2147.483648;
// Pixels are searched in square tiles; each tile keeps only the seeds that
// can be nearest or second nearest somewhere in it. Where seeds are dense
// the tiles shrink (to one pixel), so that a tile's seeds stay few.
constexpr int kTile = 16;
// From this many seeds on a tile finds its seeds through the tree.
constexpr size_t kTreeSeeds = 64;
// A box's distance from a point is at most a seed's distance in every
// metric; this much is left for the rounding of the distances.
constexpr double kBoundSlack = 1e-9;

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
        // The axis terms of every seed are kept while they take little
        // memory; past that each is worked out when asked, to the same value.
        m_stored = double(seeds.size()) * (double(m_columns) + double(m_rows)) <= kStoredTerms;
        if (m_stored) {
            m_termX.resize(seeds.size() * size_t(m_columns));
            m_termY.resize(seeds.size() * size_t(m_rows));
        }
        m_keyed = true;
        m_poweredWeight.resize(seeds.size());
        for (size_t i = 0; i < seeds.size(); ++i) {
            if (m_stored) {
                for (int c = 0; c < m_columns; ++c)
                    m_termX[i * size_t(m_columns) + size_t(c)]
                        = MinkowskiTerm(std::abs(double(m_left + c) - seeds[i].X));
                for (int r = 0; r < m_rows; ++r)
                    m_termY[i * size_t(m_rows) + size_t(r)] = MinkowskiTerm(std::abs(double(m_top + r) - seeds[i].Y));
            }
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
    // 2^22 doubles of each axis: 32 MB.
    static constexpr double kStoredTerms = 4194304;

    double TermSum(size_t seed, int x, int y) const
    {
        if (!m_stored)
            return MinkowskiTerm(std::abs(double(x) - m_seeds[seed].X))
                   + MinkowskiTerm(std::abs(double(y) - m_seeds[seed].Y));
        return m_termX[seed * size_t(m_columns) + size_t(x - m_left)] + m_termY[seed * size_t(m_rows) + size_t(y - m_top)];
    }

    const std::vector<TVoroSeed>& m_seeds;
    int m_left;
    int m_top;
    int m_columns;
    int m_rows;
    int m_metric;
    bool m_keyed = false;
    bool m_stored = false;
    std::vector<double> m_termX;
    std::vector<double> m_termY;
    std::vector<double> m_poweredWeight;
};

// The seeds with finite positions in a tree of boxes, each node's seeds
// split at the median of its box's longer side: the seeds in a rectangle,
// and each seed's nearest other seed, without asking every seed. Seeds
// without a finite position are always among the answers.
class TSeedTree {
public:
    explicit TSeedTree(const std::vector<TVoroSeed>& seeds) : m_seeds(seeds)
    {
        m_order.reserve(seeds.size());
        for (size_t i = 0; i < seeds.size(); ++i) {
            if (std::isfinite(seeds[i].X) && std::isfinite(seeds[i].Y))
                m_order.push_back(i);
            else
                m_loose.push_back(i);
        }
        if (!m_order.empty())
            Build(0, m_order.size());
    }

    // f(i) for every seed in x0..x1, y0..y1 (and every loose one).
    template <class F>
    void InBox(double x0, double y0, double x1, double y1, F&& f) const
    {
        for (size_t i : m_loose)
            f(i);
        if (m_nodes.empty())
            return;
        std::vector<int>& stack = m_stack;
        stack.assign(1, 0);
        while (!stack.empty()) {
            const TNode& node = m_nodes[size_t(stack.back())];
            stack.pop_back();
            if (node.X1 < x0 || node.X0 > x1 || node.Y1 < y0 || node.Y0 > y1)
                continue;
            if (node.Left < 0) {
                for (size_t k = node.Begin; k < node.End; ++k) {
                    const TVoroSeed& seed = m_seeds[m_order[k]];
                    if (seed.X >= x0 && seed.X <= x1 && seed.Y >= y0 && seed.Y <= y1)
                        f(m_order[k]);
                }
                continue;
            }
            stack.push_back(node.Left);
            stack.push_back(node.Right);
        }
    }

    // Whether a box of x0..x1, y0..y1 holds every seed of the tree.
    bool Covers(double x0, double y0, double x1, double y1) const
    {
        if (m_nodes.empty())
            return true;
        const TNode& root = m_nodes[0];
        return x0 <= root.X0 && y0 <= root.Y0 && x1 >= root.X1 && y1 >= root.Y1;
    }

    // The smallest distance from seed i to any other seed, as
    // PointDistanceF gives it; kNoDistance when there is none.
    double NearestOther(size_t i, int metric) const
    {
        const QPointF p(m_seeds[i].X, m_seeds[i].Y);
        double best = kNoDistance;
        const auto meet = [&](size_t j) {
            if (j == i)
                return;
            const double d = PointDistanceF(p, QPointF(m_seeds[j].X, m_seeds[j].Y), metric);
            if (d < best)
                best = d;
        };
        for (size_t j : m_loose)
            meet(j);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            for (size_t j : m_order)
                meet(j);
            return best;
        }
        std::vector<int>& stack = m_stack;
        stack.assign(1, 0);
        while (!stack.empty() && best > 0) {
            const TNode& node = m_nodes[size_t(stack.back())];
            stack.pop_back();
            if (BoxDistance(node, p) > best * (1 + kBoundSlack))
                continue;
            if (node.Left < 0) {
                for (size_t k = node.Begin; k < node.End; ++k)
                    meet(m_order[k]);
                continue;
            }
            // The nearer box last, so that it is taken first.
            const bool leftNearer = BoxDistance(m_nodes[size_t(node.Left)], p)
                                    <= BoxDistance(m_nodes[size_t(node.Right)], p);
            stack.push_back(leftNearer ? node.Right : node.Left);
            stack.push_back(leftNearer ? node.Left : node.Right);
        }
        return best;
    }

private:
    struct TNode {
        double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        size_t Begin = 0, End = 0;
        int Left = -1, Right = -1;
    };
    static constexpr size_t kLeaf = 8;

    // The larger axis distance from the point to the box: no seed in it is
    // nearer in any of the metrics.
    static double BoxDistance(const TNode& node, QPointF p)
    {
        const double dx = std::max({node.X0 - p.x(), p.x() - node.X1, 0.0});
        const double dy = std::max({node.Y0 - p.y(), p.y() - node.Y1, 0.0});
        return std::max(dx, dy);
    }

    int Build(size_t begin, size_t end)
    {
        const int index = int(m_nodes.size());
        m_nodes.push_back(TNode{});
        TNode node;
        node.Begin = begin;
        node.End = end;
        node.X0 = node.Y0 = std::numeric_limits<double>::infinity();
        node.X1 = node.Y1 = -std::numeric_limits<double>::infinity();
        for (size_t k = begin; k < end; ++k) {
            const TVoroSeed& seed = m_seeds[m_order[k]];
            node.X0 = std::min(node.X0, seed.X);
            node.X1 = std::max(node.X1, seed.X);
            node.Y0 = std::min(node.Y0, seed.Y);
            node.Y1 = std::max(node.Y1, seed.Y);
        }
        if (end - begin > kLeaf) {
            const bool alongX = node.X1 - node.X0 >= node.Y1 - node.Y0;
            const size_t middle = begin + (end - begin) / 2;
            std::nth_element(m_order.begin() + ptrdiff_t(begin), m_order.begin() + ptrdiff_t(middle),
                             m_order.begin() + ptrdiff_t(end), [&](size_t a, size_t b) {
                                 return alongX ? m_seeds[a].X < m_seeds[b].X : m_seeds[a].Y < m_seeds[b].Y;
                             });
            node.Left = Build(begin, middle);
            node.Right = Build(middle, end);
        }
        m_nodes[size_t(index)] = node;
        return index;
    }

    const std::vector<TVoroSeed>& m_seeds;
    std::vector<size_t> m_order;
    std::vector<size_t> m_loose;
    std::vector<TNode> m_nodes;
    mutable std::vector<int> m_stack;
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
        std::vector<double> farthest;
        std::vector<std::pair<double, double>> bounds;
        // Many seeds of positive weights are found through the tree: a
        // tile asks only the seeds near it.
        double heaviest = 0;
        bool weighed = true;
        for (const TVoroSeed& seed : seeds) {
            weighed = weighed && seed.Weight > 0 && std::isfinite(seed.Weight) && std::isfinite(seed.X)
                      && std::isfinite(seed.Y);
            heaviest = std::max(heaviest, seed.Weight);
        }
        std::optional<TSeedTree> tree;
        int tile = kTile;
        if (!allSeeds && n > kTreeSeeds && weighed) {
            tree.emplace(seeds);
            const double share = double(clip.Width()) * clip.Height() / double(n);
            tile = std::clamp(int(4 * std::sqrt(share)), 1, kTile);
        }
        std::vector<size_t> nearby;
        // The seeds that may be nearest (or second nearest) in the tile:
        // at every pixel of it at least `needed` seeds lie within the reach;
        // a seed always beyond it is neither anywhere in the tile.
        const auto takeWithin = [&](int tx, int x1, int ty, int y1, const std::vector<size_t>& from) {
            bounds.resize(from.size());
            farthest.resize(from.size());
            for (size_t k = 0; k < from.size(); ++k) {
                bounds[k] = distances.Bounds(from[k], tx, x1, ty, y1);
                farthest[k] = bounds[k].second;
            }
            std::nth_element(farthest.begin(), farthest.begin() + ptrdiff_t(needed - 1), farthest.end());
            return farthest[needed - 1];
        };
        std::vector<size_t> everySeed(n);
        for (size_t i = 0; i < n; ++i)
            everySeed[i] = i;
        for (int ty = clip.Top; ty < clip.Bottom; ty += tile) {
            const int y1 = std::min(ty + tile, clip.Bottom) - 1;
            for (int tx = clip.Left; tx < clip.Right; tx += tile) {
                const int x1 = std::min(tx + tile, clip.Right) - 1;
                candidates.clear();
                if (allSeeds || n <= needed) {
                    candidates = everySeed;
                } else if (!tree) {
                    const double reach = takeWithin(tx, x1, ty, y1, everySeed);
                    for (size_t i = 0; i < n; ++i)
                        if (!(bounds[i].first > reach))
                            candidates.push_back(i);
                } else {
                    // A reach from the seeds around the tile (no less than
                    // the reach over all seeds), then every seed that can
                    // be within it, in list order.
                    const double cx = (tx + x1) / 2.0;
                    const double cy = (ty + y1) / 2.0;
                    for (double half = tile;; half *= 2) {
                        nearby.clear();
                        tree->InBox(cx - half, cy - half, cx + half, cy + half, [&](size_t i) { nearby.push_back(i); });
                        if (nearby.size() >= needed || tree->Covers(cx - half, cy - half, cx + half, cy + half))
                            break;
                    }
                    const double reach = takeWithin(tx, x1, ty, y1, nearby);
                    const double r = reach * heaviest * (1 + kBoundSlack) + kBoundSlack;
                    tree->InBox(tx - r, ty - r, x1 + r, y1 + r, [&](size_t i) {
                        if (!(distances.Bounds(i, tx, x1, ty, y1).first > reach))
                            candidates.push_back(i);
                    });
                    std::sort(candidates.begin(), candidates.end());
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

    // Each seed's nearest other seed, through the tree.
    if (n > 1) {
        const TSeedTree neighbours(seeds);
        for (size_t i = 0; i < n; ++i) {
            seeds[i].BestDistance = std::min(seeds[i].BestDistance, neighbours.NearestOther(i, style.Metric));
            seedsSmallest = std::min(seedsSmallest, seeds[i].BestDistance);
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
