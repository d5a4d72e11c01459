// The in-memory card store: the cost of storing and fetching a card of
// 744 x 1039 pixels, and the memory 5,400 such cards take.
#include "ProcessCpu.h"
#include "SampleCard.h"
#include "store/CardCodec.h"
#include "store/TDMData.h"
#include "platform/ParallelJobs.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QPainter>

#include <chrono>
#include <optional>
#include <vector>

namespace {

constexpr int kWidth = 744;
constexpr int kHeight = 1039;
constexpr int kDeckSize = 5400;
// Distinct cards drawn for the deck; drawing all 5,400 would take longer
// than storing them.
constexpr int kVariants = 54;

const std::vector<QImage>& Cards(bool heavy = false)
{
    static const auto draw = [](bool heavyCards) {
        std::vector<QImage> drawn;
        for (int i = 0; i < kVariants; ++i)
            drawn.push_back(SampleCard(kWidth, kHeight, i + 1, heavyCards));
        return drawn;
    };
    static const std::vector<QImage> cards = draw(false);
    static const std::vector<QImage> heavyCards = draw(true);
    return heavy ? heavyCards : cards;
}

double ResidentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / 1048576.0 : 0;
}

void BM_StoreCard(benchmark::State& state)
{
    TDMData store;
    const std::vector<QImage>& cards = Cards();
    int num = 0;
    const TAllThreadsCpu cpu;
    for (auto _ : state) {
        store.StoreCard(num % kDeckSize + 1, cards[size_t(num % kVariants)]);
        ++num;
    }
    cpu.Report(state);
}
BENCHMARK(BM_StoreCard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FetchCard(benchmark::State& state)
{
    TDMData store;
    const std::vector<QImage>& cards = Cards();
    for (int i = 0; i < kVariants; ++i)
        store.StoreCard(i + 1, cards[size_t(i)]);
    int num = 0;
    const TAllThreadsCpu cpu;
    for (auto _ : state) {
        const QImage card = store.Card(num % kVariants + 1);
        benchmark::DoNotOptimize(card.constBits());
        ++num;
    }
    cpu.Report(state);
}
BENCHMARK(BM_FetchCard)->Unit(benchmark::kMillisecond)->UseRealTime();

// The packing of a poker card at 300 DPI that is mostly paper: white with
// four lines of text, as most cards are. One thread, as a Build max worker
// packs its cards.
void BM_EncodeTextCard(benchmark::State& state)
{
    QImage card(744, 1039, QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::white);
    {
        QPainter painter(&card);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
        painter.drawText(QRect(40, 40, 660, 120), Qt::AlignCenter, QStringLiteral("Werewolf of the Woods"));
        painter.setFont(QFont(QStringLiteral("DejaVu Serif"), 28));
        painter.drawText(QRect(60, 300, 620, 400), Qt::TextWordWrap,
                         QStringLiteral("When this card is played, every other player draws two cards and discards "
                                        "one of their choice; then the night falls again."));
        painter.drawText(QRect(500, 950, 200, 60), Qt::AlignRight, QStringLiteral("17/540"));
    }
    const TSerialParts serial;
    for (auto _ : state) {
        const QByteArray packed = CardCodec::EncodeOpaque(card);
        benchmark::DoNotOptimize(packed.constData());
    }
}
BENCHMARK(BM_EncodeTextCard)->Unit(benchmark::kMicrosecond);

// The packing and unpacking of the heavy card, whose gradients leave few
// pixels predicted exactly, as photographs do. Argument 0: on one thread,
// as a Build max worker packs its cards; 1: in bands on all processors,
// with the CPU time of all threads.
void BM_EncodeHeavyCard(benchmark::State& state)
{
    const QImage& card = Cards(true)[1];
    std::optional<TSerialParts> serial;
    if (state.range(0) == 0)
        serial.emplace();
    qsizetype size = 0;
    const TAllThreadsCpu cpu;
    for (auto _ : state) {
        const QByteArray packed = CardCodec::Encode(card);
        size = packed.size();
        benchmark::DoNotOptimize(packed.constData());
    }
    cpu.Report(state);
    state.counters["packed_KB"] = double(size) / 1024.0;
}
BENCHMARK(BM_EncodeHeavyCard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeHeavyCard(benchmark::State& state)
{
    const QByteArray packed = CardCodec::Encode(Cards(true)[1]);
    std::optional<TSerialParts> serial;
    if (state.range(0) == 0)
        serial.emplace();
    const TAllThreadsCpu cpu;
    for (auto _ : state) {
        const QImage card = CardCodec::Decode(packed);
        benchmark::DoNotOptimize(card.constBits());
    }
    cpu.Report(state);
}
BENCHMARK(BM_DecodeHeavyCard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole deck of 5,400 cards: the time per card and the memory it takes,
// both as the packed size and as the process's resident memory.
void BM_StoreDeckOf5400(benchmark::State& state)
{
    const std::vector<QImage>& cards = Cards(state.range(0) != 0);
    double packed = 0;
    for (const QImage& card : cards)
        packed += double(CardCodec::Encode(card).size());
    for (auto _ : state) {
        const double before = ResidentMegabytes();
        TDMData store;
        const auto start = std::chrono::steady_clock::now();
        for (int num = 1; num <= kDeckSize; ++num)
            store.StoreCard(num, cards[size_t(num % kVariants)]);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        state.counters["ms_per_card"] = took.count() / kDeckSize;
        state.counters["resident_MB"] = ResidentMegabytes() - before;
    }
    state.counters["packed_KB_per_card"] = packed / kVariants / 1024.0;
    state.counters["packed_MB_deck"] = packed / kVariants * kDeckSize / 1048576.0;
}
// Argument 1: the heavy card.
BENCHMARK(BM_StoreDeckOf5400)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
