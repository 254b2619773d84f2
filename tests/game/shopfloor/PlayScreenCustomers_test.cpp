// Customers on the played day: the game's builder puts the queue and the docks on the play
// screen's floor, customers join the screen's objects, and the day's running asks them whether
// the floor is idle, pauses the docks and stops the spawning.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/graphics/TAnimatedSprite.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/MetricsCounters.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

class PlayScreenCustomersTest : public PlayScreenTest {
protected:
    // Writes the customer and dock data, the six dock pads as white 100 by 60 pictures, and a
    // green 16 by 16 lamp. It also writes an analyzer animation whose Working waits 1000 before
    // its script ends.
    void SetUp() override {
        PlayScreenTest::SetUp();
        WriteAsset("data/customers.xml", FloorFixture("customers.xml"));
        WriteAsset("data/docks.xml", FloorFixture("docks.xml"));
        for (const char* pad : {"pad_idle", "pad_over", "pad_down", "overlay_idle", "overlay_over", "overlay_down"}) {
            WritePicture((std::string("docks/plain/") + pad).c_str(), 100, 60, {255, 255, 255, 255});
        }
        WritePicture("docks/plain/lamp", 16, 16, {0, 255, 0, 255});
        WriteAsset("docks/plain/analyzer_mk1.xml",
                   "<sequence><img name=\"lamp.png\" w=\"16\" h=\"16\"/><framelist>"
                   "<frame x=\"0\" y=\"0\" w=\"16\" h=\"16\"/></framelist><script luascript=\""
                   "function Idle() SetCurrentFrame(0) end function Working() WaitLuaNextFrame(1000) end "
                   "function DoAnim() SetCurrentFrame(0) end\"/></sequence>");
    }
    // A linear search of the play screen's object list for the given object.
    static bool Holds(CPlayState& play, const Velox::CObject* object) {
        const auto& held = play.objects->GetObjects();
        return std::find(held.begin(), held.end(), object) != held.end();
    }
};

TEST_F(PlayScreenCustomersTest, TheQueueAndTheDocksOfTheLevelStandOnThePlayScreensFloor) {
    // Opens shop 0, level 1 on the play screen.
    CPlayState* play = Open(0, 1);
    ASSERT_NE(play, nullptr);
    FloorObjects& floor = play->GetLevel()->GetFloor();
    ASSERT_NE(floor.customerQueue, nullptr);
    EXPECT_TRUE(Holds(*play, floor.customerQueue));
    // The queue keeps six places even though the dock data gives a seventh point.
    EXPECT_EQ(floor.customerQueue->GetPlaces().size(), 6u) << "a seventh queue point is ignored";
    ASSERT_EQ(floor.clientDocks.size(), 2u);
    EXPECT_EQ(floor.clientDocks[0]->name, TString("Dock1"));
    EXPECT_EQ(floor.clientDocks[1]->position, TVec2(300.0f, 400.0f));
    EXPECT_EQ(play->GetClientDocks(), floor.clientDocks);

    CCustomerFloor* customers = CCustomerFloor::GetInstance();
    ASSERT_NE(customers, nullptr);
    // The customers floor is the same object list the play screen holds, so spawned customers land
    // on the screen.
    EXPECT_EQ(&customers->GetObjects(), play->objects.get());
    floor.customerQueue->SpawnCustomer(0);
    CCustomer* customer = floor.customerQueue->GetPlaces()[0];
    ASSERT_NE(customer, nullptr);
    EXPECT_TRUE(Holds(*play, customer));
    // The level's customer sequence starts with 3, which picks this customer.
    EXPECT_EQ(customer->name, TString("green_repainting")) << "the level's sequence starts with 3";
    EXPECT_EQ(customer->position, TVec2(760.0f, 300.0f));
    EXPECT_FALSE(play->GetLevel()->IsFloorIdle()) << "a customer waits";

    floor.clientDocks[0]->PlaceCustomer(customer);
    // Seating a customer starts the dock's analyzer on the floor clock, and pausing the play
    // screen stops it.
    ASSERT_TRUE(floor.clientDocks[0]->GetAnalyzer()->IsPlaying(0));
    EXPECT_EQ(floor.clientDocks[0]->GetAnalyzer()->GetClock(), &play->GetFloorClock()) << "on the floor clock";
    play->SetPauseState(true, true);
    EXPECT_FALSE(floor.clientDocks[0]->GetAnalyzer()->IsPlaying(0)) << "the docks pause with the day";

    play->GetLevel()->StopCustomerSpawning();
    // Stopping the spawning shows in the queue's state only after an update.
    play->objects->Update();
    EXPECT_EQ(floor.customerQueue->GetState(), CCustomerQueue::kStopped);
}

// The day's tally reads served customers as those who came less those who walked out: those the
// day's end leaves still waiting, in the queue or seated, were not served either.
TEST_F(PlayScreenCustomersTest, CustomersStillWaitingWhenTheDayEndsCountAsWalkedOut) {
    // Metrics exist before the level opens, so the day's counters are kept, and they are released
    // at the end.
    CMetrics::Create([] { return std::int64_t(0); });
    CPlayState* play = Open(0, 1);
    ASSERT_NE(play, nullptr);
    FloorObjects& floor = play->GetLevel()->GetFloor();
    // Three customers are spawned into places 0 to 2. One is seated waiting for items and one is
    // seated checking out; the third stays in the queue.
    for (int place = 0; place < 3; ++place) floor.customerQueue->SpawnCustomer(place);
    CCustomer* seated = floor.customerQueue->GetPlaces()[0];
    CCustomer* paid = floor.customerQueue->GetPlaces()[1];
    ASSERT_NE(seated, nullptr);
    ASSERT_NE(paid, nullptr);
    floor.clientDocks[0]->PlaceCustomer(seated);
    seated->currentState = seated->wantedState = CCustomer::kWaitingForItems;
    floor.clientDocks[1]->PlaceCustomer(paid);
    paid->currentState = paid->wantedState = CCustomer::kCheckingOut;
    const auto metrics = CMetrics::GetInstance();
    EXPECT_EQ(metrics->GetCounter(kMetricsCustomers), 3);
    EXPECT_EQ(metrics->GetCounter(kMetricsCustomersWalkedOut), 0);
    play->GetLevel()->EndDay();
    // The customer checking out is not counted as walked out. The one waiting for items and the
    // one still in the queue are, giving 2.
    EXPECT_EQ(metrics->GetCounter(kMetricsCustomersWalkedOut), 2) << "the one seated and the one in the queue";
    CMetrics::Release();
}

TEST_F(PlayScreenCustomersTest, WithoutAPlayScreenThereIsNoCustomersFloor) {
    EXPECT_EQ(CCustomerFloor::GetInstance(), nullptr);
    Open(0, 1);
    EXPECT_NE(CCustomerFloor::GetInstance(), nullptr);
    // Closing the play screen's modal window takes effect after a tick, and the customers floor
    // goes with it.
    Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
    Tick();
    EXPECT_EQ(CCustomerFloor::GetInstance(), nullptr);
}

}  // namespace

namespace {

// A click on a seated customer who waits for something sends the play screen's player to serve
// it: the customer is a walk target of the serve-me kind, which the player takes.
TEST_F(PlayScreenCustomersTest, AClickOnASeatedCustomerSendsThePlayerToServeIt) {
    CPlayState* play = Open(0, 1);
    ASSERT_NE(play, nullptr);
    FloorObjects& floor = play->GetLevel()->GetFloor();
    floor.customerQueue->SpawnCustomer(0);
    CCustomer* customer = floor.customerQueue->GetPlaces()[0];
    ASSERT_NE(customer, nullptr);
    floor.clientDocks[0]->PlaceCustomer(customer);
    customer->currentState = customer->wantedState = CCustomer::kWaitingForItems;
    CPlayer* player = play->GetPlayer();
    ASSERT_NE(player, nullptr);

    // The click lands on the customer's own position, and the handler must report it handled.
    ASSERT_TRUE(customer->OnMouseUp(TPoint{int(customer->position.x), int(customer->position.y)}));
    play->objects->Update();
    // After the update the order is either the player's current target, when the queue is empty,
    // or the first one queued.
    const CPlayerTarget& order = player->GetQueue().empty() ? player->GetCurrentTarget() : player->GetQueue().front();
    EXPECT_EQ(order.interactor, static_cast<CPlayerInteractor*>(customer));
    EXPECT_EQ(order.x, int(customer->GetPlayerDockPoint().x));
    EXPECT_EQ(order.y, int(customer->GetPlayerDockPoint().y));
    // The log must not record the walk message as coming from an object of another kind.
    EXPECT_FALSE(log.Has("walk message 4 from an object of another kind"));
}

}  // namespace
