// What a benchmark that compares two sides reports for both alike: real
// time (each benchmark sets UseRealTime) and the CPU of every thread of the
// process, helpers included, per iteration, as "cpu_ms_all_threads". One
// side may run part of its work on helper threads (the project's band
// parts, Qt's own pool): the calling thread's CPU alone would undercount it.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

inline double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Started before the benchmark's loop; Report after it.
class TAllThreadsCpu {
public:
    TAllThreadsCpu() : m_start(ProcessCpuMs()) {}
    void Report(benchmark::State& state) const
    {
        state.counters["cpu_ms_all_threads"] =
            state.iterations() > 0 ? (ProcessCpuMs() - m_start) / double(state.iterations()) : 0.0;
    }

private:
    double m_start;
};
