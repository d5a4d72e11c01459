#include "run/BuildMax.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "platform/ParallelJobs.h"
#include "platform/SystemHelpers.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "toolkit/CardRange.h"
#include "toolkit/ColorTimeGeometry.h"

#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace {

// Lifts a processor-affinity restriction of the calling thread; the worker
// threads it starts inherit it.
void UseAllProcessors()
{
    cpu_set_t all;
    CPU_ZERO(&all);
    const long processors = sysconf(_SC_NPROCESSORS_CONF);
    for (long cpu = 0; cpu < processors && cpu < CPU_SETSIZE; ++cpu)
        CPU_SET(cpu, &all);
    sched_setaffinity(0, sizeof(all), &all);
}

// One worker: its own settings, silent host, disabled log, engine and deck
// copy, all freed together.
class TThreadEngine {
public:
    TThreadEngine(const TDeck& source, const TDMBase& settings, const TBuildRequest& request)
        : m_settings(settings), m_host(nullptr, false), m_engine(m_log, m_host, m_settings), m_deck(CloneDeck(source)),
          m_request(request)
    {
        m_log.SetEnabled(false);
        m_engine.SetInteractive(false);
    }
    ~TThreadEngine() { Wait(); }
    TThreadEngine(const TThreadEngine&) = delete;
    TThreadEngine& operator=(const TThreadEngine&) = delete;

    // busy counts the workers still building; this one leaves it when done.
    void Start(std::atomic<int>& busy)
    {
        m_thread.Start([this, &busy] {
            Run(busy);
            --busy;
        });
    }
    void Wait() { m_thread.Wait(); }
    const TDeck& Deck() const { return *m_deck; }
    bool Completed() const { return m_completed; }

private:
    void Run(const std::atomic<int>& busy)
    {
        // Every processor already has a worker: a card's parts run here,
        // until this is the last worker still building.
        const TSerialParts serial(busy);
        try {
            // The script was validated once, on the calling thread; the
            // worker builds from the shared copy with a run of its own.
            m_engine.Build(*m_deck, m_request);
            m_completed = m_engine.LastBuild().Completed;
        } catch (...) {
            m_completed = false;
        }
    }

    TDMBase m_settings;
    THeadlessHost m_host;
    TLog m_log;
    TEngine m_engine;
    std::unique_ptr<TDeck> m_deck;
    TBuildRequest m_request; // the worker's slice
    bool m_completed = false;
    TDrawingThread m_thread;
};

} // namespace

TBuildMaxResult BuildMax(TScriptSession& session, const TBuildMaxOptions& options)
{
    TBuildMaxResult result;
    result.Valid = session.Validate();
    if (!result.Valid)
        return result;
    QElapsedTimer clock;
    clock.start();
    const int n = options.Threads > 0 ? options.Threads : qMax(1, ProcessorCount());
    const int cards = session.Deck().Script().CardCount;
    result.Threads = n;
    result.Completed = true;
    {
        // Each worker gets about as many cards to draw: split by position, the
        // workers holding a DUPLEX deck's backs would only wait for the
        // others. A copy goes with the slice it falls in.
        TDMBase settings(session.Settings());
        THeadlessHost host(nullptr, false);
        TLog log;
        log.SetEnabled(false);
        TEngine planner(log, host, settings);
        planner.SetInteractive(false);
        const QStringList slices = SplitRangeByDrawnCards(planner.CardsTheLoopDraws(session.Deck()), n);
        std::vector<std::unique_ptr<TThreadEngine>> workers;
        for (const QString& slice : slices) {
            const qsizetype dash = slice.indexOf(QLatin1Char('-'));
            TBuildRequest request;
            request.FromMainWindow = false;
            request.First = slice.left(dash).toInt();
            request.Last = slice.mid(dash + 1).toInt();
            request.CardsDropped = !options.KeepCards;
            request.BuildsAtOnce = qMin(n, cards);
            request.InThisProcess = true;
            workers.push_back(std::make_unique<TThreadEngine>(session.Deck(), session.Settings(), request));
        }
        result.Workers = int(workers.size());
        UseAllProcessors();
        std::atomic<int> busy(int(workers.size()));
        for (auto& worker : workers)
            worker->Start(busy);
        for (auto& worker : workers) {
            worker->Wait();
            result.Completed = result.Completed && worker->Completed();
            if (options.Inspect)
                options.Inspect(worker->Deck());
            worker.reset();
        }
    }
    result.ElapsedMs = clock.elapsed();
    result.Message = ElapsedText(double(result.ElapsedMs) / 86400000.0) + QStringLiteral(" Threads: ")
        + QString::number(n);
    return result;
}
