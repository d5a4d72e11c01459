// The advanced shapes per card: VORONOI with 100 seeds on a card of 825 x
// 1125 pixels against a plain nearest-seed loop writing the same pixels,
// and with 10,000 to 100,000 seeds on a small card; a
// card with a MANDALA and a three-section TRACK against a bare QPainter
// program drawing the very paths they draw; and QRCODE.
#include "BenchDeck.h"
#include "ProcessCpu.h"

#include "shapes/Mandala.h"
#include "shapes/ShapeGeometry.h"
#include "shapes/StrokePainter.h"
#include "shapes/TrackSection.h"
#include "shapes/VoronoiRenderer.h"
#include "toolkit/TRandom.h"

#include <QImage>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kCards = 10;

void PerCard(benchmark::State& state, int cards)
{
    state.counters["per card"] = benchmark::Counter(double(cards), benchmark::Counter::kIsIterationInvariantRate
                                                                       | benchmark::Counter::kInvert);
}

// ---- VORONOI ----

// 825 x 1125 pixels: 8.25 x 11.25 cm at 100 pixels per cm.
constexpr int kVoronoiWidth = 825;
constexpr int kVoronoiHeight = 1125;
constexpr int kSeeds = 100;

struct TBenchSeed {
    int X; // pixels, the frame's middle
    int Y;
    QRgb Colour;
};

std::vector<TBenchSeed> BenchSeeds()
{
    std::vector<TBenchSeed> seeds;
    quint32 state = 2024;
    const auto next = [&state](int n) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(n));
    };
    for (int i = 0; i < kSeeds; ++i) {
        const int x = 10 + next(805);
        const int y = 10 + next(1105);
        seeds.push_back({x, y, qRgb(next(256), next(256), next(256))});
    }
    return seeds;
}

// Frames of 2 x 2 pixels around each seed, tagged with its colour; the
// cells over the whole card (no CORRECTION, so exactly its pixels).
QString VoronoiScript(const char* flags)
{
    QString script
        = QStringLiteral("CARDS=%1\nCARDSIZE=8.25,11.25\nDPI=254\nBORDER=NONE\nSTORE=1-%1,OFF\n").arg(kCards);
    int i = 0;
    for (const TBenchSeed& s : BenchSeeds())
        script += QStringLiteral("<SEED%1>=%2,%3,0.02,0.02,%4\n")
                      .arg(++i)
                      .arg((s.X - 1) / 100.0)
                      .arg((s.Y - 1) / 100.0)
                      .arg(QColor(s.Colour).name().toUpper());
    script += QStringLiteral("CORRECTION=1-%1,OFF\nVORONOI=1-%1,0,0,8.25,11.25,SEED*,%2\n")
                  .arg(kCards)
                  .arg(QLatin1String(flags));
    return script;
}

void BM_VoronoiCardBuild(benchmark::State& state)
{
    // 0 Euclidean, 1 Minkowski, 2 Minkowski with cells blended over all
    // seeds (every seed's distance at every pixel).
    const char* const flags[] = {"E", "K", "KR"};
    TBenchDeck bench(VoronoiScript(flags[state.range(0)]));
    for (auto _ : state)
        bench.Build();
    PerCard(state, kCards);
}
BENCHMARK(BM_VoronoiCardBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Every pixel asks every seed, as a program without any search structure
// would, and takes the nearest seed's colour.
void BM_VoronoiBruteForce(benchmark::State& state)
{
    const int metric = state.range(0) == 0 ? 0 : 2;
    const std::vector<TBenchSeed> seeds = BenchSeeds();
    QImage card(kVoronoiWidth, kVoronoiHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int c = 0; c < kCards; ++c) {
            for (int y = 0; y < kVoronoiHeight; ++y) {
                auto* row = reinterpret_cast<QRgb*>(card.scanLine(y));
                for (int x = 0; x < kVoronoiWidth; ++x) {
                    size_t nearest = 0;
                    double best = 0;
                    for (size_t i = 0; i < seeds.size(); ++i) {
                        const double d = PointDistanceF(QPointF(x, y), QPointF(seeds[i].X, seeds[i].Y), metric);
                        if (i == 0 || d < best) {
                            best = d;
                            nearest = i;
                        }
                    }
                    row[x] = seeds[nearest].Colour;
                }
            }
            benchmark::DoNotOptimize(card.constBits());
        }
    }
    PerCard(state, kCards);
}
BENCHMARK(BM_VoronoiBruteForce)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Many seeds on a small card (79 x 79 pixels, as a frame grid denser than
// the pixels gives): the painter, its seeds found through the tree, grows
// with the seeds about linearly; arg 1 adds gradient cells whose extent is
// the nearest other seed, so each seed's neighbour is looked for too.
std::vector<TVoroSeed> ManyBenchSeeds(int n, bool gradients)
{
    std::vector<TVoroSeed> seeds;
    quint32 state = 77;
    const auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return int((state >> 8) % quint32(range));
    };
    const auto colour = [](const QString& text) { return TColor(text.mid(1).toUInt(nullptr, 16)); };
    for (int i = 0; i < n; ++i)
        seeds.emplace_back(QPointF(next(7900) / 100.0, next(7900) / 100.0), TColor(next(0x1000000)), 1.0,
                           gradients && i % 4 == 0 ? QStringLiteral("#000000#FFFFFF") : QString(), colour);
    return seeds;
}

void BM_VoronoiManySeeds(benchmark::State& state)
{
    const std::vector<TVoroSeed> made = ManyBenchSeeds(int(state.range(0)), state.range(1) != 0);
    TVoronoiStyle style;
    style.ByArea = state.range(1) == 0;
    QImage card(79, 79, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::vector<TVoroSeed> seeds = made;
        DrawVoronoi(card, TRect{0, 0, 79, 79}, seeds, style);
        benchmark::DoNotOptimize(card.constBits());
    }
    state.counters["per seed"] = benchmark::Counter(double(made.size()), benchmark::Counter::kIsIterationInvariantRate
                                                                             | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VoronoiManySeeds)
    ->Args({10000, 0})->Args({30000, 0})->Args({100000, 0})
    ->Args({10000, 1})->Args({30000, 1})->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// The nearest other seed of every seed by asking every other seed, as the
// painter once did: the square of the seeds (10,000 only).
void BM_VoronoiNeighboursEveryPair(benchmark::State& state)
{
    const std::vector<TVoroSeed> seeds = ManyBenchSeeds(int(state.range(0)), false);
    for (auto _ : state) {
        double smallest = 2147483647.0;
        for (size_t i = 0; i < seeds.size(); ++i)
            for (size_t j = 0; j < seeds.size(); ++j)
                if (i != j)
                    smallest = std::min(smallest, PointDistanceF(QPointF(seeds[i].X, seeds[i].Y),
                                                                 QPointF(seeds[j].X, seeds[j].Y), 0));
        benchmark::DoNotOptimize(smallest);
    }
}
BENCHMARK(BM_VoronoiNeighboursEveryPair)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- MANDALA and TRACK ----

constexpr int kPatternWidth = 600;
constexpr int kPatternHeight = 900;

// A card of 6 x 9 cm at 100 pixels per cm.
QString PatternScript()
{
    return QStringLiteral("CARDS=%1\nCARDSIZE=6,9\nDPI=254\nBORDER=NONE\nSTORE=1-%1,OFF\n"
                          "MANDALA=1-%1,0.5,0.5,5,5\n"
                          "TRACK=1-%1,0.5,6.5,2.5,6.5,0.8,#303030,4,8,SE\n"
                          "TRACK=1-%1,3.5,7.5,5.5,7.5,0.8,#303030,4,8,SEC,,1,1\n"
                          "TRACK=1-%1,4,8.7,1,8.7,0.8,#303030,4,8,SEL\n")
        .arg(kCards);
}

void BM_MandalaTrackCardBuild(benchmark::State& state)
{
    TBenchDeck bench(PatternScript());
    const TAllThreadsCpu cpu;
    for (auto _ : state)
        bench.Build();
    cpu.Report(state);
    PerCard(state, kCards);
}
BENCHMARK(BM_MandalaTrackCardBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a bare QPainter program draws: the paths, polygons and points with
// their pen, brush and clip, recorded from the drawing code once.
struct TRecordedOp {
    enum Kind { Path, Polygon, Points } What = Path;
    QPainterPath Shape;
    QPolygonF Corners;
    QPen Pen;
    QBrush Brush;
    QRect Clip; // empty: none
};

class TRecordingEngine : public QPaintEngine {
public:
    std::vector<TRecordedOp> Ops;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & (DirtyClipRegion | DirtyClipPath | DirtyClipEnabled))
            m_clip = state.isClipEnabled() ? state.clipRegion().boundingRect() : QRect();
    }
    void drawPath(const QPainterPath& path) override { Ops.push_back({TRecordedOp::Path, path, {}, m_pen, m_brush, m_clip}); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        Ops.push_back({TRecordedOp::Polygon, {}, QPolygonF(QList<QPointF>(points, points + count)), m_pen, m_brush, m_clip});
    }
    void drawPoints(const QPointF* points, int count) override
    {
        Ops.push_back({TRecordedOp::Points, {}, QPolygonF(QList<QPointF>(points, points + count)), m_pen, m_brush, m_clip});
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    QPen m_pen;
    QBrush m_brush;
    QRect m_clip;
};

class TRecordingDevice : public QPaintDevice {
public:
    TRecordingEngine Engine;
    QPaintEngine* paintEngine() const override { return const_cast<TRecordingEngine*>(&Engine); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return kPatternWidth;
        case PdmHeight: return kPatternHeight;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }
};

// The same mandala (settings and generator seed) and the same three track
// sections as the card's lines, drawn once into the recorder.
std::vector<TRecordedOp> RecordedPatterns(quint32 seed)
{
    TRecordingDevice device;
    QPainter painter(&device);
    TRandom random(seed);
    TMandalaSettings mandala;
    mandala.MinLength = 500 / 10;
    mandala.MaxLength = 500 / 5;
    TMandala(painter, TRect{50, 50, 551, 551}, QSize(kPatternWidth, kPatternHeight), random).Draw(mandala);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    TStrokePainter stroke(painter);
    std::vector<TTrack> tracks;
    TTrackSection section;
    section.Width = 80;
    section.Lanes = 4;
    section.Spaces = 8;
    section.CloseStart = section.CloseEnd = true;
    const std::pair<QPoint, QPoint> ends[] = {{{50, 650}, {250, 650}}, {{350, 750}, {550, 750}},
                                             {{400, 870}, {100, 870}}};
    const TTrackLink links[] = {TTrackLink::None, TTrackLink::Curved, TTrackLink::Straight};
    for (int i = 0; i < 3; ++i) {
        section.Start = ends[i].first;
        section.End = ends[i].second;
        section.Link = links[i];
        DrawTrackSection(stroke, tracks, section);
    }
    painter.end();
    return std::move(device.Engine.Ops);
}

void BM_MandalaTrackQPainter(benchmark::State& state)
{
    const std::vector<TRecordedOp> ops = RecordedPatterns(TBenchDeck(PatternScript()).deck.Run.Random.CurrentSeed());
    QImage card(kPatternWidth, kPatternHeight, QImage::Format_ARGB32_Premultiplied);
    const TAllThreadsCpu cpu;
    for (auto _ : state) {
        for (int c = 0; c < kCards; ++c) {
            card.fill(Qt::white);
            QPainter painter(&card);
            for (const TRecordedOp& op : ops) {
                if (op.Clip.isEmpty())
                    painter.setClipping(false);
                else
                    painter.setClipRect(op.Clip);
                painter.setPen(op.Pen);
                painter.setBrush(op.Brush);
                if (op.What == TRecordedOp::Path)
                    painter.drawPath(op.Shape);
                else if (op.What == TRecordedOp::Polygon)
                    painter.drawPolygon(op.Corners);
                else
                    painter.drawPoints(op.Corners);
            }
            painter.end();
            benchmark::DoNotOptimize(card.constBits());
        }
    }
    cpu.Report(state);
    state.counters["operations"] = double(ops.size());
    PerCard(state, kCards);
}
BENCHMARK(BM_MandalaTrackQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- QRCODE ----

void BM_QrCodeCardBuild(benchmark::State& state)
{
    TBenchDeck bench(QStringLiteral("CARDS=%1\nCARDSIZE=6,9\nDPI=254\nBORDER=NONE\nSTORE=1-%1,OFF\n"
                                    "QRCODE=1-%1,https://example.org/quillor/cards/{§},1,2,4,4\n")
                         .arg(kCards));
    for (auto _ : state)
        bench.Build();
    PerCard(state, kCards);
}
BENCHMARK(BM_QrCodeCardBuild)->Unit(benchmark::kMillisecond);

} // namespace
