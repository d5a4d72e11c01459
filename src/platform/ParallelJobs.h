// Runs the parts of one piece of work on several processors: the calling
// thread takes parts too, so the work also ends when no helper is free.
// What a part produces must not depend on which thread runs it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Calls part(0) .. part(count - 1), each exactly once, and returns when all
// have returned.
void RunParts(int count, const std::function<void(int part)>& part);

// While one lives, RunParts on its thread runs the parts there one after
// another: a thread that is one of many busy build workers gains nothing
// from helpers and would only wait for them.
class TSerialParts {
public:
    TSerialParts();
    // Serial only while others of a group of workers are busy: busy counts
    // the group's workers still at work, and the last one left takes the
    // helpers again (its end, such as a file of all its cards, would
    // otherwise run on one processor while the others idle).
    explicit TSerialParts(const std::atomic<int>& busy);
    ~TSerialParts();
    TSerialParts(const TSerialParts&) = delete;
    TSerialParts& operator=(const TSerialParts&) = delete;

private:
    bool m_before;
    const std::atomic<int>* m_busyBefore;
};

// True while a TSerialParts lives on the calling thread.
bool SerialPartsActive();

// True when RunParts on the calling thread runs the parts there one after
// another: under a TSerialParts, or in a process that may run on one
// processor only.
bool PartsRunSerially();

// A thread for one worker of many that each draw whole cards. Qt's painting
// splits a large fill or picture scaling over Qt's global thread pool and
// waits for it, unless it already runs on one of that pool's threads: with
// a worker on every processor, each such split only queues behind the other
// workers' splits while its worker waits. The worker therefore runs on a
// thread of that pool (whose count grows to hold every worker at once),
// where Qt paints on the worker's thread alone; the pixels are the same
// either way.
class TDrawingThread {
public:
    TDrawingThread() = default;
    // Waits for the work.
    ~TDrawingThread();
    TDrawingThread(const TDrawingThread&) = delete;
    TDrawingThread& operator=(const TDrawingThread&) = delete;

    // Runs the work on the thread; the work must not throw.
    void Start(std::function<void()> work);
    // Returns once the work has returned (at once when none was started).
    void Wait();

private:
    std::mutex m_lock;
    std::condition_variable m_ended;
    std::function<void()> m_work;
    bool m_running = false;
};

// Runs the work on a drawing thread and returns once it has: for a build
// that is one of several at once on the processors, such as a child of a
// build over several processes, so that Qt's painting of it is not split
// over the pool either. A serial scope of the caller holds there too; what
// the work throws is thrown again here.
void RunOnDrawingThread(const std::function<void()>& work);

// Jobs run one after another on a thread of the queue's own while the
// caller goes on: the caller hands over work it does not wait for (a card's
// picture files, written while the next card is drawn). At most bound jobs
// wait or run at once, so the memory they hold stays bounded: Start waits
// for the oldest to end when the queue is full. Each job's finish runs on
// the caller's thread, in the order the jobs were given, from Start,
// Collect or Wait, so whatever the jobs report arrives in that order.
// A job started from a thread with TSerialParts keeps its parts serial too.
// A bound of 0 runs each job and its finish in Start, on the caller's
// thread: for a caller whose processors are all busy anyway.
class TJobQueue {
public:
    explicit TJobQueue(int bound);
    // Waits for the jobs and runs their finishes.
    ~TJobQueue();
    TJobQueue(const TJobQueue&) = delete;
    TJobQueue& operator=(const TJobQueue&) = delete;

    void Start(std::function<void()> work, std::function<void()> finish = {});
    // The finishes of the jobs ended so far, without waiting.
    void Collect();
    // Every job ended and its finish run.
    void Wait();
    // Jobs given and not yet finished.
    int Pending() const;
    int Bound() const { return m_bound; }
    // The most jobs that were pending at once.
    int MostPending() const { return m_mostPending; }

private:
    struct TState;
    bool FinishFront(bool wait);

    const int m_bound;
    int m_mostPending = 0;
    std::unique_ptr<TState> m;
};
