// A poker card (744 x 1039 pixels at 300 dpi) with a 1200 x 800 JPEG photo
// fitted proportionally into an area and two PNG icons with transparency,
// built through the engine for a deck of 54 cards (IMAGE lines, the shared
// picture cache, the compositor), against a bare QPainter program that
// draws the same pre-decoded pictures at the same places. Each reports the
// time per card; their ratio is what the build adds. The engine's deck is
// built without storing its cards (each build decoding its pictures, or
// keeping them between builds) and storing them as every build does.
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

    TPictures()
    {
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

void BuildDeck(benchmark::State& state, bool store, bool keepPictures)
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
    if (!engine.Validate(deck, Script(store))) {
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
void BM_PictureCardBuild(benchmark::State& state) { BuildDeck(state, false, false); }
BENCHMARK(BM_PictureCardBuild)->Unit(benchmark::kMillisecond);

// The pictures kept from build to build (cache_img on): drawing alone.
void BM_PictureCardBuildKept(benchmark::State& state) { BuildDeck(state, false, true); }
BENCHMARK(BM_PictureCardBuildKept)->Unit(benchmark::kMillisecond);

void BM_PictureCardBuildStored(benchmark::State& state) { BuildDeck(state, true, false); }
BENCHMARK(BM_PictureCardBuildStored)->Unit(benchmark::kMillisecond);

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
    for (auto _ : state) {
        for (int card = 0; card < kCards; ++card) {
            QImage surface(kCardWidth, kCardHeight, QImage::Format_ARGB32_Premultiplied);
            surface.fill(Qt::white);
            QPainter painter(&surface);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(photo, pictures.Photo);
            painter.drawImage(icon1, pictures.Icon1);
            painter.drawImage(icon2, pictures.Icon2);
            painter.end();
            benchmark::DoNotOptimize(surface.constBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCards);
    state.counters["per card"] = benchmark::Counter(double(state.iterations()) * kCards,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PictureCardBareQPainter)->Unit(benchmark::kMillisecond);

} // namespace
