// The clock day: a replayed day with no customers, in which only time, tips and the pause act.
#include "tests/game/shopfloor/day/DayReplaySupport.h"

namespace {

class ClockDayReplayTest : public DayReplayTest {
protected:
    void SetUp() override {
        DayReplayTest::SetUp();
        UseShop("shop_day.xml");
    }
};

// A day of ten seconds with no customers: a tip thrown, clicked and left to expire, the day paused
// from the keyboard midway and resumed, the clock running out and the results opening.
const DayScript kClockDay = {
    At(10, ThrowTip(300, 400, 0)), At(20, ClickAt(300, 400)), At(40, ThrowTip(500, 420, 2)),
    At(300, Key(27)),              At(360, ClickAt(500, 420)), At(420, Key(27)),
};
constexpr int kClockDaySteps = 900;

TEST_F(ClockDayReplayTest, AClockDayPausedMidwayPlaysAsItsGolden) {
    const std::vector<std::string> digests = Replay(kClockDay, kClockDaySteps, 2024);
    ASSERT_EQ(digests.size(), size_t(kClockDaySteps));
    CheckGolden("clock_day", digests);
    EXPECT_NE(digests.back().find("ended=1"), std::string::npos) << digests.back();
    ASSERT_TRUE(result.has_value()) << "the results screen got the day's result";
    EXPECT_EQ(result->money, 0);
    EXPECT_EQ(result->tips, 5);
    EXPECT_EQ(result->goalReached, 0);
}

TEST_F(ClockDayReplayTest, ADayReplaysExactlyForItsSeedAndTheSeedMatters) {
    everyStep = true;
    const std::vector<std::string> first = Replay(kClockDay, kClockDaySteps, 7);
    const std::vector<std::string> second = Replay(kClockDay, kClockDaySteps, 7);
    ASSERT_EQ(first.size(), second.size());
    for (size_t step = 0; step < first.size(); ++step) ASSERT_EQ(first[step], second[step]) << "step " << step;
    const std::vector<std::string> other = Replay(kClockDay, kClockDaySteps, 8);
    EXPECT_NE(first, other);
}

}  // namespace
