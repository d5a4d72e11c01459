#include "run/BuildMax.h"

#include "deck/TDeck.h"
#include "engine/TEngine.h"
#include "platform/ParallelJobs.h"
#include "platform/SystemHelpers.h"
#include "run/ScriptSession.h"
#include "shell/TDMBase.h"
#include "shell/THeadlessHost.h"
#include "shell/TLog.h"
#include "toolkit/ColorTimeGeometry.h"

#include <QElapsedTimer>
#include <QThreadPool>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include <sched.h>

namespace {

// Lifts a processor-affinity restriction of the calling thread: the workers
// are meant to spread over every processor of the machine.
void UseAllProcessors()
{
    cpu_set_t all;
    CPU_ZERO(&all);
    const int processors = ProcessorCount();
    for (int cpu = 0; cpu < processors && cpu < CPU_SETSIZE; ++cpu)
        CPU_SET(cpu, &all);
    sched_setaffinity(0, sizeof(all), &all);
}

// One worker: its own settings, silent host, disabled log, engine and deck
// copy, all freed together.
class TThreadEngine {
public:
    TThreadEngine(const TDeck& source, const QString& text, const TDMBase& settings, int first, int last)
        : m_settings(settings), m_host(nullptr, false), m_engine(m_log, m_host, m_settings), m_deck(CloneDeck(source)),
          m_text(text), m_first(first), m_last(last)
    {
        m_log.SetEnabled(false);
        m_engine.SetInteractive(false);
    }
    ~TThreadEngine() { Wait(); }
    TThreadEngine(const TThreadEngine&) = delete;
    TThreadEngine& operator=(const TThreadEngine&) = delete;

    // The worker runs on a thread of Qt's shared pool, reserved for it: the
    // picture scaling and conversions that Qt spreads over that pool then
    // run on the worker's own thread instead of queueing behind the other
    // workers' pieces. The hand-over goes through a std::mutex of our own.
    void Start()
    {
        QThreadPool& pool = *QThreadPool::globalInstance();
        pool.reserveThread();
        pool.startOnReservedThread([this] {
            Run();
            std::lock_guard<std::mutex> guard(m_lock);
            m_done = true;
            m_ended.notify_all();
        });
        m_started = true;
    }
    void Wait()
    {
        if (!m_started)
            return;
        std::unique_lock<std::mutex> guard(m_lock);
        m_ended.wait(guard, [this] { return m_done; });
    }
    const TDeck& Deck() const { return *m_deck; }
    bool Completed() const { return m_completed; }

private:
    void Run()
    {
        UseAllProcessors();
        // Every processor already has a worker.
        const TSerialParts serial;
        try {
            if (!m_engine.Validate(*m_deck, m_text))
                return;
            // A worker builds its slice itself, never through child processes.
            m_deck->ThreadCount = 1;
            TBuildRequest request;
            request.FromMainWindow = false;
            request.First = m_first;
            request.Last = m_last;
            m_engine.Build(*m_deck, request);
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
    QString m_text;
    int m_first;
    int m_last;
    bool m_completed = false;
    bool m_started = false;
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_done = false;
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
    const int cards = session.Deck().CardCount;
    const QString text = session.ScriptText();
    result.Threads = n;
    result.Completed = true;
    {
        std::vector<std::unique_ptr<TThreadEngine>> workers;
        int built = 0;
        for (int i = 1; i <= n; ++i) {
            const TSlice slice = SliceRange(cards, i, n);
            if (slice.First < 1 || slice.First > slice.Last || slice.First <= built)
                continue;
            built = slice.Last;
            workers.push_back(std::make_unique<TThreadEngine>(session.Deck(), text, session.Settings(), slice.First,
                                                              slice.Last));
        }
        result.Workers = int(workers.size());
        UseAllProcessors();
        for (auto& worker : workers)
            worker->Start();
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
