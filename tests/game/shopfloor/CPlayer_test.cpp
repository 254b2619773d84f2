// The player: walk orders and their queue, arrivals and what they do to the hands, the checkout
// chain, the star trail, the grid's station boxes, and a walk that replays exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "framework/core/TRandom.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/StationCollision.h"
#include "tests/game/shopfloor/FloorObjectsTestSupport.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

namespace {

// Upgrade keys name speed ids. Speed 1 alone names the hands animations. Speeds 4 (zero) and 5
// (nan) give no usable velocity. Item anchors are given per facing.
constexpr const char* kPlayerFile = R"(<player>
  <upgrade key="shoes" speed_id="2"/>
  <upgrade key="rockets" speed_id="3"/>
  <speed id="1" walk_velocity="200" walk_anim_delay="60" hands_empty="anim/empty" hands_hanger="anim/full"/>
  <speed id="2" walk_velocity="250" walk_anim_delay="50"/>
  <speed id="3" walk_velocity="300" walk_anim_delay="40"/>
  <speed id="4" walk_velocity="0"/>
  <speed id="5" walk_velocity="nan"/>
  <positions item_anchor_front="10,20" item_anchor_back="1,2" item_anchor_left="3,4" item_anchor_right="5,6"/>
</player>)";

class PlayerTest : public ::testing::Test {
protected:
    // The player file is written before every test, so tests that remove it leave no trace in the
    // others.
    void SetUp() override { assets.Write("data/player.xml", kPlayerFile); }

    // The chain multiplier is the money paid per link of a checkout chain.
    CPlayer* MakePlayer(TVec2 start = TVec2(100, 100), int speedId = 1, int chainMultiplier = 0) {
        // A clock that stands still: every search ends in the call that starts it.
        player = rig.Add(new CPlayer([] { return 0u; }));
        player->Init(start, speedId, chainMultiplier);
        return player;
    }
    StubStation* Station(int walkId, TVec2 dock) {
        auto* station = rig.Add(new StubStation(walkId, dock));
        return station;
    }
    // The message id is the station's own walk id, and the station is the sender.
    void Send(StubStation* station) { player->OnMessage(station->GetWalkMessageId(), station, 0, 0, 0); }
    // Updates until the player has arrived somewhere and gone idle again (bounded).
    int UpdateUntilIdle(int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            rig.objects->Update();
            if (player->IsIdle()) return i + 1;
        }
        // -1 when the player is not idle within the limit.
        return -1;
    }

    FloorAssets assets;
    FloorRig rig;
    CPlayer* player = nullptr;
};

TEST_F(PlayerTest, RepeatedClicksOnTheLastTargetQueueOnce) {
    MakePlayer();
    StubStation* a = Station(7, TVec2(300, 100));
    StubStation* b = Station(6, TVec2(100, 300));
    // A second click on the same target adds nothing. Only the last queued target is compared, so
    // A, B, A queues three orders.
    Send(a);
    Send(a);
    EXPECT_EQ(player->GetQueue().size(), 1u);
    Send(b);
    Send(a);
    EXPECT_EQ(player->GetQueue().size(), 3u) << "A, B, A";
}

TEST_F(PlayerTest, TheTargetBeingWalkedToIsIgnoredUntilReached) {
    MakePlayer();
    StubStation* a = Station(7, TVec2(300, 100));
    Send(a);
    rig.objects->Update();
    rig.objects->Update();
    EXPECT_EQ(player->GetState(), CPlayer::kWalking);
    // A click on the target being walked to is dropped and does not queue.
    Send(a);
    EXPECT_TRUE(player->GetQueue().empty());
    ASSERT_GT(UpdateUntilIdle(), 0);
    EXPECT_EQ(a->arrivals, 1);
    // Arrival places the player exactly on the dock point.
    EXPECT_EQ(player->position, TVec2(300, 100)) << "snapped onto the point";
    Send(a);
    EXPECT_EQ(player->GetQueue().size(), 1u) << "after arrival the same station queues again";
}

TEST_F(PlayerTest, MessagesOfNoWalkOrOfAnotherKindChangeNothing) {
    MakePlayer();
    StubStation* rack = Station(7, TVec2(300, 100));
    // Other message ids, and walk id 6 from a station whose walk id is 7, queue nothing.
    for (int id : {0, 8, 9, 13, -1, 200}) player->OnMessage(id, rack, 0, 0, 0);
    player->OnMessage(6, rack, 0, 0, 0);
    // A null sender and a sender that is not a station are ignored too.
    player->OnMessage(7, nullptr, 0, 0, 0);
    Velox::CObject plain;
    player->OnMessage(7, &plain, 0, 0, 0);
    EXPECT_TRUE(player->GetQueue().empty());
}

TEST_F(PlayerTest, AtTheTargetAlreadyTheMachineArrivesWithoutASearch) {
    MakePlayer(TVec2(120, 140));
    // 120.7 and 140.2 round to the player's own cell, row 14, column 12.
    StubStation* a = Station(1, TVec2(120.7f, 140.2f));
    Send(a);
    rig.objects->Update();
    // The first update moves straight to the arrived state, and the second runs the arrival with
    // no search steps.
    EXPECT_EQ(player->wantedState, CPlayer::kArrived);
    rig.objects->Update();
    EXPECT_EQ(a->arrivals, 1);
    EXPECT_EQ(player->GetPathFinder().GetSearchSteps(), 0);
}

TEST_F(PlayerTest, ArrivalsCompactTheHandsAndSetHolding) {
    MakePlayer();
    auto* first = rig.Add(new CItemObject());
    auto* second = rig.Add(new CItemObject());
    StubStation* giver = Station(7, TVec2(200, 100));
    // The station leaves nulls in the hands. After arrival they are removed, and the order of the
    // items is kept.
    giver->onArrival = [&](std::vector<CItemObject*>& hands) { hands = {nullptr, first, nullptr, second}; };
    Send(giver);
    ASSERT_GT(UpdateUntilIdle(), 0);
    EXPECT_EQ(player->GetHands(), (std::vector<CItemObject*>{first, second}));
    EXPECT_EQ(player->GetHolding(), 1);
    EXPECT_TRUE(first->IsNoClick());
    // Player at (200, 100) plus the front anchor (10, 20).
    EXPECT_EQ(first->position, TVec2(210, 120)) << "at the front anchor";
    EXPECT_EQ(first->depth, player->depth + 1);
    // Holding 1 shows hands sprite 1, and holding 0 switches back to sprite 0.
    EXPECT_EQ(player->sprite.get(), player->GetHandsSprite(1).get());

    StubStation* taker = Station(6, TVec2(100, 100));
    // Every hand is emptied, so after the nulls are removed the hands are empty.
    taker->onArrival = [](std::vector<CItemObject*>& hands) { hands.assign(hands.size(), nullptr); };
    Send(taker);
    ASSERT_GT(UpdateUntilIdle(), 0);
    EXPECT_TRUE(player->GetHands().empty());
    EXPECT_EQ(player->GetHolding(), 0);
    EXPECT_EQ(player->sprite.get(), player->GetHandsSprite(0).get());
}

TEST_F(PlayerTest, CustomersServedAtCheckoutInARowPayAChainBonus) {
    RecordingTexts texts;
    MakePlayer(TVec2(100, 100), 1, 15);
    StubStation* first = Station(4, TVec2(100, 100));
    StubStation* second = Station(4, TVec2(100, 100));
    StubStation* rack = Station(7, TVec2(100, 100));
    first->state = second->state = CPlayer::kCustomerCheckoutState;
    const struct Step {
        StubStation* target;
        int chainCount;
        int money;
    } steps[] = {{first, 0, 0}, {second, 1, 15}, {first, 2, 45}, {rack, 0, 45}, {second, 0, 45}, {first, 1, 60}};
    for (const Step& step : steps) {
        Send(step.target);
        ASSERT_GT(UpdateUntilIdle(), 0);
        EXPECT_EQ(player->GetChainCount(), step.chainCount);
        EXPECT_EQ(rig.money, step.money);
    }
    ASSERT_EQ(texts.texts.size(), 6u) << "label and amount for each of three bonuses";
    // Entries 2 and 3 belong to the second bonus, chain 2: its label and its 30.
    EXPECT_EQ(texts.texts[2].text, TString("checkout_bonus2"));
    EXPECT_EQ(texts.texts[3].text, TString("+$30"));
    EXPECT_EQ(texts.texts[2].y, 86);
    // The label is drawn 28 pixels above the amount.
    EXPECT_EQ(texts.texts[3].y, 114);
    EXPECT_EQ(texts.texts[2].style.fontSize, 32);
    EXPECT_EQ(texts.texts[2].textColor, floating_ink::kBonus);
    EXPECT_EQ(texts.texts[3].textColor, floating_ink::kMoney);
    EXPECT_EQ(texts.sounds.size(), 3u) << "the label is a bonus text, the amount a medium one";
}

TEST_F(PlayerTest, ACustomerNotAtCheckoutEndsTheChain) {
    MakePlayer(TVec2(100, 100), 1, 10);
    StubStation* customer = Station(4, TVec2(100, 100));
    customer->state = CPlayer::kCustomerCheckoutState;
    StubStation* browsing = Station(4, TVec2(100, 100));
    // A customer in any other state, here 3, ends the chain, so the second checkout earns nothing.
    browsing->state = 3;
    for (StubStation* target : {customer, browsing, customer}) {
        Send(target);
        ASSERT_GT(UpdateUntilIdle(), 0);
    }
    EXPECT_EQ(rig.money, 0);
}

TEST_F(PlayerTest, StationBoxesAreWidenedByHalfThePlayer) {
    MakePlayer();
    player->size = TVec2(20, 40);
    CPlayer::BlockRect(TRect(200, 200, 220, 230));
    CPathFinder& grid = player->GetPathFinder();
    // left - 10, right + 10; top and bottom both lifted by 20: 190..230 x 180..210.
    EXPECT_TRUE(grid.IsBlocked(CPathFinder::CellOf(195, 185)));
    EXPECT_TRUE(grid.IsBlocked(CPathFinder::CellOf(225, 205)));
    EXPECT_FALSE(grid.IsBlocked(CPathFinder::CellOf(210, 225))) << "the bottom is lifted too";
    EXPECT_FALSE(grid.IsBlocked(CPathFinder::CellOf(240, 200)));

    // The floor's collision boxes reach the grid through the player.
    TXmlNode collision("collision");
    collision.SetAttribute("box", "20,10");
    ApplyCollision(TVec2(500, 500), TVec2(40, 60), &collision);
    EXPECT_TRUE(grid.IsBlocked(CPathFinder::CellOf(500, 505)));
}

TEST_F(PlayerTest, DeletedTargetsDropFromTheQueueOrLoseTheirCall) {
    MakePlayer();
    StubStation* a = Station(7, TVec2(300, 100));
    StubStation* b = Station(6, TVec2(300, 300));
    Send(a);
    Send(b);
    rig.objects->Update();
    rig.objects->Update();
    ASSERT_EQ(player->GetState(), CPlayer::kWalking);
    // Removing the queued target drops its order from the queue.
    rig.objects->RemoveObject(b);
    EXPECT_TRUE(player->GetQueue().empty()) << "the queued order drops";
    // Removing the current target clears only the target; the walk still reaches the old dock.
    rig.objects->RemoveObject(a);
    EXPECT_EQ(player->GetCurrentTarget().interactor, nullptr);
    ASSERT_GT(UpdateUntilIdle(), 0) << "the walk goes on";
    EXPECT_EQ(player->position, TVec2(300, 100));

    auto* item = rig.Add(new CItemObject());
    player->GetHands().push_back(item);
    // A removed item leaves a null in the hands rather than shortening them.
    rig.objects->RemoveObject(item);
    EXPECT_EQ(player->GetHands(), std::vector<CItemObject*>{nullptr});
}

TEST_F(PlayerTest, WalkingAnimatesByDirection) {
    MakePlayer(TVec2(100, 100));
    Send(Station(7, TVec2(200, 100)));
    rig.objects->Update();
    rig.objects->Update();
    EXPECT_EQ(player->GetDirection(), CPlayer::kRight);
    // The delay in the script is speed 1's walk_anim_delay.
    EXPECT_EQ(player->GetLastWalkScript(), TString("DoAnimDyn = function() WalkRight(60) end"));
    ASSERT_GT(UpdateUntilIdle(), 0);
    EXPECT_EQ(player->GetDirection(), CPlayer::kFront) << "facing front on arrival";
    Send(Station(7, TVec2(200, 50)));
    rig.objects->Update();
    rig.objects->Update();
    // A dock above the player, y 50 against 100, plays the back walk.
    EXPECT_EQ(player->GetLastWalkScript(), TString("DoAnimDyn = function() WalkBack(60) end"));
}

TEST_F(PlayerTest, SpeedsComeFromTheFileAndTheOwnedUpgrades) {
    FloorSettings settings;
    MakePlayer(TVec2(), 1);
    EXPECT_EQ(player->GetSpeedLevel(), 1);
    EXPECT_FLOAT_EQ(player->GetWalkVelocity(), 200.0f);
    EXPECT_EQ(player->GetWalkAnimDelay(), 60);
    EXPECT_EQ(player->GetItemAnchor(CPlayer::kRight), TVec2(5, 6));

    // Owned upgrades apply on the next LoadDefinition: rockets give speed 3.
    settings.Own("rockets");
    EXPECT_TRUE(player->LoadDefinition(1));
    EXPECT_EQ(player->GetSpeedLevel(), 3);
    settings.Own("shoes");
    EXPECT_TRUE(player->LoadDefinition(1));
    EXPECT_EQ(player->GetSpeedLevel(), 3) << "the later owned upgrade wins";
    EXPECT_FLOAT_EQ(player->GetWalkVelocity(), 300.0f);
}

TEST_F(PlayerTest, UnusableSpeedsFallBackSoThePlayerStillWalks) {
    // Zero, nan and an id not in the file all fall back to the default velocity.
    for (int speedId : {4, 5, 99}) {
        MakePlayer(TVec2(), speedId);
        EXPECT_FLOAT_EQ(player->GetWalkVelocity(), CPlayer::kDefaultWalkVelocity) << speedId;
    }
    // Without the file, the default velocity still applies. No hands animation is loaded, and the
    // missing file is logged.
    assets.Remove("data/player.xml");
    MakePlayer(TVec2(), 1);
    EXPECT_FLOAT_EQ(player->GetWalkVelocity(), CPlayer::kDefaultWalkVelocity);
    EXPECT_EQ(player->sprite->GetTexture(), nullptr) << "no hands animation: no picture";
    EXPECT_NE(assets.Log().find("player.xml is missing"), std::string::npos);
}

TEST_F(PlayerTest, TheTrailFollowsTheSpeedLevel) {
    struct Case {
        int speedId;
        uint32_t chanceWord;
        bool emitted;
    };
    // Speed 2 emits a star when the chance word is below 50; speed 3 emits one when it is below
    // 90.
    const Case cases[] = {{1, 0, false}, {2, 49, true}, {2, 50, false}, {3, 89, true}, {3, 90, false}};
    for (const Case& c : cases) {
        // Removes the previous case's player, so only one player and its trail are on the floor.
        if (player) rig.objects->RemoveObject(player);
        rig.effects->Clear();
        rig.words.Clear();
        rig.words.SetFiller(0);
        MakePlayer(TVec2(100, 100), c.speedId);
        player->size = TVec2(30, 40);
        Send(Station(7, TVec2(100, 300)));
        rig.objects->Update();
        // Queued after the first update, so these words serve the first walking update: the chance
        // word, then 13, 7, 400 and 25.
        rig.words.Queue({c.chanceWord, 13, 7, 400, 25});
        rig.objects->Update();
        ASSERT_EQ(player->GetState(), CPlayer::kWalking);
        EXPECT_EQ(player->GetTrail().size(), c.emitted ? 1u : 0u) << c.speedId << " word " << c.chanceWord;
        // Speed 1 draws nothing; a refused star draws only its chance.
        EXPECT_EQ(rig.words.Left(), c.emitted ? 0u : c.speedId == 1 ? 5u : 4u) << c.speedId;
        if (!c.emitted) continue;
        const Velox::CEffect* star = rig.effects->Find(player->GetTrail().front());
        ASSERT_NE(star, nullptr);
        EXPECT_TRUE(star->hidden) << "drawn by the player, not the manager";
        // x: 100 + 13 - 10 from where the player stood; y: feet (+20) + 7 - 10.
        EXPECT_NEAR(star->x, 103.0f, 0.01f);
        EXPECT_NEAR(star->y, player->position.y + 17.0f, 4.0f);
        EXPECT_NEAR(star->scale, 0.75f, 0.01f);
        // No further stars; this one leaves the trail once its counter falls below 500.
        rig.words.SetFiller(99);
        for (int i = 0; i < 400 && !player->GetTrail().empty(); ++i) {
            rig.effects->Update();
            player->Update();
        }
        EXPECT_TRUE(player->GetTrail().empty());
    }
}

TEST_F(PlayerTest, ADayOfWalksReplaysExactly) {
    auto run = [this](uint32_t seed) {
        TRandom generator;
        generator.InitGenRand(seed);
        // The walk and the station picks draw from the same seeded generator, so one seed fixes
        // the whole run.
        GetFloorContext().random = Velox::GeneratorRandom(generator);
        MakePlayer(TVec2(50, 50), 3, 5);
        CPlayer::BlockRect(TRect(200, 100, 400, 300));
        StubStation* stations[] = {Station(7, TVec2(600, 400)), Station(6, TVec2(300, 50)),
                                   Station(4, TVec2(100, 500)), Station(12, TVec2(700, 200))};
        stations[2]->state = CPlayer::kCustomerCheckoutState;
        std::ostringstream digest;
        for (int step = 0; step < 600; ++step) {
            // Every 40 updates a station chosen by the generator is clicked, and one of them is a
            // checkout customer.
            if (step % 40 == 0) Send(stations[generator.GenRandInt32() % 4]);
            rig.objects->Update();
            rig.effects->Update();
            // The digest records position, state, facing and trail length after each update, so
            // any difference between runs shows.
            digest << player->position.x << ',' << player->position.y << ',' << player->GetState() << ','
                   << player->GetDirection() << ',' << player->GetTrail().size() << ';';
        }
        // The player and the stations are removed and the floor's random source is restored, so
        // the next run starts from the same floor.
        rig.objects->RemoveObject(player);
        for (StubStation* station : stations) rig.objects->RemoveObject(station);
        rig.objects->Update();
        rig.effects->Clear();
        GetFloorContext().random = rig.words.Source();
        return digest.str();
    };
    const std::string first = run(7);
    EXPECT_EQ(first, run(7));
    // Another seed must give a different day, so the digest really depends on the random words.
    EXPECT_NE(first, run(8));
}

}  // namespace
