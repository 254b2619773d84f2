// Customers: patience, moods and their animations, dragging onto docks, walking out, checkout
// and the tips they throw.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/CTextObject.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CPlayer.h"
#include "tests/game/shopfloor/CustomerTestSupport.h"

namespace {

// Adds to the customer floor fixture helpers for heart timing, the current mood, reaching checkout
// and the player's arrival.
class CustomerTest : public CustomerFloorTest {
protected:
    // Updates until the next heart goes: the timer runs down, then the following update loses it.
    static int StepsToHeartLoss(const CCustomer& customer) { return (customer.GetHeartTimerMs() + 15) / 16 + 1; }
    // Reads the animation script's global "mood", which the tests compare with the name of the
    // mood function and its count, such as "Happy4".
    std::string Mood(CCustomer& customer) { return Global(customer.GetAnimation()->GetScript(), "mood"); }
    // The customer goes straight to waiting for its money.
    void MakeReadyToPay(CCustomer& customer) {
        // Setting the wanted state skips serving; the switch happens on the next update.
        customer.wantedState = CCustomer::kReadyToPay;
        Step();
    }
    void Arrive(CCustomer& customer) {
        // The list is empty, so the player arrives carrying nothing.
        std::vector<CItemObject*> hands;
        customer.OnPlayerArrived(hands);
    }
};

// A customer type, the level's heart adjust and factor, and the heart time in ms the customer
// should get.
struct HeartCase {
    int type;
    int adjust;
    float factor;
    int expectedMs;
};

TEST_F(CustomerTest, HeartTimeIsAdjustedScaledAndAtLeastFiveSeconds) {
    const HeartCase cases[] = {
        {1, 0, 1.0f, 5000},          // 3000 is raised
        {4, 0, 0.75f, 7500},         // 10000 x 0.75
        {4, 2000, 0.5f, 6000},       // (10000 + 2000) x 0.5
        {4, INT_MAX, 1.0f, INT_MAX}  // no wrap
    };
    for (const HeartCase& c : cases) {
        // GetDefinition gives the level's definition for writing, and each case's new customer
        // reads these values when it is created.
        level->GetDefinition().heartDecreaseAdjust = c.adjust;
        level->GetDefinition().heartDecreaseFactor = c.factor;
        EXPECT_EQ(AddCustomer(c.type)->GetHeartDecreaseMs(), c.expectedMs) << c.type << " " << c.adjust;
    }
}

TEST_F(CustomerTest, BrowseTimesTakeTheLevelsAdjustmentsAndNeverGoNegative) {
    level->GetDefinition().browseCatalogAdjust = -3000;
    level->GetDefinition().requestAccessoryAdjust = 40;
    CCustomer* customer = AddCustomer(1);
    EXPECT_EQ(customer->GetBrowseCatalogMs(), 0) << "2000 - 3000";
    EXPECT_EQ(customer->GetBrowseAccessoriesMs(), 60) << "100 - 40";
    // A positive catalog adjust adds to the time; an accessory adjust above the base of 100 stops
    // at 0.
    level->GetDefinition().browseCatalogAdjust = 500;
    level->GetDefinition().requestAccessoryAdjust = 400;
    customer = AddCustomer(1);
    EXPECT_EQ(customer->GetBrowseCatalogMs(), 2500);
    EXPECT_EQ(customer->GetBrowseAccessoriesMs(), 0);
}

TEST_F(CustomerTest, TheLastHeartHoldsWhileDraggedAndGoesOnTheSecondUpdateAfterTheDrop) {
    // Type 5 is down to its last heart, as the count checked below shows.
    CCustomer* customer = AddCustomer(5);
    Step();
    Drag(*customer, TPoint{300, 300});
    ASSERT_EQ(customer->GetState(), CCustomer::kDragged);
    // 400 updates, 6400 ms, while dragged: the timer stops at 1 ms and the heart stays.
    Step(400);
    EXPECT_EQ(customer->GetHeartCount(), 1);
    EXPECT_EQ(customer->GetHeartTimerMs(), 1);
    EXPECT_EQ(customer->position, TVec2(300.0f, 300.0f)) << "it follows the mouse";
    customer->OnMouseUp(TPoint{300, 300});
    // The buttons were hidden for the drag and are shown again on the drop.
    EXPECT_EQ(floor->buttonsHidden, (std::vector<bool>{true, false}));
    EXPECT_EQ(cursors->GetDragged(), nullptr);
    EXPECT_EQ(cursors->GetCursorIndex(), CCursorManager::kArrow);
    // The first update after the drop still holds the heart; the second lets the 1 ms run out and
    // makes the customer mad.
    Step();
    EXPECT_EQ(customer->GetHeartCount(), 1);
    Step();
    EXPECT_EQ(customer->GetHeartCount(), 0);
    EXPECT_EQ(customer->GetWantedMood(), kMoodMad);
}

TEST_F(CustomerTest, ADropTriesTheFreeDocksInTheLevelsOrder) {
    // Both docks cover the drop point (405, 300), and the first in the level's order is taken.
    CClientDock* taken = AddDock(400.0f, 300.0f);
    CClientDock* free = AddDock(410.0f, 300.0f);
    taken->PlaceCustomer(AddCustomer(2));
    CCustomer* customer = AddCustomer(1);
    Step();
    Drag(*customer, TPoint{405, 300});
    customer->OnMouseUp(TPoint{405, 300});
    // The drop passes over the occupied dock and seats the customer at the next free one.
    EXPECT_EQ(customer->GetDock(), free);
    // The dock's customer point (50, 20) of its 100 x 60 pad, then the customer's offset (0, -10).
    EXPECT_EQ(customer->position, TVec2(410.0f, 280.0f));
    // Browsing begins on the next update.
    Step();
    EXPECT_EQ(customer->GetState(), CCustomer::kBrowsing);
    EXPECT_EQ(free->GetCustomer(), customer);
    EXPECT_TRUE(customer->IsSeated());
    // The check mark stands at the dock's customer point - (53, 55), drawn with the customer.
    const TMat3& check = customer->GetCheckSprite()->GetDrawSpec().matrix;
    EXPECT_EQ(TVec2(check.m[2][0], check.m[2][1]) + customer->position, TVec2(410.0f - 53.0f, 290.0f - 55.0f));
}

TEST_F(CustomerTest, ADropOutsideEveryFreeDockReturnsTheCustomerToItsPlace) {
    AddDock(400.0f, 300.0f);
    ClientDef def;
    def.queueCount = 2;
    def.queuePoints[0] = TVec2(600.0f, 500.0f);
    def.queuePoints[1] = TVec2(650.0f, 500.0f);
    def.spawnSequence = {1, 2};
    CCustomerQueue* queue = AddQueue(def);
    // Time-up stops automatic spawns, so only the two customers spawned by hand stand in line.
    floor->objects.PostMessage(queue, CCustomerQueue::kTimeUp, nullptr, 0, 0, 0);
    queue->SpawnCustomer(0);
    queue->SpawnCustomer(1);
    CCustomer* customer = queue->GetPlaces()[0];
    CCustomer* other = queue->GetPlaces()[1];
    Step();
    // Run twice, once with the other customer not hovered and once hovered.
    for (bool otherHovered : {false, true}) {
        other->mouseOver = otherHovered;
        Drag(*customer, TPoint{100, 100});
        customer->OnMouseUp(TPoint{100, 100});
        // After a missed drop the cursor shows the open hand if the mouse is over another
        // customer, and the arrow otherwise.
        EXPECT_EQ(cursors->GetCursorIndex(), otherHovered ? CCursorManager::kHandOpen : CCursorManager::kArrow);
        Step();
        EXPECT_EQ(customer->GetState(), CCustomer::kQueued);
        EXPECT_EQ(customer->GetDock(), nullptr);
        EXPECT_EQ(customer->position, def.queuePoints[0]) << "back in its place";
    }
}

TEST_F(CustomerTest, BrowsingCostsNoPatienceAndASeatedCustomerIsEasierToClick) {
    AddDock(400.0f, 300.0f);
    CCustomer* customer = AddCustomer(1);
    Step();
    // The queued body's bounds; a point 30 px left of them at mid-height misses.
    const TRect queued = customer->GetAnimation()->GetBoundingRect(customer->sprite->GetDrawSpec(), 0);
    const TPoint leftOfBody{queued.left - 30, (queued.top + queued.bottom) / 2};
    const TVec2 before = customer->position;
    EXPECT_FALSE(customer->HitTest(leftOfBody));
    EXPECT_TRUE(customer->HitTest(TPoint{int(before.x), int(before.y)}));
    Drag(*customer, TPoint{400, 300});
    customer->OnMouseUp(TPoint{400, 300});
    Step();
    // The timer is read after seating, and 100 browsing updates leave it unchanged.
    const int timer = customer->GetHeartTimerMs();
    Step(100);
    EXPECT_EQ(customer->GetState(), CCustomer::kBrowsing);
    EXPECT_EQ(customer->GetHeartTimerMs(), timer);
    // The test point is moved along with the customer so it keeps its place beside the body; the
    // seated hit area reaches 50 px left, past the 30 px point.
    const TPoint moved{leftOfBody.x + int(customer->position.x - before.x),
                       leftOfBody.y + int(customer->position.y - before.y)};
    EXPECT_TRUE(customer->HitTest(moved)) << "widened 50 to the left";
}

TEST_F(CustomerTest, HeartsComeBackUpToSixAndTheTimerRestartsEvenWhenFull) {
    // Ten updates lower the full type-4 customer's timer below its whole period.
    CCustomer* full = AddCustomer(4);
    Step(10);
    ASSERT_LT(full->GetHeartTimerMs(), full->GetHeartDecreaseMs());
    full->AddHearts(1);
    EXPECT_EQ(full->GetHeartCount(), 6);
    // With no heart left to gain, the timer still restarts at the whole period and the wanted mood
    // turns happy.
    EXPECT_EQ(full->GetHeartTimerMs(), full->GetHeartDecreaseMs());
    EXPECT_EQ(full->GetWantedMood(), kMoodHappy);

    // Type 1 starts with three hearts, and adding five stops at six.
    CCustomer* three = AddCustomer(1);
    three->AddHearts(5);
    EXPECT_EQ(three->GetHeartCount(), 6);
    int shown = 0;
    // Counts the heart slots that are visible and not marked lost: all six.
    for (const CCustomer::HeartSlot& slot : three->GetHearts()) shown += slot.sprite->IsVisible() && !slot.lost;
    EXPECT_EQ(shown, 6);
}

// The first customer of a look loads its animation, which shows no frame until its script runs;
// the next one shares it, showing a frame. Both are measured alike, so their hearts, check mark
// and bag stand at the same place on them.
TEST_F(CustomerTest, CustomersOfOneLookAreMeasuredAlikeWhetherTheirAnimationHasShownAFrameOrNot) {
    CCustomer* first = AddCustomer(1);
    // Two updates let the first customer's script run before the second customer is created.
    Step(2);
    CCustomer* next = AddCustomer(1);
    // The size is positive and the same for both, and so is the first heart's offset.
    EXPECT_EQ(first->size, next->size);
    EXPECT_GT(first->size.x, 0.0f);
    EXPECT_EQ(first->GetHearts()[0].offset, next->GetHearts()[0].offset);
}

TEST_F(CustomerTest, EachMoodRunsItsOwnFunctionWithItsCount) {
    CCustomer* customer = AddCustomer(1);
    EXPECT_EQ(customer->GetAnimation()->GetClock(), &clock) << "on the floor's clock";
    // Gaining a heart raises three to four, and the happy function runs with that count.
    Step();
    customer->AddHearts(1);
    Step();
    EXPECT_EQ(Mood(*customer), "Happy4");
    EXPECT_TRUE(customer->GetAnimation()->IsPlaying(0));
    // After five updates the happy animation has ended and the wanted mood falls back to idle,
    // which plays on the next update.
    Step(5);
    EXPECT_EQ(customer->GetCurrentMood(), kMoodIdle) << "a happy face returns to idle when it ends";
    Step();
    EXPECT_EQ(Mood(*customer), "Idle0");
    // Losing the heart runs the unhappy function.
    Step(StepsToHeartLoss(*customer));
    EXPECT_EQ(Mood(*customer), "Unhappy4");
}

TEST_F(CustomerTest, AnAngryExitHappensOnceEvenWhileATipIsInTheAir) {
    CCustomer* customer = AddCustomer(5);
    // A fixed size of 40 x 100, so the penalty text can be checked against the top of the picture:
    // half of 100 is 50.
    customer->size = TVec2(40.0f, 100.0f);
    // Tip 0 gets an asset so that SpawnTip has something to throw.
    level->GetDefinition().fashionTips[0].asset = "tips/small";
    Step();
    // One update short of losing the last heart, the tip is thrown, and the next update loses the
    // heart.
    Step(StepsToHeartLoss(*customer) - 1);
    customer->SpawnTip(0);
    Step();
    EXPECT_EQ(Mood(*customer), "Mad4");
    Step(10);
    EXPECT_EQ(floor->starsLost, 1);
    EXPECT_EQ(floor->money, std::vector<int>{-50});
    EXPECT_EQ(floor->chargesBeforeStarLost, 1u) << "a last star ends the day: the penalty is in it";
    ASSERT_EQ(texts.texts.size(), 1u);
    EXPECT_EQ(Text(texts.texts[0]), "-$50");
    EXPECT_EQ(texts.texts[0].motion, TVec2(0.0f, 0.4f)) << "sinking";
    EXPECT_EQ(texts.texts[0].x, int(customer->position.x));
    EXPECT_EQ(texts.texts[0].y, int(customer->position.y) - 50 - 80) << "sinking 80 px onto the top of her picture";
    // The customer is leaving but only reaches gone once the tip has landed.
    EXPECT_NE(customer->GetState(), CCustomer::kGone) << "the tip still flies";
    EXPECT_TRUE(customer->IsLeaving()) << "she walks out all the same";
    // After the tip lands the customer is gone with every flag cleared, and the penalty, the
    // sound, the metric, the poof and the tip each happened once.
    Step(100);
    EXPECT_EQ(customer->GetState(), CCustomer::kGone);
    EXPECT_EQ(customer->flags, 0u);
    EXPECT_EQ(floor->starsLost, 1);
    EXPECT_EQ(floor->money.size(), 1u);
    EXPECT_EQ(std::count(floor->sounds.begin(), floor->sounds.end(), "audio/sfx/customer_leaving_sfx.ogg"), 1);
    EXPECT_EQ(CMetrics::GetInstance()->GetCounter(kMetricsCustomersWalkedOut), 1);
    EXPECT_EQ(floor->particles.GetEmitterCount(), 1) << "one poof";
    EXPECT_EQ(floor->tipsPlaced.size(), 1u);
}

TEST_F(CustomerTest, ACustomerOfAnUndefinedTypeWalksOutAtOnceAndIsReportedOnce) {
    // Both customers of the undefined type walk out and cost a star each, but the type is logged
    // only once.
    CCustomer* first = AddCustomer(99);
    CCustomer* second = AddCustomer(99);
    Step(3);
    EXPECT_EQ(first->GetState(), CCustomer::kGone);
    EXPECT_EQ(second->GetState(), CCustomer::kGone);
    EXPECT_EQ(floor->starsLost, 2);
    const std::string text = log->Text();
    const size_t at = text.find("Customer type 99");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.find("Customer type 99", at + 1), std::string::npos);
}

TEST_F(CustomerTest, OddDefinitionValuesAreMadeSafe) {
    // Type 10's definition has an unknown colour and a request percent of 150.
    CCustomer* odd = AddCustomer(10);
    EXPECT_EQ(odd->GetColor(), 0) << "an unknown colour reads as red";
    EXPECT_EQ(odd->GetRequestPercent(), 100) << "150 clamped";
    EXPECT_EQ(AddCustomer(1)->name, TString("red")) << "the first definition of an id wins";
}

struct TipCase {
    int hearts;
    int tipSize;
};

TEST_F(CustomerTest, CheckoutThrowsATipBySizeOfThePatienceLeft) {
    // Six, five and four hearts give tips of size 2, 1 and 0; three hearts give no tip.
    const TipCase cases[] = {{6, 2}, {5, 1}, {4, 0}, {3, -1}};
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.hearts);
        CCustomer* customer = AddCustomer(1);
        // Type 1 starts with three hearts, so adding hearts - 3 reaches each case's count; the
        // three-heart case adds 0.
        customer->AddHearts(c.hearts - 3);
        MakeReadyToPay(*customer);
        Arrive(*customer);
        // The update after the player arrives starts the checkout.
        Step();
        ASSERT_EQ(customer->GetState(), CCustomer::kCheckingOut);
        if (c.tipSize < 0) {
            EXPECT_TRUE(customer->GetPendingTips().empty());
        } else {
            ASSERT_EQ(customer->GetPendingTips().size(), 1u);
            EXPECT_EQ(customer->GetPendingTips().front().size, c.tipSize);
        }
        // The customer cheers whether or not a tip was thrown.
        EXPECT_EQ(customer->GetWantedMood(), kMoodCheer);
    }
}

TEST_F(CustomerTest, AGroupBonusGivesEveryOtherCustomerAHeart) {
    // The paying customer, type 6, gives the others the group bonus.
    CCustomer* payer = AddCustomer(6);
    CCustomer* three = AddCustomer(1);
    CCustomer* full = AddCustomer(4);
    // Ten updates lower every heart timer first.
    Step(10);
    MakeReadyToPay(*payer);
    Arrive(*payer);
    Step();
    Step();
    // The customer with three hearts gains one; the full one stays at six, but its timer restarts.
    EXPECT_EQ(three->GetHeartCount(), 4);
    EXPECT_EQ(full->GetHeartCount(), 6);
    // Restarted, then one or two updates, by where it stands in the update order.
    EXPECT_GE(full->GetHeartTimerMs(), full->GetHeartDecreaseMs() - 32);
    EXPECT_EQ(payer->GetHeartCount(), 6);
    EXPECT_EQ(payer->GetHeartTimerMs(), payer->GetHeartDecreaseMs() - 16 * 11) << "the payer gets nothing";
}

TEST_F(CustomerTest, TipTargetsAreDrawnAgainWhileTheyFallOnACounter) {
    CCustomer* customer = AddCustomer(1);
    // (255, 282) and (446, 282) lie on the counters; (207, 282) is free.
    floor->words = {48u, 0u, 239u, 0u, 0u, 0u, 7u};
    // Each target takes two words, x = 207 + word % 432 and y = 282 + word % 148. The pairs (48,
    // 0) and (239, 0) give the two counter points and are drawn again, (0, 0) gives the free
    // point, and the 7 is left unused.
    EXPECT_EQ(customer->PickTipTarget(), TVec2(207.0f, 282.0f));
    EXPECT_EQ(floor->words, std::deque<uint32_t>{7u});
    // All-ones words are read unsigned, giving 4294967295 % 432 and 4294967295 % 148 instead of
    // working from -1.
    floor->words = {0xFFFFFFFFu, 0xFFFFFFFFu};
    const TVec2 far = customer->PickTipTarget();
    EXPECT_EQ(far, TVec2(207.0f + float(0xFFFFFFFFu % 432), 282.0f + float(0xFFFFFFFFu % 148))) << "unsigned";
}

TEST_F(CustomerTest, AThrownTipLandsOnItsTarget) {
    // Tip 1 gets an asset and a size of 1 to throw.
    level->GetDefinition().fashionTips[1].asset = "tips/medium";
    level->GetDefinition().fashionTips[1].size = 1;
    CCustomer* customer = AddCustomer(1);
    customer->position = TVec2(500.0f, 450.0f);
    // The words 10 and 50 give the target (207 + 10, 282 + 50) = (217, 332).
    floor->words = {10u, 50u};
    customer->SpawnTip(1);
    const TVec2 target(217.0f, 332.0f);
    ASSERT_EQ(customer->GetPendingTips().front().target, target);
    const Velox::CEffectHandle flight = floor->effects.GetEffects().back()->GetHandle();
    TVec2 last;
    // Runs the effects until the flight has ended, keeping its last position, which must lie
    // within 4 px of the target.
    while (const Velox::CEffect* effect = floor->effects.Find(flight)) {
        last = TVec2(effect->x, effect->y);
        floor->effects.Update();
    }
    EXPECT_NEAR(last.x, target.x, 4.0f);
    EXPECT_NEAR(last.y, target.y, 4.0f);
    // The landing reports the tip's size and target, then clears the pending tip.
    ASSERT_EQ(floor->tipsPlaced.size(), 1u);
    EXPECT_EQ(floor->tipsPlaced[0].first, 1);
    EXPECT_EQ(floor->tipsPlaced[0].second, target);
    EXPECT_TRUE(customer->GetPendingTips().empty());
}

struct RollCase {
    int type;
    uint32_t word;
    bool asks;
};

TEST_F(CustomerTest, AccessoryDiceAreRolledOnceASecondOnASignedWord) {
    const RollCase cases[] = {
        {10, 12345u, true},           // 100 %: always
        {1, 0u, true},                // 0 %: only a word divisible by 101
        {1, 101u * 7u, true},
        {1, 5u, false},
        {1, uint32_t(-101), true},    // signed: -101 is divisible
        {1, 0xFFFFFFFFu, false},      // -1
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.word);
        CCustomer* customer = AddCustomer(c.type);
        floor->words = {c.word};
        int calls = 0;
        bool asked = false;
        // Calls until the single word has been used; the cap of 200 ends the loop if it never is.
        while (!floor->words.empty() && calls < 200) {
            asked = customer->RollAccessoryRequest();
            ++calls;
        }
        EXPECT_EQ(calls, 64) << "63 quiet updates, 1008 ms, before the dice are rolled";
        EXPECT_EQ(asked, c.asks);
    }
}

TEST_F(CustomerTest, PayingShowsTheAmountRising) {
    CCustomer* customer = AddCustomer(1);
    // An x of 200.5 shows as 200, so the text's x is truncated.
    customer->position = TVec2(200.5f, 100.0f);
    customer->Pay(35);
    EXPECT_EQ(floor->money, std::vector<int>{35});
    ASSERT_EQ(texts.texts.size(), 1u);
    EXPECT_EQ(Text(texts.texts[0]), "$35");
    EXPECT_EQ(texts.texts[0].x, 200);
    // The paid amount rises, while the penalty text sinks.
    EXPECT_EQ(texts.texts[0].motion, TVec2(0.0f, -0.4f));
}

TEST_F(CustomerTest, ClicksOnASeatedCustomerSendThePlayerAndShowTheCheckMark) {
    // A plain CObject set as floor->player; its queue receives the serve message.
    Velox::CObject player;
    floor->player = &player;
    CCustomer* customer = AddCustomer(1);
    // A customer waiting for items calls the player when clicked.
    customer->wantedState = CCustomer::kWaitingForItems;
    Step();
    customer->OnMouseDown(TPoint{0, 0});
    EXPECT_EQ(cursors->GetCursorIndex(), CCursorManager::kHandClickDown);
    customer->OnMouseUp(TPoint{0, 0});
    EXPECT_EQ(cursors->GetCursorIndex(), CCursorManager::kHandClickUp);
    ASSERT_EQ(player.queue.size(), 1u);
    EXPECT_EQ(player.queue.front().id, CCustomer::kServeMe);
    EXPECT_EQ(player.queue.front().sender, customer);
    // The check mark is attached while the player is on the way.
    EXPECT_TRUE(customer->GetCheckSprite()->GetParent() != nullptr);
    Arrive(*customer);
    EXPECT_EQ(customer->GetCheckSprite()->GetParent(), nullptr) << "empty hands only clear the mark";
    EXPECT_EQ(customer->GetState(), CCustomer::kWaitingForItems);
    // Unset so that the floor keeps no pointer to this local object after the test.
    floor->player = nullptr;
}

// The player's own handling of the click: a seated customer is a walk target of the serve
// message's kind, so the player queues a walk to where it stands to serve her.
TEST_F(CustomerTest, TheRealPlayerWalksToAClickedSeatedCustomer) {
    // The player gets a word source that always returns 0.
    CPlayer player([] { return 0u; });
    player.Init(TVec2(100.0f, 100.0f), 1, 0);
    floor->player = &player;
    CClientDock* dock = AddDock(300.0f, 200.0f);
    CCustomer* customer = AddCustomer(1);
    Step();
    Drag(*customer, TPoint{300, 200});
    customer->OnMouseUp(TPoint{300, 200});
    Step();
    ASSERT_EQ(customer->GetDock(), dock);
    // A second mouse-up, now on the seated customer, sends the serve message.
    customer->OnMouseUp(TPoint{300, 200});
    floor->player = nullptr;
    // The message waits in the player's queue until its update: handed over here.
    ASSERT_EQ(player.queue.size(), 1u);
    // The message is handed over by hand with the queued id and sender.
    player.OnMessage(player.queue.front().id, player.queue.front().sender, 0, 0, 0);
    ASSERT_EQ(player.GetQueue().size(), 1u) << "the player ignored the customer's call";
    const CPlayerTarget& order = player.GetQueue().front();
    EXPECT_EQ(order.object, customer);
    // The walk targets the customer's player dock point, truncated to int.
    EXPECT_EQ(order.x, int(customer->GetPlayerDockPoint().x));
    EXPECT_EQ(order.y, int(customer->GetPlayerDockPoint().y));
}

}  // namespace
