// The stations with the player: a click on each kind shows its checkmark and sends the player with
// that kind's walk message, the arrival takes the checkmark away, and only the accessory stand
// changes the cursor; a real player walks to a machine and starts it; and the endless counter
// replaced while the player walks there is let go of by the player and the treats it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/CCursorManager.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CShopFloorBuilder.h"
#include "game/shopfloor/CTreatObject.h"
#include "tests/game/shopfloor/MachineTestSupport.h"

namespace {

// Adds, on top of MachineFloorTest's machines, buttons and notices, the stand and treat-counter
// data these tests need.
class StationsOnTheFloorTest : public MachineFloorTest {
protected:
    void SetUp() override {
        MachineFloorTest::SetUp();
        // One stand with one accessory place at 60,50, and accessory 8600. Both reuse the
        // machines/fab art, so no more pictures need publishing.
        Publish("data/accessories.xml",
                "<accessory_stands><accessory_stand id=\"1\"><art asset=\"machines/fab\"/>"
                "<accessory pos=\"60,50\"/></accessory_stand></accessory_stands>"
                "<accessories><accessory id=\"8600\"><art asset=\"machines/fab\"/></accessory></accessories>");
        // Two counters. The first has no upgrade key, a player dock and one output. The second is
        // keyed "9.1", has two outputs, and is what ApplyUpgrades swaps in below.
        Publish("data/treats.xml", "<treats><treat><art counter=\"machines/fab\" output=\"machines/fab\"/>"
                                   "<positions player_dock=\"60,130\"/><output pos=\"20,20\"/></treat>"
                                   "<treat upgrade_key=\"9.1\"><art counter=\"machines/fab\" output=\"machines/fab\"/>"
                                   "<output pos=\"20,20\"/><output pos=\"40,20\"/></treat></treats>");
        PublishPicture("treats/strip.png", 64, 8);
        PublishScripted("treats/timer.xml", "function Timer(n) WaitLuaNextFrame(n) die() end");
    }

    // A real player at the point, in place of the stand-in.
    CPlayer* RealPlayer(TVec2 at) {
        // A generator that always returns 0 keeps the player's choices repeatable. Adding it to
        // the floor means Step updates it.
        auto* real = Add(new CPlayer([] { return 0u; }));
        real->Init(at, 1, 0);
        floor->player = real;
        return real;
    }
    // Updates until the player stands idle again; the updates taken, or -1.
    int StepUntilIdle(CPlayer* walker, int limit = 2000) {
        // It always steps at least once, so a player who is already idle yields 1. A positive
        // result counts the steps taken, and -1 means the player is still walking after limit
        // steps.
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (walker->IsIdle()) return i;
        }
        return -1;
    }
};

TEST_F(StationsOnTheFloorTest, EachKindSendsThePlayerWithItsWalkMessageAndOnlyTheStandMovesTheCursor) {
    // The stand's accessory has no upgrade key: owning the empty key offers it.
    SetOwned("", true);
    struct Kind {
        const char* name;
        std::function<CStation*()> make;
        int walkId;
        bool handCursor;
    };
    // Each kind is built at 300,200 and carries its expected walk message id and whether it drives
    // the cursor.
    const Kind kinds[] = {
        {"fabricator", [&] { return Machine(1000); }, 1, false},
        {"patternizer", [&] { return Machine(1100); }, 2, false},
        {"doodazzler", [&] { return Machine(1200); }, 3, false},
        {"treat counter",
         [&]() -> CStation* {
             auto* counter = new CTreatObject();
             EXPECT_TRUE(counter->Init(TVec2(300, 200), 100));
             return Add(counter);
         },
         11, false},
        {"accessory stand",
         [&]() -> CStation* {
             auto* stand = Add(new CAccessoryObject());
             stand->Init(1, TVec2(300, 200));
             stand->OfferAccessory(8600);
             return stand;
         },
         12, true},
    };
    const TPoint point{300, 200};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        player->queue.clear();
        CStation* station = kind.make();
        // The cursor is reset before each kind, so every change seen comes from that station
        // alone.
        cursors->SetCursor(CCursorManager::kHandOpen);
        station->OnMouseEnter(point);
        const int entered = cursors->GetCursorIndex();
        const bool pressTaken = station->OnMouseDown(point);
        const int pressed = cursors->GetCursorIndex();
        station->OnMouseLeave();
        const int left = cursors->GetCursorIndex();
        // Only the stand moves the cursor: entering sets index 2, pressing sets 1, leaving sets 0,
        // and it takes the press. The other kinds keep index 4 throughout and refuse the press.
        if (kind.handCursor) {
            EXPECT_EQ((std::vector<int>{entered, pressed, left}), (std::vector<int>{2, 1, 0}));
            EXPECT_TRUE(pressTaken);
        } else {
            EXPECT_EQ((std::vector<int>{entered, pressed, left}), (std::vector<int>{4, 4, 4}));
            EXPECT_FALSE(pressTaken);
        }

        // Each mouse-up counts as a click. Two clicks leave the checkmark shown and post the walk
        // message twice.
        EXPECT_TRUE(station->OnMouseUp(point));
        EXPECT_TRUE(station->OnMouseUp(point));
        EXPECT_TRUE(station->IsCheckmarkShown());
        const std::vector<std::pair<int, Velox::CObject*>> sent(2, {kind.walkId, station});
        EXPECT_EQ(Walks(), sent) << "two clicks post twice";
        std::vector<CItemObject*> hands;
        // Arrival is called through the CPlayerInteractor base with empty hands, and it clears the
        // checkmark.
        static_cast<CPlayerInteractor*>(station)->OnPlayerArrived(hands);
        EXPECT_FALSE(station->IsCheckmarkShown());
        // Removing the station means the next kind at the same point is the only one there.
        floor->objects.RemoveObject(station);
    }
}

TEST_F(StationsOnTheFloorTest, ARealPlayerWalksToTheMachineItsButtonChoseAndStartsIt) {
    CMachineObject* fab = Machine(1000, TVec2(300, 200));
    CButtonObject* dress = Button(fab, 1);
    CPlayer* walker = RealPlayer(TVec2(300, 400));
    // The button posts its click to the machine; the machine sends the player.
    floor->objects.PostMessage(fab, CButtonObject::kClickedMessage, dress, 0, 0, 0);
    // A single step delivers the click. The machine takes the button as its job and shows its
    // checkmark.
    Step();
    EXPECT_EQ(fab->GetJob(), dress);
    EXPECT_TRUE(fab->IsCheckmarkShown());
    // ASSERT here stops the test if the walk never ends, before the position checks run.
    ASSERT_GT(StepUntilIdle(walker), 0);
    EXPECT_EQ(walker->position, fab->GetPlayerDockPoint());
    EXPECT_FALSE(fab->IsCheckmarkShown());
    // The start shows up as a single notice on arrival, while kWorking is reached only one step
    // later.
    EXPECT_EQ(notices.ids, std::vector<int>{CMachineObject::kFabricatorStarted});
    Step();
    EXPECT_EQ(fab->currentState, CMachineObject::kWorking);
}

TEST_F(StationsOnTheFloorTest, TheCounterAnUpgradeReplacesIsLetGoOfByThePlayerAndItsTreats) {
    // The builder works over the floor's own objects, so the counters it makes are updated by
    // Step.
    CShopFloorBuilder builder(&floor->objects);
    // The fixture's level is dropped before a new one is built over the builder.
    level.reset();
    level = std::make_unique<CLevel>(&builder);
    level->GetDefinition().treatsPos = TVec2(300, 200);
    level->GetDefinition().treatsTime = 100;
    builder.MakeTreatCounter(*level);
    CTreatObject* old = level->GetFloor().treatCounter;
    ASSERT_NE(old, nullptr);
    EXPECT_STREQ(old->GetUpgradeKey().CStr(), "");

    CPlayer* walker = RealPlayer(TVec2(300, 500));
    level->GetFloor().player = walker;
    // Up to 200 steps are allowed for the counter to finish and become ready to serve.
    for (int i = 0; i < 200 && old->currentState != CTreatObject::kReadyToServe; ++i) Step();
    std::vector<CItemObject*> hands;
    // Arrival puts one treat in the hands, and the old counter still owns it.
    static_cast<CPlayerInteractor*>(old)->OnPlayerArrived(hands);
    ASSERT_EQ(hands.size(), 1u);
    CItemObject* treat = hands[0];
    ASSERT_EQ(treat->GetOwner(), old);

    floor->objects.PostMessage(walker, CStation::kTreatCounterWalk, old, 0, 0, 0);
    // After three steps the player is still on the way, so the swap below happens mid-walk.
    Step(3);
    ASSERT_FALSE(walker->IsIdle()) << "on the way to the old counter";
    // Owning "9.1" lets ApplyUpgrades replace the counter. The old counter's treat loses its
    // owner, the walk still ends, and the new counter is on the floor exactly once.
    SetOwned("9.1", true);
    builder.ApplyUpgrades(*level);
    CTreatObject* better = level->GetFloor().treatCounter;
    ASSERT_NE(better, old);
    EXPECT_STREQ(better->GetUpgradeKey().CStr(), "9.1");
    EXPECT_EQ(treat->GetOwner(), nullptr);
    EXPECT_GT(StepUntilIdle(walker), 0);
    EXPECT_EQ(std::count(floor->objects.GetObjects().begin(), floor->objects.GetObjects().end(), better), 1);

    // A second pass with no better counter keeps the same object.
    builder.ApplyUpgrades(*level);
    EXPECT_EQ(level->GetFloor().treatCounter, better) << "nothing better to bring";
}

}  // namespace
