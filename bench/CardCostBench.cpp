// What one card costs in a plain build, and Build max over linked data.
// BM_CardCostTierS: a card as most decks draw it (text, shapes, a picture,
// SAVE to a PNG file); BM_CardCostThirtyLines: thirty drawing lines per
// card; BM_CardCostSemicolonLines: ten lines whose coordinates come from a
// ";" sequence. Each reports the time per card ("us_per_card"). BM_BuildMaxLinkedRows:
// Build max with a worker per processor on a deck that links a CSV file of
// 100,000 rows, one small card per row: validating the deck (reading the
// file) once rather than once per worker shows in its wall time.
#include "platform/SystemHelpers.h"
#include "run/BuildMax.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCards = 60;

const char* const kTierS = "CARDS=60\nCARDSIZE=6.3,8.8\nDPI=150\n"
                           "RECTANGLE=1-60,0.2,0.2,5.9,8.4,#F0E8D8\n"
                           "ROUNDRECT=1-60,0.4,0.4,5.5,1.2,#203040,#C0D0E0,0.1,30\n"
                           "FONT=DejaVu Sans,14,B,#FFFFFF\n"
                           "TEXT=1-60,\"Werewolf {\u00a7}\",0.4,0.4,5.5,1.2,center,center\n"
                           "IMAGE=1-60,art.png,0.6,1.8,5.1,3.6\n"
                           "FONT=DejaVu Serif,10,T,#000000\n"
                           "TEXT=1-60,\"Every night one player is eaten; the village votes at dawn.\",0.6,5.6,5.1,2,"
                           "left,wordwrap\n"
                           "ELLIPSE=1-60,5,7.6,0.8,0.8,#A02020\n"
                           "SAVE=1-60,out/card{\u00a7}.png\n";

QByteArray ThirtyLines()
{
    QByteArray script = "CARDS=60\nCARDSIZE=6.3,8.8\nDPI=150\nFONT=DejaVu Sans,8,T,#101010\n";
    for (int i = 0; i < 10; ++i) {
        const QByteArray y = QByteArray::number(0.2 + i * 0.8, 'f', 1);
        script += "RECTANGLE=1-60,0.2," + y + ",5.9,0.7,#E0E8F0|#F0E0D0\n";
        script += "ELLIPSE=1-60,0.3," + y + ",0.6,0.6,#4060A0\n";
        script += "TEXT=1-60,\"Line " + QByteArray::number(i) + " of card {\u00a7}\",1," + y + ",4.5,0.7,left,center\n";
    }
    return script;
}

QString WriteDeck(const QTemporaryDir& folder, const QByteArray& script)
{
    QImage art(300, 200, QImage::Format_RGB32);
    QPainter painter(&art);
    painter.fillRect(art.rect(), QColor(40, 90, 160));
    painter.setBrush(QColor(230, 200, 60));
    painter.drawEllipse(QPoint(150, 100), 70, 70);
    painter.end();
    art.save(folder.filePath(QStringLiteral("art.png")));
    QFile file(folder.filePath(QStringLiteral("bench.qlr")));
    file.open(QIODevice::WriteOnly);
    file.write(script);
    return file.fileName();
}

void CardCost(benchmark::State& state, const QByteArray& script)
{
    QTemporaryDir folder;
    THeadlessHost host(nullptr, false);
    TDMBase settings;
    TScriptSession session(host, settings);
    session.LoadScript(WriteDeck(folder, script));
    session.Log().SetEnabled(false);
    if (!session.Validate()) {
        state.SkipWithError("the deck did not validate");
        return;
    }
    for (auto _ : state)
        session.BuildDeck();
    state.counters["us_per_card"] = benchmark::Counter(double(kCards) * 1e-6, benchmark::Counter::kIsIterationInvariantRate
                                                                                  | benchmark::Counter::kInvert);
}

void BM_CardCostTierS(benchmark::State& state)
{
    CardCost(state, kTierS);
}
BENCHMARK(BM_CardCostTierS)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CardCostThirtyLines(benchmark::State& state)
{
    CardCost(state, ThirtyLines());
}
BENCHMARK(BM_CardCostThirtyLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten lines of coordinate groups from a label of one group per card, which
// the build resolves per card at their ";".
QByteArray SemicolonLines()
{
    QByteArray script = "CARDS=60\nCARDSIZE=6.3,8.8\nDPI=150\n[R]=";
    for (int i = 0; i < kCards; ++i)
        script += (i ? "|" : "") + QByteArray::number(0.1 * (i % 20), 'f', 1) + ",0.2,2,0.6";
    script += "\n";
    for (int i = 0; i < 10; ++i)
        script += "RECTANGLE=1-60,[R],#" + QByteArray::number(0x204060 + i * 0x101010, 16).toUpper() + "\n";
    return script;
}

void BM_CardCostSemicolonLines(benchmark::State& state)
{
    CardCost(state, SemicolonLines());
}
BENCHMARK(BM_CardCostSemicolonLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildMaxLinkedRows(benchmark::State& state)
{
    QTemporaryDir folder;
    QFile csv(folder.filePath(QStringLiteral("rows.csv")));
    csv.open(QIODevice::WriteOnly);
    QByteArray rows = "NAME,VALUE\n";
    for (int i = 1; i <= 100000; ++i)
        rows += "Card " + QByteArray::number(i) + "," + QByteArray::number(i * 7 % 1000) + "\n";
    csv.write(rows);
    csv.close();
    THeadlessHost host(nullptr, false);
    TDMBase settings;
    TScriptSession session(host, settings);
    session.LoadScript(WriteDeck(folder, "LINK=rows.csv\nCARDSIZE=0.5,0.5\nDPI=20\n"));
    session.Log().SetEnabled(false);
    TBuildMaxOptions options;
    options.Threads = ProcessorCount();
    for (auto _ : state) {
        const TBuildMaxResult result = BuildMax(session, options);
        if (!result.Completed)
            state.SkipWithError("the build did not complete");
    }
    state.counters["threads"] = options.Threads;
}
BENCHMARK(BM_BuildMaxLinkedRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace
