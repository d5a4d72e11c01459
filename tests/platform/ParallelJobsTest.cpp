#include "platform/ParallelJobs.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
