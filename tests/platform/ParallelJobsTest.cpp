#include "platform/ParallelJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

TEST(ParallelJobs, UnderASerialScopeEveryPartRunsOnTheCallingThreadInOrder)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    bool elsewhere = false;
    {
        const TSerialParts serial;
        RunParts(16, [&](int part) {
            order.push_back(part);
            elsewhere = elsewhere || std::this_thread::get_id() != caller;
        });
    }
    EXPECT_FALSE(elsewhere);
    ASSERT_EQ(order.size(), 16u);
    for (int part = 0; part < 16; ++part)
        EXPECT_EQ(order[size_t(part)], part);
    // The scope ends with its object: parts go to helpers again.
    std::atomic<int> helpers{0};
    for (int round = 0; round < 20 && helpers == 0; ++round)
        RunParts(64, [&](int) {
            if (std::this_thread::get_id() != caller)
                ++helpers;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    EXPECT_GT(helpers.load(), 0);
}

} // namespace
