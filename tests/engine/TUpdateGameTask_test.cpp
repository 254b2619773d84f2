#include "engine/TUpdateGameTask.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/core/TTaskList.h"
#include "platform/os/Clock.h"
#include "tests/framework/core/IdlePumpRig.h"

namespace {

TEST(UpdateGameTask, RunsEverySixteenMillisecondsWithoutCatchingUp) {
    os::FakeClock clock(5000);
    int steps = 0;
    TTaskList tasks;
    tasks.AddTask(new TUpdateGameTask([&steps] { ++steps; }));

    struct Check {
        uint32_t at;
        int steps;
    } checks[] = {
        {5000, 0},
        {5015, 0},  // not due before a full step
        {5016, 1},
        {5031, 1},
        {5032, 2},
        {5048, 3},
        {5104, 4},  // 40 ms late: one step, not three
        {5119, 4},  // and the next is a full step after the late one
        {5120, 5},
        {5136, 6},
    };
    for (const Check& check : checks) {
        clock.Set(check.at);
        tasks.RunTasks(0);
        EXPECT_EQ(steps, check.steps) << "at " << check.at;
    }
    EXPECT_EQ(tasks.Size(), 1u) << "the task keeps running";
}

// The step of a screen that draws: a shop day's clock, its animations and its particles all move
// by it. Through a long stretch of the main loop with nothing else to do, the loop sleeps from one
// step to the next, and every step comes on time.
TEST(UpdateGameTask, KeepsItsPaceThroughALongStretchOfTheMainLoop) {
    os::FakeClock clock(5000);
    IdlePumpRig loop(clock);
    TTaskList tasks;
    std::vector<uint32_t> stepsAt;
    tasks.AddTask(new TUpdateGameTask([&] { stepsAt.push_back(clock.NowMilliseconds()); }));
    loop.host.runTasks = [&] { tasks.RunTasks(0); };
    loop.host.due = [&] { return tasks.MillisecondsUntilReady(); };
    constexpr uint32_t kStretch = 60'000;
    loop.RunFor(kStretch);
    // Steps at 5016, 5032, ... up to the stretch's end.
    ASSERT_EQ(stepsAt.size(), size_t(kStretch / TUpdateGameTask::kStepMs - 1));
    for (size_t i = 0; i < stepsAt.size(); ++i) {
        ASSERT_EQ(stepsAt[i], 5000 + TUpdateGameTask::kStepMs * uint32_t(i + 1)) << "step " << i;
    }
    EXPECT_EQ(loop.waits.size(), stepsAt.size() + 1) << "one sleep from each step to the next";
}

}  // namespace
