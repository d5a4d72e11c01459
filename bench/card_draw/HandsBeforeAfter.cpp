// One million hands of five drawn from the tagged 54-card deck of
// SimulatorExportBench, on one thread and on one thread per core, by the
// card-draw simulation before its current form and by today's, taking
// turns in rounds so that both meet the same state of the machine. Each
// figure is the median of a round's runs: real time, the CPU of all the
// process's threads, and the speed-up of the many threads over one; the
// machine's load is given with each round. Then, for each side, where the
// time of one run on every core went: each worker thread's time on a CPU
// and its time waiting for one (the kernel's scheduler statistics), read
// every half millisecond while the run lasts. Run:
//   build/bench/quillor_hands_before_after [rounds] [runs a round]
#include "../SimBenchTags.h"
#include "CardDrawBefore.h"
#include "deck/DeckRunRegistries.h"
#include "table/CardDrawSimulation.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <atomic>
#include <map>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kHands = 1000000;

double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double Load()
{
    double load = 0;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

struct TTiming {
    double RealMs = 0;
    double CpuMs = 0;
};

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

TTiming Time(const std::function<void()>& run, int runs)
{
    std::vector<double> real;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        const double cpuStart = CpuMs();
        const auto start = std::chrono::steady_clock::now();
        run();
        real.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(CpuMs() - cpuStart);
    }
    return {Median(real), Median(cpu)};
}

struct TSide {
    const char* Name;
    std::function<void(int threads)> Run;
    std::vector<double> One, Many, SpeedUp;
};

// A thread's nanoseconds on a CPU and waiting on a run queue.
struct TSched {
    double RunMs = 0;
    double WaitMs = 0;
};

std::map<QString, TSched> TaskScheds()
{
    std::map<QString, TSched> tasks;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(QStringLiteral("/proc/self/task/") + task + QStringLiteral("/schedstat"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = file.readAll().simplified().split(' ');
        if (fields.size() >= 2)
            tasks[task] = {fields[0].toDouble() / 1e6, fields[1].toDouble() / 1e6};
    }
    return tasks;
}

// One run watched: the threads it made, each with its CPU and wait time
// as last read before it ended (up to half a millisecond short).
void WatchRun(const char* name, const std::function<void()>& run)
{
    const std::map<QString, TSched> before = TaskScheds();
    std::map<QString, TSched> seen;
    std::atomic<bool> over{false};
    std::atomic<int> watcherTask{0};
    std::thread watcher([&] {
        watcherTask = int(gettid());
        while (!over.load()) {
            for (const auto& [task, sched] : TaskScheds())
                seen[task] = sched;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    run();
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    over = true;
    watcher.join();
    const QString watcherName = QString::number(watcherTask.load());
    TSched total;
    double longest = 0;
    int workers = 0;
    std::printf("%s: one run on every core, %.2f ms, load %.2f; per worker thread: ms on a CPU / ms waiting for one\n",
                name, wall, Load());
    for (const auto& [task, sched] : seen) {
        // The threads there before the run, and the watcher, are not the run's.
        if (before.count(task) || task == watcherName)
            continue;
        std::printf("  %7.2f / %7.2f\n", sched.RunMs, sched.WaitMs);
        total.RunMs += sched.RunMs;
        total.WaitMs += sched.WaitMs;
        longest = std::max(longest, sched.RunMs + sched.WaitMs);
        ++workers;
    }
    std::printf("  %d workers: %.2f ms on a CPU, %.2f ms waiting for one (%.0f%% of their time); the longest worker "
                "%.2f ms of the run's %.2f\n",
                workers, total.RunMs, total.WaitMs, 100 * total.WaitMs / std::max(1e-9, total.RunMs + total.WaitMs),
                longest, wall);
}

void Range(const char* what, std::vector<double> values, const char* unit)
{
    std::sort(values.begin(), values.end());
    std::printf("  %-22s min %8.2f  median %8.2f  max %8.2f %s\n", what, values.front(), values[values.size() / 2],
                values.back(), unit);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    const TDeckBuildRegistries tags = SimBenchTags();
    const CardDrawBefore::TSimDeckData beforeDeck = CardDrawBefore::SimDeckData(tags, 54);
    const TSimDeckData afterDeck = SimDeckData(tags, 54);

    // Both forms count every hand and agree on each tag's mean (their
    // generators differ: today's seeds each block of samples, the earlier
    // form each thread).
    for (const int threads : {1, cores}) {
        CardDrawBefore::TSimOptions beforeOptions;
        beforeOptions.Samples = kHands;
        beforeOptions.Threads = threads;
        TSimOptions afterOptions;
        afterOptions.Samples = kHands;
        afterOptions.Threads = threads;
        const CardDrawBefore::TSimResult before = CardDrawBefore::RunCardDrawSimulation(beforeDeck, beforeOptions);
        const TSimResult after = RunCardDrawSimulation(afterDeck, afterOptions);
        bool agree = before.SamplesRun == kHands && after.SamplesRun == kHands
            && before.TagTotals.size() == after.TagTotals.size();
        for (size_t t = 0; agree && t < after.TagTotals.size(); ++t)
            agree = std::abs(before.TagTotals[t] - after.TagTotals[t]) <= 0.01 * std::abs(before.TagTotals[t]);
        if (!agree) {
            std::fprintf(stderr, "the two forms counted different hands on %d threads\n", threads);
            return 1;
        }
    }

    TSide sides[] = {
        {"before",
         [&](int threads) {
             CardDrawBefore::TSimOptions options;
             options.Samples = kHands;
             options.Threads = threads;
             const CardDrawBefore::TSimResult result = CardDrawBefore::RunCardDrawSimulation(beforeDeck, options);
             if (result.SamplesRun != kHands)
                 std::abort();
         },
         {}, {}, {}},
        {"after",
         [&](int threads) {
             TSimOptions options;
             options.Samples = kHands;
             options.Threads = threads;
             const TSimResult result = RunCardDrawSimulation(afterDeck, options);
             if (result.SamplesRun != kHands)
                 std::abort();
         },
         {}, {}, {}},
    };
    std::printf("%d hands of 5, 1 thread and %d; the median of %d runs a side; real ms (CPU ms of all threads)\n",
                int(kHands), cores, runs);
    std::printf("round  load   side     1 thread            %d threads          speed-up\n", cores);
    for (int round = 1; round <= rounds; ++round) {
        // Each round the other side goes first.
        for (int s = 0; s < 2; ++s) {
            TSide& side = sides[(s + round) % 2];
            const double load = Load();
            const TTiming one = Time([&] { side.Run(1); }, runs);
            const TTiming many = Time([&] { side.Run(cores); }, runs);
            side.One.push_back(one.RealMs);
            side.Many.push_back(many.RealMs);
            side.SpeedUp.push_back(one.RealMs / many.RealMs);
            std::printf("%5d  %5.2f  %-7s %8.2f (%8.2f)  %8.2f (%8.2f)  %6.2f\n", round, load, side.Name, one.RealMs,
                        one.CpuMs, many.RealMs, many.CpuMs, one.RealMs / many.RealMs);
            std::fflush(stdout);
        }
    }
    for (const TSide& side : sides) {
        std::printf("%s:\n", side.Name);
        Range("1 thread", side.One, "ms");
        Range((std::to_string(cores) + " threads").c_str(), side.Many, "ms");
        Range("speed-up", side.SpeedUp, "times");
    }
    for (const TSide& side : sides)
        WatchRun(side.Name, [&] { side.Run(cores); });
    return 0;
}
