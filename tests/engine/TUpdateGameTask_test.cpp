#include "engine/TUpdateGameTask.h"

#include <gtest/gtest.h>

#include "framework/core/TTaskList.h"
#include "platform/os/Clock.h"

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

}  // namespace
