// The most memory some work holds at once, for the tests that check that a
// reader keeps one copy of what it reads, or refuses a file before it costs
// what the file claims.
//
// In a sanitizer build every allocation and release is counted (the
// sanitizers' own allocator hooks): the figure is the heap the work held at
// its peak above what was held when it began, exact whatever the
// sanitizer keeps back of freed memory. Elsewhere the work runs in a forked
// child and the figure is the rise of the child's peak resident memory.
#pragma once

#include <QtGlobal>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" {
// The sanitizers' allocator interface; weak, so that a build without them
// links and finds them null.
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*)) __attribute__((weak));
size_t __sanitizer_get_allocated_size(const volatile void* p) __attribute__((weak));
}

namespace PeakMemoryDetail {

struct TCounter {
    std::atomic<bool> On{false};
    std::atomic<qint64> Held{0};
    std::atomic<qint64> Peak{0};
};

inline TCounter& Counter()
{
    static TCounter counter;
    return counter;
}

inline void Allocated(const volatile void*, size_t size)
{
    TCounter& c = Counter();
    if (!c.On.load(std::memory_order_relaxed))
        return;
    const qint64 held = c.Held.fetch_add(qint64(size), std::memory_order_relaxed) + qint64(size);
    qint64 peak = c.Peak.load(std::memory_order_relaxed);
    while (held > peak && !c.Peak.compare_exchange_weak(peak, held, std::memory_order_relaxed)) {
    }
}

inline void Released(const volatile void* p)
{
    TCounter& c = Counter();
    if (c.On.load(std::memory_order_relaxed))
        c.Held.fetch_sub(qint64(__sanitizer_get_allocated_size(p)), std::memory_order_relaxed);
}

inline bool HooksInstalled()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks && __sanitizer_get_allocated_size
        && __sanitizer_install_malloc_and_free_hooks(Allocated, Released) != 0;
    return installed;
}

// The resident pages of the process now, in bytes.
inline qint64 ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return qint64(resident) * sysconf(_SC_PAGESIZE);
}

} // namespace PeakMemoryDetail

// The most bytes work held at once above what was held before it; -1 when
// it cannot be measured. Without a sanitizer the work runs in a child
// process, so its effects stay there.
inline qint64 PeakMemoryDuring(const std::function<void()>& work)
{
    using namespace PeakMemoryDetail;
    if (HooksInstalled()) {
        TCounter& c = Counter();
        c.Held = 0;
        c.Peak = 0;
        c.On = true;
        work();
        c.On = false;
        return c.Peak.load();
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const qint64 before = ResidentBytes();
        work();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const qint64 rise = qint64(usage.ru_maxrss) * 1024 - before;
        const ssize_t written = write(pipeEnds[1], &rise, sizeof rise);
        _exit(written == ssize_t(sizeof rise) ? 0 : 1);
    }
    close(pipeEnds[1]);
    qint64 rise = -1;
    if (child < 0 || read(pipeEnds[0], &rise, sizeof rise) != ssize_t(sizeof rise))
        rise = -1;
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return rise;
}
