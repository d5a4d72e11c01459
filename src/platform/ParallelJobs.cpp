#include "platform/ParallelJobs.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Helpers of their own, so that work running in Qt's global pool can use
// them without waiting for itself.
QThreadPool& Helpers()
{
    static QThreadPool* pool = [] {
        auto* helpers = new QThreadPool;
        helpers->setMaxThreadCount(qMax(1, QThread::idealThreadCount() - 1));
        helpers->setExpiryTimeout(30000);
        return helpers;
    }();
    return *pool;
}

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

} // namespace

void RunParts(int count, const std::function<void(int part)>& part)
{
    if (count <= 0)
        return;
    if (count == 1) {
        part(0);
        return;
    }
    auto shared = std::make_shared<TShared>();
    shared->Part = part;
    shared->Count = count;
    QThreadPool& helpers = Helpers();
    const int wanted = qMin(count - 1, helpers.maxThreadCount());
    for (int i = 0; i < wanted; ++i)
        helpers.start([shared] { shared->Work(); });
    shared->Work();
    std::unique_lock<std::mutex> guard(shared->Lock);
    shared->AllDone.wait(guard, [&] { return shared->Done == shared->Count; });
}
