#include "platform/net/TransferWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(TransferWorkers, FinishedWorkersAreJoinedWhenTheNextStarts) {
    net::InitTransfers();
    std::atomic<int> done{0};
    const auto quick = [&](const std::atomic<bool>&) { ++done; };
    // A worker counts as finished a moment after its work returns, so this retries; were finished
    // workers never joined, the count would grow with every start.
    for (int started = 1; started <= 1000; ++started) {
        net::StartTransferWorker(quick);
        while (done.load() < started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (started > 1 && net::CountTransferWorkers() == 1) break;
    }
    EXPECT_EQ(net::CountTransferWorkers(), 1u);
    net::ShutdownTransfers();
    EXPECT_EQ(net::CountTransferWorkers(), 0u);
}

// A worker whose work has returned no longer counts as running, though it is joined only later.
TEST(TransferWorkers, RunningCountsWorkUntilItReturns) {
    net::InitTransfers();
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};
    net::StartTransferWorker([&](const std::atomic<bool>&) {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        returned = true;
    });
    EXPECT_EQ(net::CountRunningTransfers(), 1u);
    release = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (net::CountRunningTransfers() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(net::CountRunningTransfers(), 0u);
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(net::CountTransferWorkers(), 1u);
    net::ShutdownTransfers();
    EXPECT_EQ(net::CountRunningTransfers(), 0u);
}

TEST(TransferWorkers, ShutdownStopsAndJoinsRunningWorkers) {
    net::InitTransfers();
    std::atomic<int> stopped{0};
    for (int i = 0; i < 3; ++i) {
        net::StartTransferWorker([&](const std::atomic<bool>& shuttingDown) {
            while (!shuttingDown.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++stopped;
        });
    }
    EXPECT_EQ(net::CountTransferWorkers(), 3u);
    net::ShutdownTransfers();
    EXPECT_EQ(stopped.load(), 3);
    EXPECT_EQ(net::CountTransferWorkers(), 0u);

    // Transfers can be prepared again, and new workers do not see the old shut-down.
    net::InitTransfers();
    std::atomic<int> seen{-1};
    net::StartTransferWorker([&](const std::atomic<bool>& shuttingDown) { seen = shuttingDown.load() ? 1 : 0; });
    while (seen.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    net::ShutdownTransfers();
    EXPECT_EQ(seen.load(), 0);
}

}  // namespace
