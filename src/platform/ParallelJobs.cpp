#include "platform/ParallelJobs.h"

#include "platform/Sanitizers.h"
#include "platform/SystemHelpers.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Helper threads of our own, made on first need and kept: work that runs in
// another pool can use them without waiting for itself, and every hand-over
// goes through std::mutex, which the thread checker sees.
class THelpers {
public:
    static THelpers& Instance()
    {
        // Never destroyed: helpers may still wait on it while the program ends.
        static THelpers* helpers = new THelpers;
        return *helpers;
    }

    int MaxThreads() const { return m_maxThreads; }

    void Start(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_jobs.push_back(std::move(job));
            if (m_idle == 0 && int(m_threadCount) < m_maxThreads) {
                ++m_threadCount;
                std::thread([this] { Loop(); }).detach();
            }
        }
        m_wake.notify_one();
    }

private:
    // As many as the processors this process may run on, less the caller's:
    // a run pinned to one core does its parts on its own thread instead of
    // switching between helpers that each warm their own working memory.
    THelpers() : m_maxThreads(ProcessorCount() - 1) {}

    void Loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> guard(m_lock);
                ++m_idle;
                m_wake.wait(guard, [this] { return !m_jobs.empty(); });
                --m_idle;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            job();
        }
    }

    const int m_maxThreads;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    int m_idle = 0;
    int m_threadCount = 0;
};

struct TShared {
    std::function<void(int)> Part;
    int Count = 0;
    std::atomic<int> Next{0};
    std::mutex Lock;
    std::condition_variable AllDone;
    int Done = 0;

    // Takes parts until none is left.
    void Work()
    {
        for (int part = Next++; part < Count; part = Next++) {
            Part(part);
            std::lock_guard<std::mutex> guard(Lock);
            if (++Done == Count)
                AllDone.notify_all();
        }
    }
};

thread_local bool t_serial = false;
// The group whose other busy workers keep the parts serial; none: always.
thread_local const std::atomic<int>* t_busy = nullptr;

} // namespace

TSerialParts::TSerialParts() : m_before(t_serial), m_busyBefore(t_busy)
{
    t_serial = true;
    t_busy = nullptr;
}

TSerialParts::TSerialParts(const std::atomic<int>& busy) : m_before(t_serial), m_busyBefore(t_busy)
{
    t_serial = true;
    t_busy = &busy;
}

TSerialParts::~TSerialParts()
{
    t_serial = m_before;
    t_busy = m_busyBefore;
}

void RunParts(int count, const std::function<void(int part)>& part)
{
    if (count <= 0)
        return;
    if (count == 1 || PartsRunSerially()) {
        for (int i = 0; i < count; ++i)
            part(i);
        return;
    }
    auto shared = std::make_shared<TShared>();
    shared->Part = part;
    shared->Count = count;
    THelpers& helpers = THelpers::Instance();
    const int wanted = std::min(count - 1, helpers.MaxThreads());
    for (int i = 0; i < wanted; ++i)
        helpers.Start([shared] { shared->Work(); });
    shared->Work();
    std::unique_lock<std::mutex> guard(shared->Lock);
    shared->AllDone.wait(guard, [&] { return shared->Done == shared->Count; });
}

TDrawingThread::~TDrawingThread()
{
    Wait();
}

void TDrawingThread::Start(std::function<void()> work)
{
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        m_work = std::move(work);
        m_running = true;
    }
    // The pool's own hand-over is not one the thread checker sees.
    SanitizerHandOver(this);
    // Every worker runs at once, beyond the pool's count, with room left for
    // Qt's own splits of threads outside the pool.
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(
        std::max(pool->maxThreadCount(), pool->activeThreadCount() + 1 + QThread::idealThreadCount()));
    pool->start([this] {
        SanitizerTakeOver(this);
        std::function<void()> work;
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            work = std::move(m_work);
        }
        work();
        // What the work holds goes before the end is told: its owner may go
        // as soon as Wait returns.
        work = nullptr;
        // Told under the lock: once Wait has seen it, nothing here touches
        // the object again.
        const std::lock_guard<std::mutex> guard(m_lock);
        m_running = false;
        m_ended.notify_all();
    });
}

void TDrawingThread::Wait()
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_ended.wait(guard, [this] { return !m_running; });
}

void RunOnDrawingThread(const std::function<void()>& work)
{
    const bool serial = t_serial;
    const std::atomic<int>* busy = t_busy;
    std::exception_ptr failure;
    TDrawingThread thread;
    thread.Start([&] {
        try {
            std::optional<TSerialParts> scope;
            if (serial && busy)
                scope.emplace(*busy);
            else if (serial)
                scope.emplace();
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    thread.Wait();
    if (failure)
        std::rethrow_exception(failure);
}

bool SerialPartsActive()
{
    return t_serial;
}

bool PartsRunSerially()
{
    return (t_serial && (t_busy == nullptr || t_busy->load(std::memory_order_relaxed) > 1))
        || THelpers::Instance().MaxThreads() == 0;
}

struct TJobQueue::TState {
    struct TJob {
        std::function<void()> Work;
        std::function<void()> Finish;
        bool Serial = false;
        bool Done = false;
    };
    std::mutex Lock;
    std::condition_variable Wake;   // the worker: a job to do, or the end
    std::condition_variable Ended;  // the caller: a job done
    // Every job given and not yet finished, oldest first; the worker takes
    // them in this order.
    std::deque<std::shared_ptr<TJob>> Jobs;
    size_t NextToRun = 0;
    bool Stopping = false;
    std::thread Worker;

    // A job reports its own failures; one that throws all the same must
    // not end the program or leave its caller waiting.
    static void RunWork(const TJob& job)
    {
        try {
            std::optional<TSerialParts> serial;
            if (job.Serial)
                serial.emplace();
            job.Work();
        } catch (...) {
        }
    }

    void Loop()
    {
        for (;;) {
            std::shared_ptr<TJob> job;
            {
                std::unique_lock<std::mutex> guard(Lock);
                Wake.wait(guard, [this] { return Stopping || NextToRun < Jobs.size(); });
                if (NextToRun >= Jobs.size())
                    return;
                job = Jobs[NextToRun++];
            }
            RunWork(*job);
            {
                std::lock_guard<std::mutex> guard(Lock);
                job->Done = true;
            }
            Ended.notify_all();
        }
    }
};

TJobQueue::TJobQueue(int bound) : m_bound(std::max(0, bound)), m(std::make_unique<TState>()) {}

TJobQueue::~TJobQueue()
{
    Wait();
    {
        std::lock_guard<std::mutex> guard(m->Lock);
        m->Stopping = true;
    }
    m->Wake.notify_all();
    if (m->Worker.joinable())
        m->Worker.join();
}

void TJobQueue::Start(std::function<void()> work, std::function<void()> finish)
{
    Collect();
    if (m_bound == 0) {
        const TState::TJob job{std::move(work), std::move(finish), t_serial};
        TState::RunWork(job);
        if (job.Finish)
            job.Finish();
        return;
    }
    while (Pending() >= m_bound)
        FinishFront(true);
    auto job = std::make_shared<TState::TJob>();
    job->Work = std::move(work);
    job->Finish = std::move(finish);
    job->Serial = t_serial;
    {
        std::lock_guard<std::mutex> guard(m->Lock);
        m->Jobs.push_back(std::move(job));
        m_mostPending = std::max(m_mostPending, int(m->Jobs.size()));
        if (!m->Worker.joinable())
            m->Worker = std::thread([state = m.get()] { state->Loop(); });
    }
    m->Wake.notify_one();
}

bool TJobQueue::FinishFront(bool wait)
{
    std::shared_ptr<TState::TJob> job;
    {
        std::unique_lock<std::mutex> guard(m->Lock);
        if (m->Jobs.empty())
            return false;
        if (wait)
            m->Ended.wait(guard, [this] { return m->Jobs.front()->Done; });
        else if (!m->Jobs.front()->Done)
            return false;
        job = std::move(m->Jobs.front());
        m->Jobs.pop_front();
        --m->NextToRun;
    }
    if (job->Finish)
        job->Finish();
    return true;
}

void TJobQueue::Collect()
{
    while (FinishFront(false)) {
    }
}

void TJobQueue::Wait()
{
    while (Pending() > 0)
        FinishFront(true);
}

int TJobQueue::Pending() const
{
    std::lock_guard<std::mutex> guard(m->Lock);
    return int(m->Jobs.size());
}
