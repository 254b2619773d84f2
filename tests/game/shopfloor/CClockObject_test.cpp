/*
 * Tests the shop-floor clock: how far its hand turns over the day, its states from running through
 * time-up and closing to the day's end, hiding and showing, and how it copes with missing or odd
 * data. Before each test the fixture writes a one-clock definition into the test assets. The
 * fixture also owns a floor with observable states, a level built on that floor, and the clock
 * itself. Tests drive the clock only through Update, and the helpers loop on it until a state or
 * the level's day end is reached. The floor's dockBusy flag and spawningStops count let a test
 * hold back the end of the day and see when spawning stops.
 */
#include "game/shopfloor/CClockObject.h"

#include <gtest/gtest.h>

#include <numbers>

#include "framework/graphics/TSprite.h"
#include "tests/game/shopfloor/DayTestSupport.h"

namespace {

// One clock, id 1, with face art, hand art and a hand position; the tests load id 1, and the test
// that asks for id 9 expects a failure.
constexpr const char* kClocks =
    "<clocks><clock id=\"1\"><art face=\"shop/face\" hand_pos=\"3,4\" hand=\"shop/hand\"/></clock></clocks>";

class ClockTest : public LevelTest {
protected:
    // SetUp only writes the file and Init in each test loads it, so a test can remove the file
    // before calling Init.
    void SetUp() override { assets.Write("data/clocks.xml", kClocks); }

    // Updates until the clock is in the state, at most limit times; the updates it took.
    int UpdateUntil(int state, int limit = 100000) {
        // The state is checked after each update, so the count includes the update that entered
        // it; -1 means the limit passed first.
        for (int step = 1; step <= limit; ++step) {
            clock.Update();
            if (clock.currentState == state) return step;
        }
        return -1;
    }
    // Counts the same way, but stops when the level reports that the day has ended.
    int UpdatesUntilDayEnds(int limit = 100000) {
        for (int step = 1; step <= limit; ++step) {
            clock.Update();
            if (level.HasDayEnded()) return step;
        }
        return -1;
    }

    // Declared before level because level takes the floor's address as it is built, and members
    // are built in declaration order.
    FloorWithStates floor;
    CLevel level{&floor};
    CClockObject clock;
};

TEST_F(ClockTest, TheHandTurnsAQuarterInAQuarterOfTheDay) {
    // Id 1 at (740, 60), with a day of 120 seconds.
    ASSERT_TRUE(clock.Init(1, 740.0f, 60.0f, 120));
    EXPECT_EQ(CClockObject::GetInstance(), &clock);
    EXPECT_EQ(clock.layer, 32);
    EXPECT_EQ(clock.flags, Velox::CObject::kUpdated | Velox::CObject::kVisible);
    ASSERT_NE(clock.GetHand(), nullptr);
    EXPECT_EQ(clock.GetHand()->GetParent(), clock.sprite.get());
    // 1875 updates of 16 ms make 30000 ms, a quarter of 120 s, so the hand has turned pi / 2.
    for (int step = 0; step < 1875; ++step) clock.Update();
    EXPECT_NEAR(clock.GetHandAngle(), std::numbers::pi / 2, 1e-5);
    // cos(pi / 2) is 0, so this entry shows that the rotation reached the hand sprite's matrix.
    EXPECT_NEAR(clock.GetHand()->GetDrawSpec().matrix.m[0][0], 0.0f, 1e-5) << "the hand's matrix turned by it";
    EXPECT_EQ(clock.currentState, CClockObject::kRunning);
}

TEST_F(ClockTest, TimeUpWaitsForAnIdleFloorThenEndsTheDayAfterClosing) {
    clock.Init(1, 0.0f, 0.0f, 2);
    // While a dock is busy, the clock stays at time-up after its time runs out.
    floor.dockBusy = true;
    // 2000 / 16 = 125 updates, plus 1.
    EXPECT_EQ(UpdateUntil(CClockObject::kTimeUp), 126) << "2000 ms in steps of 16, and the step that sees it";
    EXPECT_EQ(floor.spawningStops, 1) << "the customers stop coming when the time is up";
    for (int step = 0; step < 500; ++step) clock.Update();
    EXPECT_EQ(clock.currentState, CClockObject::kTimeUp) << "a customer is still served";
    floor.dockBusy = false;
    // Once the dock is free, closing follows within two updates.
    EXPECT_EQ(UpdateUntil(CClockObject::kClosing), 2);
    // Closing then takes 113 updates before the level reports that the day has ended.
    EXPECT_EQ(UpdatesUntilDayEnds(), 113);
    EXPECT_EQ(clock.wantedState, CClockObject::kEnded);
    // Further updates do not stop spawning a second time.
    for (int step = 0; step < 300; ++step) clock.Update();
    EXPECT_EQ(floor.spawningStops, 1);
}

TEST_F(ClockTest, AHiddenClockHoldsTheDayUntilShownThenRunsItsWholeTime) {
    clock.Init(1, 0.0f, 0.0f, 2);
    clock.Hide();
    EXPECT_FALSE(clock.flags & Velox::CObject::kVisible);
    // 1000 updates, far past the 2 s day, leave the clock hidden and the day open.
    for (int step = 0; step < 1000; ++step) clock.Update();
    EXPECT_EQ(clock.currentState, CClockObject::kHidden) << "an idle floor does not end a day whose lessons run";
    EXPECT_FALSE(level.HasDayEnded());
    EXPECT_EQ(floor.spawningStops, 0) << "customers keep coming during the lessons";

    // ShowAndRun times the whole day from zero, so time-up comes 126 updates later, as on a fresh
    // clock.
    clock.ShowAndRun();
    EXPECT_TRUE(clock.flags & Velox::CObject::kVisible);
    EXPECT_EQ(UpdateUntil(CClockObject::kTimeUp), 126) << "the day's whole time, from its start";
    EXPECT_EQ(floor.spawningStops, 1);
    EXPECT_EQ(UpdatesUntilDayEnds(), 114) << "closing at once on an idle floor, as any day";
}

TEST_F(ClockTest, ShowingAClockThatIsNotHiddenChangesNothing) {
    clock.Init(1, 0.0f, 0.0f, 2);
    // After 100 updates, the 26 still expected make up the 126 of a fresh clock, so ShowAndRun
    // does not restart a running clock.
    for (int step = 0; step < 100; ++step) clock.Update();
    clock.ShowAndRun();
    EXPECT_EQ(UpdateUntil(CClockObject::kTimeUp), 26) << "the running day keeps its time";
}

TEST_F(ClockTest, AClockWithoutDefinitionRunsWithoutFaceOrHand) {
    // Without the file, Init loads nothing: there is no sprite or hand, the missing file is
    // logged, and the day still ends.
    assets.Remove("data/clocks.xml");
    clock.Init(1, 0.0f, 0.0f, 1);
    EXPECT_EQ(clock.GetHand(), nullptr);
    EXPECT_EQ(clock.sprite, nullptr);
    EXPECT_NE(assets.Log().find("data/clocks.xml is missing"), std::string::npos);
    EXPECT_GT(UpdatesUntilDayEnds(), 0);
}

TEST_F(ClockTest, ADayOfNoLengthIsUpAtOnceWithTheHandAtRest) {
    // Zero and a negative length both give an exact angle of 0 after one update, not NaN, and
    // time-up by the second update.
    for (int seconds : {0, -5}) {
        CClockObject zero;
        zero.Init(1, 0.0f, 0.0f, seconds);
        zero.Update();
        EXPECT_EQ(zero.GetHandAngle(), 0.0f);
        zero.Update();
        EXPECT_EQ(zero.currentState, CClockObject::kTimeUp) << seconds << " s";
    }
}

TEST_F(ClockTest, AnUnknownClockIdIsLogged) {
    // LoadDefinition returns false for an id the file lacks, and logs both the file and the id.
    EXPECT_FALSE(clock.LoadDefinition(9));
    EXPECT_NE(assets.Log().find("data/clocks.xml holds no clock 9"), std::string::npos);
}

}  // namespace
