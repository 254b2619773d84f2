// The treat counter: the definition its upgrades choose, the countdown on the floor clock, the
// treats it shows and hands out one per visit, and the counters that cannot work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CTreatObject.h"
#include "game/shopfloor/FloorSprites.h"
#include "tests/game/shopfloor/StationTestSupport.h"

namespace {

// A 100 x 60 counter; the keyless treat has three places, "9.0" two, "9.1" four, "bare" none.
constexpr const char* kTreatsFile = R"(
<treats>
  <treat>
    <art counter="treats/counter" output="##CODE_DEFINED##"/>
    <positions timer="0,-20" player_dock="50,80" player_anchor="0,-30" check="50,0"/>
    <output pos="20,30"/><output pos="50,30"/><output pos="80,30"/>
    <sound working="audio/sfx/w.ogg" empty="audio/sfx/e.ogg" done="audio/sfx/d.ogg"/>
  </treat>
  <treat upgrade_key="9.0">
    <art counter="treats/counter" output="treats/cookie"/>
    <output pos="20,30"/><output pos="50,30"/>
  </treat>
  <treat upgrade_key="9.1">
    <art counter="treats/counter" output="treats/cake"/>
    <output pos="10,30"/><output pos="30,30"/><output pos="50,30"/><output pos="70,30"/>
  </treat>
  <treat upgrade_key="bare"><art counter="treats/counter" output="treats/cake"/></treat>
</treats>)";

// Builds treat counters on a station floor from the published treats file and a 100 x 60 counter
// picture. Cases choose which upgrades are owned and whether the countdown script is published.
class TreatCounterTest : public StationFloorTest {
protected:
    void SetUp() override {
        StationFloorTest::SetUp();
        Publish("data/treats.xml", kTreatsFile);
        PublishPicture("treats/counter.png", 100, 60);
        // The first shop's treat picture. The shop index test expects "treat_shop3" for index 2,
        // so the picture's number is the index plus one.
        PublishPicture("treats/treat_shop1.png", 12, 12);
    }
    // The countdown: it ends itself after n ms, or, without die(), only returns.
    void PublishTimer(bool dies = true) {
        PublishPicture("treats/strip.png", 64, 8);
        // The script is built by joining strings. Without die(), Timer only sets frame 1, waits n
        // ms and returns, so the animation never ends itself.
        PublishScripted("treats/timer.xml", std::string("function Timer(n) SetCurrentFrame(1) WaitLuaNextFrame(n) ") +
                                                (dies ? "die() " : "") + "end");
    }
    // A counter that fails Init is deleted here and null is returned, so tests can check refused
    // counters. A counter that succeeds is handed to the floor by Add.
    CTreatObject* Counter(int time = 480) {
        auto* counter = new CTreatObject();
        if (!counter->Init(TVec2(400, 300), time)) {
            delete counter;
            return nullptr;
        }
        return Add(counter);
    }
    // Updates of 16 ms until the counter is ready; the floor time they took.
    int MillisecondsUntilReady(CTreatObject* counter) {
        const uint32_t start = clock.GetTime();
        // The loop is capped at 1000 updates, so a counter that never becomes ready ends the wait
        // instead of hanging the test. The result is then measured on the floor clock, not by
        // counting updates.
        for (int i = 0; i < 1000 && counter->currentState != CTreatObject::kReadyToServe; ++i) Step();
        return int(clock.GetTime() - start);
    }
    static void Visit(CTreatObject* counter, std::vector<CItemObject*>& hands) {
        // The visit goes through the CPlayerInteractor base, as the player's arrival does. The
        // handed-out treat is pushed into the same vector.
        static_cast<CPlayerInteractor*>(counter)->OnPlayerArrived(hands);
    }
};

// Each owned upgrade is looked up in file order, and the last match sets the counter's key and its
// places. Owning none picks the keyless treat.
TEST_F(TreatCounterTest, TheLastOwnedUpgradeInFileOrderChoosesTheCounter) {
    PublishTimer();
    struct Case {
        std::vector<const char*> owned;
        const char* key;
        size_t places;
    };
    // Owning "9.0" and "9.1" picks "9.1" with 4 places, because it comes later in the file. Owning
    // "9.1" alone also picks it. No keys gives the empty key with 3 places.
    const Case cases[] = {{{}, "", 3}, {{"9.0"}, "9.0", 2}, {{"9.0", "9.1"}, "9.1", 4}, {{"9.1"}, "9.1", 4}};
    for (const Case& c : cases) {
        for (const char* key : c.owned) SetOwned(key, true);
        CTreatObject* counter = Counter();
        ASSERT_NE(counter, nullptr);
        EXPECT_STREQ(counter->GetUpgradeKey().CStr(), c.key);
        EXPECT_EQ(counter->GetTreatOffsets().size(), c.places) << c.key;
        // The flags must equal exactly these four; any extra flag fails the case.
        EXPECT_EQ(counter->flags, Velox::CObject::kUpdated | Velox::CObject::kVisible |
                                      Velox::CObject::kReceivesMessages | Velox::CObject::kDepthOnAdd);
        // Ownership is cleared after each case, so the next case starts from its own list only.
        for (const char* key : c.owned) SetOwned(key, false);
    }
}

TEST_F(TreatCounterTest, CountersThatCouldNeverServeAreNotMade) {
    // The countdown is not published yet, so Init fails, logs the missing "treats/timer" and no
    // counter is made.
    EXPECT_EQ(Counter(), nullptr) << "no countdown animation";
    EXPECT_TRUE(log->Has("\"treats/timer\" does not load"));
    PublishTimer();
    // "bare" has art but no output places, so even with the countdown published the counter is
    // refused.
    SetOwned("bare", true);
    EXPECT_EQ(Counter(), nullptr) << "no treat places";
    EXPECT_TRUE(log->Has("has no places"));
}

TEST_F(TreatCounterTest, TheCountdownEndsOnTheFloorClockAndShowsTheShopsTreats) {
    PublishTimer();
    CTreatObject* counter = Counter(480);
    ASSERT_NE(counter, nullptr);
    // The countdown runs on the floor's clock, so pausing the floor also holds it (see the last
    // test).
    EXPECT_EQ(counter->GetTimerSprite()->GetClock(), &clock) << "the floor's clock";
    EXPECT_STREQ(counter->GetTreatTexture().CStr(), "treats/treat_shop1");
    // The first update leaves the counter empty. The second starts the countdown: the timer sprite
    // goes under the counter's sprite and runs Timer with the counter's 480 ms.
    Step();
    EXPECT_EQ(counter->currentState, CTreatObject::kEmpty);
    Step();
    ASSERT_EQ(counter->currentState, CTreatObject::kWorking);
    EXPECT_EQ(counter->GetTimerSprite()->GetParent(), counter->sprite.get());
    EXPECT_STREQ(counter->GetLastTimerScript().CStr(), "DoAnimDyn = function() Timer(480) end");

    // 480 ms is 30 updates of 16 ms. Readiness must follow within one more update, between 480 and
    // 496 ms.
    const int ms = MillisecondsUntilReady(counter);
    EXPECT_GE(ms, 480);
    EXPECT_LE(ms, 496);
    // Becoming ready takes the timer sprite down and plays the ready sound exactly once.
    EXPECT_EQ(counter->GetTimerSprite()->GetParent(), nullptr);
    EXPECT_EQ(sounds.calls, std::vector<std::string>{"play audio/sfx/treats_ready.ogg"});
    // Each place is measured from the counter's centre: 20 - 50 = -30 and 30 - 30 = 0.
    ASSERT_EQ(counter->GetShownTreats().size(), 3u);
    // (20, 30) of a 100 x 60 counter.
    EXPECT_EQ(GetSpriteTranslation(*counter->GetShownTreats()[0]), TVec2(-30, 0));
    for (const auto& treat : counter->GetShownTreats()) EXPECT_EQ(treat->GetParent(), counter->sprite.get());
}

TEST_F(TreatCounterTest, EachVisitWithEmptyHandsTakesOneTreatAndTheLastStartsTheCountdownAgain) {
    PublishTimer();
    CTreatObject* counter = Counter(100);
    ASSERT_NE(counter, nullptr);
    // Two updates take a 100 ms counter from empty to working.
    Step(2);
    std::vector<CItemObject*> hands;
    counter->OnMouseUp(TPoint{400, 300});
    Visit(counter, hands);
    // Clicking and visiting during the countdown gives no treat, and afterwards no check mark is
    // shown.
    EXPECT_TRUE(hands.empty()) << "nothing while the countdown runs";
    EXPECT_FALSE(counter->IsCheckmarkShown());
    MillisecondsUntilReady(counter);

    // One held item is enough for full hands. The visit leaves the hands as they were and the
    // three treats on the counter.
    CItemObject* held = Add(new CItemObject());
    hands = {held};
    Visit(counter, hands);
    EXPECT_EQ(hands, std::vector<CItemObject*>{held}) << "full hands take nothing";
    EXPECT_EQ(counter->GetShownTreats().size(), 3u);

    // Counting down from 2: each empty-handed visit gives one treat item owned by the counter and
    // removes one shown treat. An update between visits keeps the counter ready. The loop ends
    // after the visit that leaves none.
    for (size_t left = 2;; --left) {
        hands.clear();
        Visit(counter, hands);
        ASSERT_EQ(hands.size(), 1u);
        EXPECT_EQ(hands[0]->GetDesc().itemId, CTreatObject::kTreatItemId);
        EXPECT_EQ(hands[0]->GetOwner(), counter);
        EXPECT_EQ(counter->GetShownTreats().size(), left);
        if (left == 0) break;
        Step();
        EXPECT_EQ(counter->currentState, CTreatObject::kReadyToServe);
    }
    // Once emptied, the counter goes back to empty, then to working with the timer shown again,
    // and waits at least its 100 ms before it is ready.
    Step();
    EXPECT_EQ(counter->currentState, CTreatObject::kEmpty);
    Step();
    EXPECT_EQ(counter->currentState, CTreatObject::kWorking);
    EXPECT_EQ(counter->GetTimerSprite()->GetParent(), counter->sprite.get());
    EXPECT_GE(MillisecondsUntilReady(counter), 100);
}

TEST_F(TreatCounterTest, TheShopIndexNamesTheTreat) {
    PublishTimer();
    // The shop index is zero-based: index 2 names "treat_shop3".
    FloorSettings::Get().GetCareer().currentShop = 2;
    CTreatObject* counter = Counter();
    ASSERT_NE(counter, nullptr);
    EXPECT_STREQ(counter->GetTreatTexture().CStr(), "treats/treat_shop3");
}

TEST_F(TreatCounterTest, ACountdownThatNeverDiesKeepsTheCounterWorking) {
    PublishTimer(false);
    CTreatObject* counter = Counter(100);
    ASSERT_NE(counter, nullptr);
    // Two updates start the countdown, then 625 updates (about 10 s) pass, far beyond its 100 ms.
    // Since the script never dies, the counter stays working. Readiness comes from the script
    // ending, not from elapsed time.
    Step(2 + 10000 / 16);
    EXPECT_EQ(counter->currentState, CTreatObject::kWorking);
}

TEST_F(TreatCounterTest, TheCountdownHoldsWhileTheFloorClockDoes) {
    PublishTimer();
    CTreatObject* counter = Counter(480);
    ASSERT_NE(counter, nullptr);
    Step(2);
    // Paused: the play screen neither updates its objects nor moves its floor clock, while the
    // platform's tasks go on running.
    for (int i = 0; i < 100; ++i) platform->GetTaskList()->RunTasks(0);
    // The timer sprite still holds its script after the paused runs, and the wait below still
    // takes 480 to 496 floor ms. The paused runs did not count toward the countdown.
    EXPECT_FALSE(counter->GetTimerSprite()->HasNoScript(-1));
    const int ms = MillisecondsUntilReady(counter);
    EXPECT_GE(ms, 480);
    EXPECT_LE(ms, 496);
}

}  // namespace
