// The game run's clock and work the game waits on in real time: while a network transfer is under
// way the clock stands still, however many waits the pump makes, and a transfer that outlasts the
// run's real-time limit ends the run with a failure that names it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "GameRunSupport.h"
#include "game/app/CGameMain.h"
#include "platform/net/TransferWorkers.h"

namespace {

// The program's smoke fixture: no main script, so closing the window quits at once.
const std::filesystem::path kSmokeFixture = TEST_SOURCE_DIR "/../fixture/assets";

int RunTheLoop(TPlatform& platform) {
    CGameMain game(platform);
    game.Start();
    game.RunEventLoop();
    game.End();
    return 0;
}

// The transfer is let go after a count of waits, not after a time: the game time at which the
// pump sees it end is the same however busy the machine is.
TEST(GameRun, TheClockStandsStillWhileATransferIsUnderWay) {
    constexpr int kWaitsUnderWay = 50;
    GameRun run(kSmokeFixture);
    net::InitTransfers();
    std::atomic<bool> release{false};
    bool started = false;
    int waitsUnderWay = 0;
    uint32_t startedAt = 0;
    uint32_t seenEndedAt = 0;
    run.onWait = [&] {
        if (!started) {
            started = true;
            startedAt = run.Now();
            net::StartTransferWorker([&](const std::atomic<bool>& shuttingDown) {
                while (!release.load() && !shuttingDown.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        } else if (net::CountRunningTransfers() > 0) {
            if (++waitsUnderWay == kWaitsUnderWay) release = true;
        } else if (seenEndedAt == 0) {
            seenEndedAt = run.Now();
            run.RequestClose();
        }
    };
    EXPECT_EQ(run.Run(RunTheLoop), 0);
    net::ShutdownTransfers();
    EXPECT_FALSE(run.TimedOut());
    EXPECT_GE(waitsUnderWay, kWaitsUnderWay);
    // The pump may see the end at the wait the transfer ended in, or at the next, a step later.
    EXPECT_LE(seenEndedAt, startedAt + run.millisecondsPerWait) << "the clock moved while the transfer ran";
}

// A transfer that never ends: the run is ended, not held for good, and says what it waited on.
TEST(GameRun, ATransferThatOutlastsTheRealTimeLimitEndsTheRun) {
    GameRun run(kSmokeFixture);
    run.realTimeWorkLimit = std::chrono::milliseconds(200);
    net::InitTransfers();
    bool started = false;
    run.onWait = [&] {
        if (started) return;
        started = true;
        net::StartTransferWorker([](const std::atomic<bool>& shuttingDown) {
            while (!shuttingDown.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    };
    int code = -1;
    EXPECT_NONFATAL_FAILURE(code = run.Run(RunTheLoop),
                            "a network transfer still under way after 200 ms of real time: the run is ended");
    net::ShutdownTransfers();
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(run.TimedOut()) << "the game's clock stood still";
}

}  // namespace
