/*
 * Tests the floor tip on an opened play screen. Each case throws a tip with a size, value and life
 * span, then drives the object manager's updates. It then checks the tip's state, the live tip
 * count, the floor's idleness, the particle burst on expiry, the player's message queue, the
 * level's tips and the metrics counters. SetUp registers a player object as the floor's player so
 * that a click has someone to send. TearDown releases metrics before the screen's own teardown.
 */
#include "game/shopfloor/CTipObject.h"

#include <gtest/gtest.h>

#include "engine/CObjectManager.h"
#include "framework/graphics/TSprite.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/LiveTipCount.h"
#include "game/shopfloor/MetricsCounters.h"
#include "tests/game/shopfloor/DayTestSupport.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

class TipTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        // Metrics are created with a calendar clock that always reads zero, before the screen
        // opens, so the tip counters below have an instance to count into.
        CMetrics::Create([] { return std::int64_t(0); });
        play = Open(0, 0);
        ASSERT_NE(play, nullptr);
        // The floor's player is a bare object added to the screen's manager; clicked tips post
        // their go-to message into its queue.
        player = new Velox::CObject;
        player->flags = Velox::CObject::kUpdated;
        play->objects->AddObject(player);
        play->GetLevel()->GetFloor().playerObject = player;
    }
    void TearDown() override {
        CMetrics::Release();
        PlayScreenTest::TearDown();
    }

    // Tips land at (300, 400) by default, where the click tests aim. The tip is initialised before
    // it is added, so its first update already sees its definition. From then on the object
    // manager owns it, and the returned pointer is used only while the manager keeps it.
    CTipObject* Throw(int size, int value, int lifeSpan, TVec2 at = {300.0f, 400.0f}) {
        FashionTipDef def;
        def.size = size;
        def.asset = "tips/coin";
        def.value = value;
        def.lifeSpan = lifeSpan;
        auto* tip = new CTipObject;
        tip->Init(def, at);
        play->objects->AddObject(tip);
        return tip;
    }
    // Floor steps: the object manager's updates, as the screen runs them.
    void Steps(int count) {
        for (int step = 0; step < count; ++step) play->objects->Update();
    }

    CPlayState* play = nullptr;
    Velox::CObject* player = nullptr;
};

TEST_F(TipTest, AnUntouchedTipExpiresInABurstSizedByTheTipAndStopsCountingAtOnce) {
    struct Case {
        int size;
        size_t sparkles;
    };
    // Sizes 0, 1 and 2 give bursts of 5, 10 and 25 sparkles. Size 7 lies outside them and expects
    // the smallest burst of 5.
    for (const Case c : {Case{0, 5}, Case{1, 10}, Case{2, 25}, Case{7, 5}}) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        CTipObject* tip = Throw(c.size, 5, 8000);
        // One update in, the tip counts as live and keeps the floor from being idle.
        Steps(1);
        EXPECT_EQ(GetLiveTipCount(), 1);
        EXPECT_FALSE(play->GetLevel()->IsFloorIdle());
        // 500 updates cover the 8000 ms life span (626 updates below cover 10 s, so an update is
        // about 16 ms). The tip is still lying here and expires on the next update.
        Steps(500);
        EXPECT_EQ(tip->currentState, CTipObject::kLying) << "8 s have just passed";
        // The emitter count is taken first so that the expiry's new emitter is found at that
        // index.
        const int emittersBefore = play->particles->GetEmitterCount();
        Steps(1);
        EXPECT_EQ(tip->currentState, CTipObject::kExpired);
        EXPECT_EQ(GetLiveTipCount(), 0);
        EXPECT_TRUE(play->GetLevel()->IsFloorIdle()) << "idle as the tip vanishes, not when it is removed";
        EXPECT_FALSE(tip->flags & Velox::CObject::kVisible);
        ASSERT_EQ(play->particles->GetEmitterCount(), emittersBefore + 1);
        EXPECT_EQ(play->particles->GetEmitter(emittersBefore).particles.size(), c.sparkles);
        // The expired tip stays in the manager, invisible, until about 10 s later, when the count
        // drops by one.
        const int objectsBefore = play->objects->GetCount();
        Steps(626);
        EXPECT_EQ(play->objects->GetCount(), objectsBefore - 1) << "gone 10 s later";
        EXPECT_EQ(GetLiveTipCount(), 0);
    }
}

TEST_F(TipTest, ClickingATipTwiceSendsThePlayerOnce) {
    CTipObject* tip = Throw(0, 5, 8000);
    Steps(1);
    // The tip stands at (300, 400), so the press and both releases land on it and each reports the
    // click as handled.
    EXPECT_TRUE(tip->OnMouseDown({300, 400}));
    EXPECT_TRUE(tip->OnMouseUp({300, 400}));
    // A second release is still handled but queues nothing more, so the player's queue holds one
    // message.
    EXPECT_TRUE(tip->OnMouseUp({300, 400}));
    ASSERT_EQ(player->queue.size(), 1u);
    EXPECT_EQ(player->queue.front().id, CTipObject::kGoToMessage);
    EXPECT_EQ(player->queue.front().sender, tip);
    EXPECT_TRUE(tip->IsClaimed());
    EXPECT_EQ(tip->GetCheckSprite()->GetParent(), tip->sprite.get()) << "the check mark shows";
}

// A size 2 tip worth 15 is claimed by a click and then reached with empty hands. It adds 15 to the
// level's tips, shows the value as floating text at its own place, and plays the gold sound. It
// also leaves the live count, drops its check mark, and counts 15 as both offered and collected.
// The next update removes it from the manager.
TEST_F(TipTest, ALargeTipPickedUpPaysItsValueWithTheGoldSound) {
    // The recorder collects the floor's text and sound output as strings while it is in scope, for
    // the exact list compared below.
    FloorOutputRecorder output;
    CTipObject* tip = Throw(2, 15, 6000);
    Steps(1);
    tip->OnMouseUp({300, 400});
    const int tipsBefore = play->GetLevel()->GetTips();
    std::vector<CItemObject*> hands;
    tip->OnPlayerArrived(hands);
    EXPECT_EQ(play->GetLevel()->GetTips() - tipsBefore, 15);
    EXPECT_EQ(output.events, (std::vector<std::string>{"text tip_effect15 32 at 300,400",
                                                       "sound audio/sfx/fashiontip_gold.ogg"}));
    EXPECT_EQ(GetLiveTipCount(), 0);
    EXPECT_EQ(tip->GetCheckSprite()->GetParent(), nullptr);
    EXPECT_EQ(CMetrics::GetInstance()->GetCounter(kMetricsTipsOffered), 15);
    EXPECT_EQ(CMetrics::GetInstance()->GetCounter(kMetricsTipsCollected), 15);
    const int objectsBefore = play->objects->GetCount();
    Steps(1);
    EXPECT_EQ(play->objects->GetCount(), objectsBefore - 1);
}

TEST_F(TipTest, ThePlayerReachingAnExpiredTipGetsNothing) {
    FloorOutputRecorder output;
    // A 16 ms life span ends within three updates, so the player arrives at a tip that is already
    // expired.
    CTipObject* tip = Throw(1, 10, 16);
    Steps(3);
    ASSERT_EQ(tip->currentState, CTipObject::kExpired);
    const int tipsBefore = play->GetLevel()->GetTips();
    std::vector<CItemObject*> hands;
    tip->OnPlayerArrived(hands);
    EXPECT_EQ(play->GetLevel()->GetTips(), tipsBefore);
    EXPECT_TRUE(output.events.empty());
    EXPECT_EQ(GetLiveTipCount(), 0) << "the count fell once, when the tip expired";
}

TEST_F(TipTest, PickupSoundsGoBySize) {
    // Sizes 0, 1 and 2 pick bronze, silver and gold. A negative size gets bronze.
    EXPECT_STREQ(CTipObject::PickupSound(0), "audio/sfx/fashiontip_bronze.ogg");
    EXPECT_STREQ(CTipObject::PickupSound(1), "audio/sfx/fashiontip_silver.ogg");
    EXPECT_STREQ(CTipObject::PickupSound(2), "audio/sfx/fashiontip_gold.ogg");
    EXPECT_STREQ(CTipObject::PickupSound(-1), "audio/sfx/fashiontip_bronze.ogg");
}

}  // namespace
