// The first story day ends by its clock however its lessons end: walked to the last one with
// nobody served after it, or skipped; and when the lost day is tried again (no intro, so its
// tutorial never starts) that day ends by its clock too.
#include <gtest/gtest.h>

#include "Autopilot.h"

namespace {

using autopilot::Autopilot;

void ExpectTwoDaysEndedByTheClock(Autopilot::FirstDay how) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = 1'500'000;
    GameDriver game(run);
    Autopilot pilot(run, game);
    pilot.PlayFirstDayOnly(how);
    game.scenario
        .Then(
            "the first day and its second try", [&] { return pilot.Tick(); }, [&] { run.RequestClose(); });
    const int code = autopilot::PlayThenQuit(run, game, "Ada");
    EXPECT_EQ(pilot.Failure(), "");
    game.ExpectCleanEnd(code);
    ASSERT_EQ(pilot.Rows().size(), 2u) << "the day and its second try";
    for (const autopilot::DayRow& row : pilot.Rows()) {
        EXPECT_EQ(row.day, "shop 1 day 1");
        EXPECT_FALSE(row.won) << "nobody served after the lessons: the goal is missed";
        EXPECT_GT(row.walkedOut, 0);
    }
    EXPECT_EQ(pilot.DaysEndedByTheClock(), 2);
}

TEST(FirstDayClock, LessonsWalkedThenNobodyServedAndTheSecondTryEndByTheClock) {
    ExpectTwoDaysEndedByTheClock(Autopilot::FirstDay::kLessonsThenIdle);
}

TEST(FirstDayClock, SkippedLessonsAndTheSecondTryEndByTheClock) {
    ExpectTwoDaysEndedByTheClock(Autopilot::FirstDay::kSkipLessons);
}

}  // namespace
