// A card of 20 shapes (rectangles, ellipses, linear and radial gradient
// fills) built by the engine, against a bare QPainter program drawing the
// same shapes on an image of the same size: the cost per card of the shape
// lines beside the drawing itself.
#include "BenchDeck.h"
#include "ProcessCpu.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The card: 6 x 9 cm at 100 pixels per cm.
constexpr int kWidth = 600;
constexpr int kHeight = 900;
constexpr int kCards = 20;

enum TShapeKind { kRectangle, kEllipse, kLinear, kRadial };

struct TBenchShape {
    TShapeKind Kind;
    double Angle; // of a linear gradient
    const char* Outline;
    const char* Inside;
    const char* EndColour; // of a gradient
};

// 8 rectangles, 6 ellipses, 3 linear and 3 radial gradients, laid out in a
// grid of 4 columns and 5 rows.
const TBenchShape kShapes[] = {
    {kRectangle, 0, "#202020", "#FF0000", ""},  {kEllipse, 0, "#202020", "#00A000", ""},
    {kLinear, 0, "#202020", "#FF0000", "#0000FF"}, {kRectangle, 0, "#000080", "#FFFF00", ""},
    {kRadial, 0, "#202020", "#FFFFFF", "#000080"}, {kRectangle, 0, "#202020", "#C0C0C0", ""},
    {kEllipse, 0, "#800000", "#FF8000", ""},    {kRectangle, 0, "#202020", "#00FFFF", ""},
    {kLinear, 90, "#202020", "#FFFF00", "#008000"}, {kEllipse, 0, "#202020", "#8000FF", ""},
    {kRectangle, 0, "#202020", "#FF00FF", ""},  {kRadial, 0, "#202020", "#FFFF00", "#800000"},
    {kEllipse, 0, "#004000", "#80FF80", ""},    {kRectangle, 0, "#202020", "#804000", ""},
    {kLinear, 45, "#202020", "#FFFFFF", "#000000"}, {kEllipse, 0, "#202020", "#0080FF", ""},
    {kRectangle, 0, "#202020", "#808000", ""},  {kEllipse, 0, "#202020", "#FFC0C0", ""},
    {kRadial, 0, "#202020", "#00FF00", "#000040"}, {kRectangle, 0, "#202020", "#408080", ""},
};

// Box i in pixels: cells of 150 x 180, shapes of 130 x 150.
QRect Box(int i)
{
    return QRect(10 + (i % 4) * 150, 15 + (i / 4) * 180, 130, 150);
}

QString ShapeScript()
{
    QString script = QStringLiteral("CARDS=%1\nCARDSIZE=6,9\nDPI=254\nBORDER=NONE\nSTORE=1-%1,OFF\n").arg(kCards);
    for (int i = 0; i < 20; ++i) {
        const TBenchShape& s = kShapes[i];
        const QRect box = Box(i);
        const QString place = QStringLiteral("1-%1,%2,%3,%4,%5")
                                  .arg(kCards)
                                  .arg(box.x() / 100.0)
                                  .arg(box.y() / 100.0)
                                  .arg(box.width() / 100.0)
                                  .arg(box.height() / 100.0);
        QString inside = QString::fromLatin1(s.Inside);
        if (s.Kind == kLinear)
            inside += QString::fromLatin1(s.EndColour) + QStringLiteral("@%1").arg(s.Angle);
        else if (s.Kind == kRadial)
            inside += QString::fromLatin1(s.EndColour) + QStringLiteral("@360");
        const bool round = s.Kind == kEllipse || s.Kind == kRadial;
        script += (round ? QStringLiteral("ELLIPSE=") : QStringLiteral("RECTANGLE=")) + place
            + QStringLiteral(",%1,%2,0.02\n").arg(QString::fromLatin1(s.Outline), inside);
    }
    return script;
}

QColor Colour(const char* text)
{
    return QColor(QString::fromLatin1(text));
}

// The same shapes as a program would draw them with QPainter alone.
void DrawShapes(QImage& card)
{
    card.fill(Qt::white);
    QPainter painter(&card);
    for (int i = 0; i < 20; ++i) {
        const TBenchShape& s = kShapes[i];
        const QRectF box(Box(i).adjusted(0, 0, 1, 1));
        painter.setPen(QPen(Colour(s.Outline), 2));
        if (s.Kind == kLinear) {
            // The engine's axis: half the width long, half the height for
            // angles from 45 to 134 degrees, through the centre.
            const double a = s.Angle * M_PI / 180;
            const QPointF c = box.center();
            const double length = (s.Angle >= 45 && s.Angle < 135 ? box.height() : box.width()) / 2;
            const QPointF half(std::cos(a) * length, -std::sin(a) * length);
            QLinearGradient gradient(c + half, c - half);
            gradient.setColorAt(0, Colour(s.Inside));
            gradient.setColorAt(1, Colour(s.EndColour));
            painter.setBrush(gradient);
        } else if (s.Kind == kRadial) {
            QRadialGradient gradient(box.center(), std::hypot(box.width(), box.height()) / 2);
            gradient.setColorAt(0, Colour(s.Inside));
            gradient.setColorAt(1, Colour(s.EndColour));
            painter.setBrush(gradient);
        } else {
            painter.setBrush(Colour(s.Inside));
        }
        if (s.Kind == kRectangle || s.Kind == kLinear)
            painter.drawRect(box);
        else
            painter.drawEllipse(box);
    }
}

void PerCard(benchmark::State& state, int cards)
{
    state.counters["per card"] = benchmark::Counter(double(cards), benchmark::Counter::kIsIterationInvariantRate
                                                                       | benchmark::Counter::kInvert);
}

// The whole build of 20 cards: per card the background, 20 shape lines and
// the card's conversion; the card store is off.
void BM_ShapeCardBuild(benchmark::State& state)
{
    TBenchDeck bench(ShapeScript());
    const TAllThreadsCpu cpu;
    for (auto _ : state)
        bench.Build();
    cpu.Report(state);
    PerCard(state, kCards);
}
BENCHMARK(BM_ShapeCardBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShapeCardQPainter(benchmark::State& state)
{
    QImage card(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const TAllThreadsCpu cpu;
    for (auto _ : state) {
        for (int i = 0; i < kCards; ++i) {
            DrawShapes(card);
            benchmark::DoNotOptimize(card.constBits());
        }
    }
    cpu.Report(state);
    PerCard(state, kCards);
}
BENCHMARK(BM_ShapeCardQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
