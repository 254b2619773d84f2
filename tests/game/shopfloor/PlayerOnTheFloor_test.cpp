// The player on a real day: the play screen made on the game's first shop puts the player on its
// floor, and a click on a fashion tip, routed through the screen, sends the player there on the
// floor clock to pick it up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/graphics/TAnimatedSprite.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CTipObject.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/LiveTipCount.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

class PlayerOnTheFloorTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        WriteAsset("data/shop_1.xml", ProjectFile("assets/data/shop_1.xml"));
        WritePicture("tips/tip_large", 40, 40, {238, 178, 62, 255});
        play = Open(0, 0);
        ASSERT_NE(play, nullptr);
        player = play->GetPlayer();
        ASSERT_NE(player, nullptr);
    }

    // A large tip lying at the point, as a customer throws it.
    CTipObject* Throw(TVec2 at) {
        auto* tip = new CTipObject;
        tip->Init(play->GetLevel()->GetDefinition().fashionTips[2], at);
        play->objects->AddObject(tip);
        return tip;
    }
    // Frames as the game runs them: the floor's 16 ms step, then the timed tasks (animations).
    void Steps(int count) {
        for (int step = 0; step < count; ++step) Frame();
    }
    void Frame() {
        play->Update();
        RunScriptTasks();
    }
    // Steps until the player stands idle again; the steps taken, or -1.
    int StepsUntilIdle(int limit = 1000) {
        for (int step = 0; step < limit; ++step) {
            Frame();
            if (player->IsIdle()) return step + 1;
        }
        return -1;
    }

    CPlayState* play = nullptr;
    CPlayer* player = nullptr;
};

TEST_F(PlayerOnTheFloorTest, TheFirstShopsDayHasItsPlayerAtTheStartReachableByTheFloor) {
    const LevelDefinition& def = play->GetLevel()->GetDefinition();
    EXPECT_EQ(player->position, def.playerStart);
    EXPECT_EQ(CPlayer::GetInstance(), player);
    EXPECT_EQ(play->GetLevel()->GetFloor().playerObject, player) << "tips post their walk orders here";
    EXPECT_NE(player->flags & Velox::CObject::kReceivesMessages, 0u);

    const FloorContext& floor = GetFloorContext();
    EXPECT_EQ(floor.objects, play->objects.get());
    EXPECT_EQ(floor.effects, play->effects.get());
    EXPECT_EQ(floor.clock, &play->GetFloorClock());
    const uint64_t drawsBefore = play->GetDrawsTaken();
    FloorRandom();
    EXPECT_EQ(play->GetDrawsTaken(), drawsBefore + 1) << "floor draws come from the day's generator";
    const int moneyBefore = play->GetLevel()->GetMoney();
    floor.addMoney(25);
    EXPECT_EQ(play->GetLevel()->GetMoney(), moneyBefore + 25);
    ASSERT_NE(play->GetRack(), nullptr) << "the first shop has a rack";
    ASSERT_TRUE(floor.rackOffer);
    EXPECT_FALSE(floor.rackOffer().has_value()) << "nothing hangs on it yet";
    EXPECT_EQ(bool(floor.mannequinOffer), play->GetMannequin() != nullptr);

    Steps(2);
    EXPECT_TRUE(player->IsIdle());
    EXPECT_TRUE(play->GetLevel()->IsFloorIdle());
}

TEST_F(PlayerOnTheFloorTest, TheFloorIsEmptiedWhenTheScreenGoes) {
    Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
    Tick();
    ASSERT_EQ(CPlayState::GetInstance(), nullptr);
    EXPECT_EQ(CPlayer::GetInstance(), nullptr);
    EXPECT_EQ(GetFloorContext().objects, nullptr);
    EXPECT_EQ(GetFloorContext().clock, nullptr);
    EXPECT_FALSE(GetFloorContext().random);
}

TEST_F(PlayerOnTheFloorTest, AClickedTipIsWalkedToOnTheFloorClockAndPickedUp) {
    const TVec2 start = player->position;
    const TVec2 at(start.x - 150.0f, start.y);
    CTipObject* tip = Throw(at);
    Steps(1);
    const int tipsBefore = play->GetLevel()->GetTips();
    const int value = tip->GetDef().value;
    ASSERT_GT(value, 0);

    Click(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_TRUE(tip->IsClaimed());
    Steps(3);
    ASSERT_EQ(player->GetState(), CPlayer::kWalking);
    EXPECT_FALSE(play->GetLevel()->IsFloorIdle());

    // Paused, neither the floor clock nor the player moves.
    Steps(10);
    const TVec2 midway = player->position;
    EXPECT_LT(midway.x, start.x);
    EXPECT_GT(midway.x, at.x);
    play->SetPauseState(true, false);
    const uint32_t pausedAt = play->GetFloorTime();
    Steps(50);
    EXPECT_EQ(play->GetFloorTime(), pausedAt);
    EXPECT_EQ(player->position, midway);
    play->SetPauseState(false, false);

    const int steps = StepsUntilIdle();
    ASSERT_GT(steps, 0);
    EXPECT_EQ(player->position, at);
    // 150 px at the player's speed takes about that many 16 ms steps, all of them walked.
    const float expectedSteps = 150.0f / (player->GetWalkVelocity() * CPlayer::kStepSeconds);
    EXPECT_LT(std::fabs(static_cast<float>(steps + 13) - expectedSteps), 4.0f);

    EXPECT_EQ(play->GetLevel()->GetTips() - tipsBefore, value);
    EXPECT_EQ(GetLiveTipCount(), 0);
    Steps(1);
    // Customers keep arriving meanwhile, so the tip itself is looked for rather than a count.
    const std::vector<Velox::CObject*>& onFloor = play->objects->GetObjects();
    EXPECT_EQ(std::find(onFloor.begin(), onFloor.end(), tip), onFloor.end()) << "the picked-up tip leaves the floor";
    EXPECT_TRUE(play->GetLevel()->IsFloorIdle());
}

// The game's own player files: the definition, and the two sheets with their animations.
class ShippedPlayerTest : public PlayerOnTheFloorTest {
protected:
    void SetUp() override {
        for (const char* name : {"data/player.xml", "player/hands_empty.xml", "player/hands_empty.png",
                                 "player/hands_hanger.xml", "player/hands_hanger.png"}) {
            WriteAsset(name, ProjectFile(std::string("assets/") + name));
        }
        PlayerOnTheFloorTest::SetUp();
    }
};

TEST_F(ShippedPlayerTest, ThePlayerWearsItsSheetAndItsAnimationsFaceTheWayItWalks) {
    const std::shared_ptr<TAnimatedSprite>& empty = player->GetHandsSprite(0);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(player->GetHandsSprite(1), nullptr);
    EXPECT_EQ(player->sprite, empty) << "empty hands at the start";
    EXPECT_GT(player->GetWalkVelocity(), 0.0f);
    Steps(2);
    EXPECT_EQ(empty->GetCurrentFrame(), 0) << "standing, facing the front";

    const TVec2 at(player->position.x + 150.0f, player->position.y);
    Throw(at);
    Steps(1);
    Click(static_cast<int>(at.x), static_cast<int>(at.y));
    Steps(3);
    ASSERT_EQ(player->GetState(), CPlayer::kWalking);
    EXPECT_EQ(player->GetDirection(), CPlayer::kRight);
    EXPECT_NE(player->GetLastWalkScript().Find("WalkRight"), -1) << player->GetLastWalkScript().CStr();
    // The walk's first frame is the right-facing stride (a test has no task list to step it on).
    EXPECT_EQ(empty->GetCurrentFrame(), 7);
    ASSERT_GT(StepsUntilIdle(), 0);
    EXPECT_EQ(player->position, at);
    Steps(2);
    EXPECT_EQ(player->sprite, empty) << "a tip leaves the hands empty";
    EXPECT_EQ(empty->GetCurrentFrame(), 0) << "standing again, facing the front";
}

}  // namespace
