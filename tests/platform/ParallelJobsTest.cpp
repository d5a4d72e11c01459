#include "platform/ParallelJobs.h"
#include "platform/SystemHelpers.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(ParallelJobs, EveryPartRunsOnceAndTheCallReturnsAfterAll)
{
    for (const int count : {0, 1, 2, 7, 100}) {
        std::vector<int> runs(size_t(count), 0);
        RunParts(count, [&](int part) { ++runs[size_t(part)]; });
        for (int part = 0; part < count; ++part)
            EXPECT_EQ(runs[size_t(part)], 1) << "part " << part << " of " << count;
    }
}

TEST(ParallelJobs, PartsMayRunPartsThemselves)
{
    std::atomic<int> total{0};
    for (int round = 0; round < 20; ++round)
        RunParts(8, [&](int) { RunParts(8, [&](int inner) { total += inner; }); });
    EXPECT_EQ(total.load(), 20 * 8 * 28);
}

TEST(ParallelJobs, ASerialScopeRunsThePartsInOrderOnItsThread)
{
    const auto threadsAndOrder = [] {
        std::vector<int> order;
        std::atomic<bool> elsewhere{false};
        const std::thread::id caller = std::this_thread::get_id();
        std::mutex lock;
        RunParts(64, [&](int part) {
            if (std::this_thread::get_id() != caller)
                elsewhere = true;
            // Long enough that a free helper takes some of the parts.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            std::lock_guard<std::mutex> guard(lock);
            order.push_back(part);
        });
        return std::make_pair(elsewhere.load(), std::is_sorted(order.begin(), order.end()) && order.size() == 64);
    };
    {
        const TSerialParts serial;
        {
            const TSerialParts inner;
        }
        // The inner scope's end leaves the outer one in force.
        EXPECT_TRUE(PartsRunSerially());
        const auto [elsewhere, inOrder] = threadsAndOrder();
        EXPECT_FALSE(elsewhere);
        EXPECT_TRUE(inOrder);
    }
    // Other threads keep their helpers while one thread is serial.
    const TSerialParts serial;
    bool otherElsewhere = false;
    bool otherSerial = true;
    std::thread([&] {
        otherSerial = PartsRunSerially();
        for (int round = 0; round < 20 && !otherElsewhere; ++round)
            otherElsewhere = threadsAndOrder().first;
    }).join();
    if (ProcessorCount() > 1) {
        EXPECT_FALSE(otherSerial);
        EXPECT_TRUE(otherElsewhere);
    }
}

TEST(ParallelJobs, TheLastBusyWorkerOfAGroupTakesTheHelpersAgain)
{
    if (ProcessorCount() < 2)
        GTEST_SKIP() << "one processor: parts always run on the caller's thread";
    std::atomic<int> busy{3};
    const TSerialParts serial(busy);
    EXPECT_TRUE(SerialPartsActive());
    EXPECT_TRUE(PartsRunSerially());
    --busy;
    EXPECT_TRUE(PartsRunSerially());
    --busy;
    EXPECT_FALSE(PartsRunSerially());
    {
        // A plain one inside is serial whatever the group does.
        const TSerialParts inner;
        EXPECT_TRUE(PartsRunSerially());
    }
    EXPECT_FALSE(PartsRunSerially());
}

// The helpers are counted once per process, so the check runs in a fresh
// copy of the test program (the thread-safe death test style starts one).
TEST(ParallelJobs, AProcessAllowedOneProcessorRunsItsPartsOnItsOwnThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(sched_getcpu(), &one);
            if (sched_setaffinity(0, sizeof one, &one) != 0)
                std::_Exit(2);
            if (!PartsRunSerially())
                std::_Exit(3);
            const std::thread::id caller = std::this_thread::get_id();
            std::atomic<bool> elsewhere{false};
            RunParts(32, [&](int) {
                if (std::this_thread::get_id() != caller)
                    elsewhere = true;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            });
            std::_Exit(elsewhere ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

TEST(JobQueue, FinishesRunOnTheCallersThreadInTheOrderGivenAndTheBoundHolds)
{
    for (const int bound : {1, 2, 5}) {
        std::atomic<int> running{0};
        std::atomic<int> mostRunning{0};
        std::vector<int> finished;
        const std::thread::id caller = std::this_thread::get_id();
        bool finishElsewhere = false;
        {
            TJobQueue queue(bound);
            for (int job = 0; job < 20; ++job) {
                queue.Start(
                    [&, job] {
                        mostRunning = std::max(mostRunning.load(), ++running);
                        // Later jobs are quicker: an order by ending would show.
                        std::this_thread::sleep_for(std::chrono::microseconds(50 * (20 - job)));
                        --running;
                    },
                    [&, job] {
                        finishElsewhere = finishElsewhere || std::this_thread::get_id() != caller;
                        finished.push_back(job);
                    });
                EXPECT_LE(queue.Pending(), bound) << "bound " << bound;
            }
            EXPECT_LE(queue.MostPending(), bound);
            queue.Wait();
            EXPECT_EQ(queue.Pending(), 0);
        }
        ASSERT_EQ(finished.size(), 20u) << "bound " << bound;
        EXPECT_TRUE(std::is_sorted(finished.begin(), finished.end())) << "bound " << bound;
        EXPECT_FALSE(finishElsewhere);
        EXPECT_EQ(mostRunning.load(), 1) << "the jobs follow each other";
    }
}

TEST(JobQueue, BoundZeroRunsEachJobAndItsFinishInStartOnTheCallersThread)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> events;
    bool elsewhere = false;
    {
        TJobQueue queue(0);
        for (int job = 0; job < 3; ++job) {
            queue.Start(
                [&, job] {
                    elsewhere = elsewhere || std::this_thread::get_id() != caller;
                    events.push_back("work " + std::to_string(job));
                    if (job == 1)
                        throw std::runtime_error("lost");
                },
                [&, job] { events.push_back("finish " + std::to_string(job)); });
            EXPECT_EQ(queue.Pending(), 0);
            EXPECT_EQ(events.size(), size_t(2 * (job + 1))) << "done when Start returns";
        }
        EXPECT_EQ(queue.MostPending(), 0);
        // Serial parts stay as the caller has them.
        const TSerialParts serial;
        bool serialInJob = false;
        queue.Start([&] { serialInJob = SerialPartsActive(); });
        EXPECT_TRUE(serialInJob);
    }
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(events, (std::vector<std::string>{"work 0", "finish 0", "work 1", "finish 1", "work 2", "finish 2"}));
}

TEST(JobQueue, TheEndOfTheQueueRunsWhatIsLeftAndAThrowingJobStillFinishes)
{
    int finished = 0;
    {
        TJobQueue queue(3);
        queue.Start([] { throw std::runtime_error("lost"); }, [&] { ++finished; });
        queue.Start([] {}, [&] { ++finished; });
    }
    EXPECT_EQ(finished, 2);
}

TEST(JobQueue, AJobGivenUnderASerialScopeRunsItsPartsSerially)
{
    std::atomic<bool> serialInJob{false};
    TJobQueue queue(2);
    {
        const TSerialParts serial;
        queue.Start([&] { serialInJob = SerialPartsActive(); });
    }
    queue.Wait();
    EXPECT_TRUE(serialInJob.load());
    queue.Start([&] { serialInJob = SerialPartsActive(); });
    queue.Wait();
    EXPECT_FALSE(serialInJob.load());
}

namespace {

// Drawing threads run on Qt's pool, where Qt's painting does not split its
// fills again, and as many run at once as are started, beyond the pool's
// own count: each here waits until every one has started.
TEST(DrawingThread, EveryWorkerRunsAtOnceOnAThreadOfQtsPool)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount() + 2;
    std::mutex lock;
    std::condition_variable allThere;
    int started = 0;
    std::atomic<int> onPool{0};
    std::atomic<int> metTheOthers{0};
    std::vector<std::unique_ptr<TDrawingThread>> threads;
    for (int i = 0; i < count; ++i) {
        threads.push_back(std::make_unique<TDrawingThread>());
        threads.back()->Start([&] {
            if (pool->contains(QThread::currentThread()))
                ++onPool;
            std::unique_lock<std::mutex> guard(lock);
            ++started;
            allThere.notify_all();
            if (allThere.wait_for(guard, std::chrono::seconds(20), [&] { return started == count; }))
                ++metTheOthers;
        });
    }
    for (auto& thread : threads)
        thread->Wait();
    EXPECT_EQ(onPool.load(), count);
    EXPECT_EQ(metTheOthers.load(), count);
    // Waiting again, or on a thread never started, returns at once.
    threads.front()->Wait();
    TDrawingThread idle;
    idle.Wait();
}


// What the work holds is let go before Wait returns, so that its owner may
// end with it: here a held object that takes a while to go.
TEST(DrawingThread, WhatTheWorkHoldsIsGoneWhenWaitReturns)
{
    struct TSlowToGo {
        std::atomic<bool>* Gone;
        explicit TSlowToGo(std::atomic<bool>* gone) : Gone(gone) {}
        TSlowToGo(const TSlowToGo&) = default;
        ~TSlowToGo()
        {
            if (Gone) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                *Gone = true;
            }
        }
    };
    std::atomic<bool> gone{false};
    auto held = std::make_shared<TSlowToGo>(&gone);
    TDrawingThread thread;
    thread.Start([held = std::move(held)] { EXPECT_TRUE(held->Gone != nullptr); });
    thread.Wait();
    EXPECT_TRUE(gone.load());
}


// A build run on a drawing thread: on a thread of Qt's pool (where Qt does
// not split its painting), with the caller's serial scope, and what it
// throws reaches the caller.
TEST(DrawingThread, RunOnDrawingThreadRunsTheWorkOnThePoolWithTheCallersScope)
{
    bool onPool = false;
    bool serial = true;
    RunOnDrawingThread([&] {
        onPool = QThreadPool::globalInstance()->contains(QThread::currentThread());
        serial = SerialPartsActive();
    });
    EXPECT_TRUE(onPool);
    EXPECT_FALSE(serial);
    {
        TSerialParts scope;
        std::thread::id partThread;
        RunOnDrawingThread([&] {
            serial = SerialPartsActive();
            const std::thread::id mine = std::this_thread::get_id();
            RunParts(4, [&](int) {
                if (std::this_thread::get_id() != mine)
                    partThread = std::this_thread::get_id();
            });
        });
        EXPECT_TRUE(serial);
        EXPECT_EQ(partThread, std::thread::id());
    }
    EXPECT_THROW(RunOnDrawingThread([] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_THROW(RunOnDrawingThread([] { throw std::runtime_error("failed"); }), std::runtime_error);
}

} // namespace
