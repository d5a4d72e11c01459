// A poker card (744 x 1039 pixels at 300 dpi) with a 1200 x 800 JPEG photo
// fitted proportionally into an area and two PNG icons with transparency,
// built through the engine for a deck of 54 cards (IMAGE lines, the shared
// picture cache, the compositor), against a bare QPainter program that
// draws the same pre-decoded pictures at the same places. Each reports the
// time per card; their ratio is what the build adds. The engine's deck is
// built without storing its cards (each build decoding its pictures, or
// keeping them between builds) and storing them as every build does. A
// second deck draws one 600 x 400 PNG with transparency by one IMAGE line
// at its own size, against a bare drawImage of the same picture. Both sides
// run on this thread and report real time: Qt may hand parts of a draw to
// its own threads, which a count of this thread's CPU time would miss.
#include "BenchPictures.h"
#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "images/PngBridge.h"
#include "output/CoreInit.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"

#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCards = 54;
constexpr int kCardWidth = 744;
constexpr int kCardHeight = 1039;

// A photo-like picture: a sky gradient, hills and some texture.
QImage Photo()
{
    QImage photo(1200, 800, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(40, 90, 180));
    sky.setColorAt(1, QColor(250, 210, 150));
    painter.fillRect(photo.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv((90 + i * 11) % 360, 150, 90 + i * 10));
        painter.drawEllipse(QPointF(i * 110.0, 700 - (i % 4) * 40.0), 260, 180);
    }
    for (int i = 0; i < 4000; ++i)
        painter.fillRect(QRect((i * 7919) % 1200, 420 + (i * 104729) % 380, 2, 2), QColor::fromHsv(100, 120, (i * 31) % 200));
    return photo;
}

// The pictures written once into a folder, and their decoded forms.
struct TPictures {
    QTemporaryDir Folder;
    QImage Photo = ::Photo();
    QImage Icon1 = BenchIcon(0);
    QImage Icon2 = BenchIcon(210);
    QImage Cutout = BenchCutout();

    TPictures()
    {
        SaveBitmap32AsPng(Cutout, true, 0, Folder.filePath(QStringLiteral("cutout.png")), 6, 0);
        QImageWriter jpeg(Folder.filePath(QStringLiteral("photo.jpg")), "jpeg");
        jpeg.setQuality(90);
        jpeg.write(Photo);
        SaveBitmap32AsPng(Icon1, true, 0, Folder.filePath(QStringLiteral("icon1.png")), 6, 0);
        SaveBitmap32AsPng(Icon2, true, 0, Folder.filePath(QStringLiteral("icon2.png")), 6, 0);
    }
};

TPictures& Pictures()
{
    static TPictures* pictures = new TPictures;
    return *pictures;
}

// The photo in 0.5, 0.5, 5.3 x 4 cm kept in proportion (flag P), the icons
// in 1 x 1 cm squares below it.
QString Script(bool store)
{
    QString script = QStringLiteral("CARDS=%1\nCARDSIZE=6.3,8.8\nDPI=300\nBORDER=NONE\n"
                                    "IMAGE=1-%1,photo.jpg,0.5,0.5,5.3,4,0,P\n"
                                    "IMAGE=1-%1,icon1.png,0.5,5,1,1\nIMAGE=1-%1,icon2.png,4.8,5,1,1\n")
                         .arg(kCards);
    if (!store)
        script += QStringLiteral("STORE=1-%1,OFF\n").arg(kCards);
    return script;
}

void BuildScript(benchmark::State& state, const QString& script, bool keepPictures)
{
    TPictures& pictures = Pictures();
    QuillorCoreInit();
    THeadlessHost host{nullptr};
    TDMBase settings;
    settings.Main.CacheImg = keepPictures;
    TLog log;
    TEngine engine{log, host, settings};
    TDeck deck{TDeckEnvironment{&host, TDeckEnvironment::Snapshot(settings)}};
    deck.SetFileName(pictures.Folder.filePath(QStringLiteral("deck.qlr")));
    deck.Window.SetGuiAttached(false);
    if (!engine.Validate(deck, script)) {
        state.SkipWithError("the deck is not valid");
        return;
    }
    TBuildRequest request;
    request.FromMainWindow = false;
    request.First = 1;
    request.Last = kCards;
    for (auto _ : state)
        engine.Build(deck, request);
    state.SetItemsProcessed(state.iterations() * kCards);
    state.counters["per card"] = benchmark::Counter(double(state.iterations()) * kCards,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each build decodes the pictures once (cache_img off, the default).
void BM_PictureCardBuild(benchmark::State& state) { BuildScript(state, Script(false), false); }
BENCHMARK(BM_PictureCardBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pictures kept from build to build (cache_img on): drawing alone.
void BM_PictureCardBuildKept(benchmark::State& state) { BuildScript(state, Script(false), true); }
BENCHMARK(BM_PictureCardBuildKept)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PictureCardBuildStored(benchmark::State& state) { BuildScript(state, Script(true), false); }
BENCHMARK(BM_PictureCardBuildStored)->Unit(benchmark::kMillisecond)->UseRealTime();

// 600 x 400 pixels from (100, 200): 5.08 x 3.387 cm at 300 dpi.
constexpr double kCutoutCmX = 100 * 2.54 / 300;
constexpr double kCutoutCmY = 200 * 2.54 / 300;
constexpr double kCutoutCmW = 600 * 2.54 / 300;
constexpr double kCutoutCmH = 400 * 2.54 / 300;

// The picture with transparency by one IMAGE line, kept from build to
// build: what the line adds to a card.
void BM_AlphaPictureCardBuild(benchmark::State& state)
{
    const QString script = QStringLiteral("CARDS=%1\nCARDSIZE=6.3,8.8\nDPI=300\nBORDER=NONE\nSTORE=1-%1,OFF\n"
                                          "IMAGE=1-%1,cutout.png,%2,%3,%4,%5\n")
                               .arg(kCards)
                               .arg(kCutoutCmX, 0, 'f', 6)
                               .arg(kCutoutCmY, 0, 'f', 6)
                               .arg(kCutoutCmW, 0, 'f', 6)
                               .arg(kCutoutCmH, 0, 'f', 6);
    BuildScript(state, script, true);
}
BENCHMARK(BM_AlphaPictureCardBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// A card with no line at all, to tell the IMAGE line's share.
void BM_EmptyCardBuild(benchmark::State& state)
{
    BuildScript(state, QStringLiteral("CARDS=%1\nCARDSIZE=6.3,8.8\nDPI=300\nBORDER=NONE\nSTORE=1-%1,OFF\n").arg(kCards),
                true);
}
BENCHMARK(BM_EmptyCardBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// Cards made by hand: a white card painted by paint, card after card.
template <class Paint>
void BareCards(benchmark::State& state, Paint paint)
{
    for (auto _ : state) {
        for (int card = 0; card < kCards; ++card) {
            QImage surface(kCardWidth, kCardHeight, QImage::Format_ARGB32_Premultiplied);
            surface.fill(Qt::white);
            QPainter painter(&surface);
            paint(painter);
            painter.end();
            benchmark::DoNotOptimize(surface.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCards);
    state.counters["per card"] = benchmark::Counter(double(state.iterations()) * kCards,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same card by hand: the pre-decoded picture drawn at its size.
void BM_AlphaPictureCardBareQPainter(benchmark::State& state)
{
    const QImage& cutout = Pictures().Cutout;
    BareCards(state, [&cutout](QPainter& painter) { painter.drawImage(QPoint(100, 200), cutout); });
}
BENCHMARK(BM_AlphaPictureCardBareQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

// A white card alone by hand.
void BM_EmptyCardBareQPainter(benchmark::State& state)
{
    BareCards(state, [](QPainter&) {});
}
BENCHMARK(BM_EmptyCardBareQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same card by hand: pre-decoded pictures drawn with smooth scaling
// into the rectangles the script's lines give (the photo's fitted one).
void BM_PictureCardBareQPainter(benchmark::State& state)
{
    TPictures& pictures = Pictures();
    // 5.3 x 4 cm at 300 dpi from (59, 59): 626 x 472, the 3:2 photo fitted
    // is 626 x 417, centred vertically.
    const QRect photo(59, 59 + (472 - 417) / 2, 626, 417);
    const QRect icon1(59, 591, 118, 118);
    const QRect icon2(567, 591, 118, 118);
    BareCards(state, [&](QPainter& painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(photo, pictures.Photo);
        painter.drawImage(icon1, pictures.Icon1);
        painter.drawImage(icon2, pictures.Icon2);
    });
}
BENCHMARK(BM_PictureCardBareQPainter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
