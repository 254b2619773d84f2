// A story day played to its end on the game's own content: customers come in the level's
// sequence, are dragged onto the docks, browse, wish, are served from every station, pay, tip and
// leave, or walk out; the day ends into the results screen with its result.
#include "tests/game/shopfloor/day/DayReplaySupport.h"

namespace {

class StoryDayReplayTest : public DayReplayTest {
protected:
    void SetUp() override {
        DayReplayTest::SetUp();
        UseShippedContent();
        UseAccessoryEagerCustomers();
        UseShop("shop_story_day.xml");
    }
};

// The level sends Rosa, Rosa, Gala, Verde, Bleu, Rosa, ... (red, red, blue, green, blue, red).
const DayScript kStoryDay = {
    // Rosa at the first dock is served her wish from the machines.
    DragToDock(0, 0), ServeWish(0), Checkout(0), ClickTips(),
    // The second Rosa sits at the same dock: a red chain. Gala sits beside her and is served two
    // teal dresses; paying, she cheers the others up.
    DragToDock(0, 0), DragToDock(0, 1), ServeWish(1), Checkout(1),
    // Verde at the third dock asks for an accessory: the hat from the stand; then a treat from the
    // counter.
    DragToDock(0, 2), OnDock(DayOrder::kClickAccessory, DayOrder::kAsksForAccessory, 2), GiveToCustomer(2),
    ClickNamed("@treats", DayOrder::kTreatsReady), GiveToCustomer(2),
    // Rosa's wish is made twice: the first goes on the mannequin, the second to her, paid double.
    MakeWish(0), ClickNamed("@mannequin"), ServeWish(0), Checkout(0),
    // Verde has waited long: another treat cheers her up. Her wish waits on the rack until she is
    // given it.
    ClickNamed("@treats", DayOrder::kTreatsReady), GiveToCustomer(2), MakeWish(2), ClickNamed("Rack"),
    ClickPlace(DayOrder::kClickHanger, 0), GiveToCustomer(2), Checkout(2), ClickTips(),
    // The mannequin's dress comes off and goes into the bin.
    ClickNamed("@mannequin"), ClickNamed("RecyclingBin"),
    // Nobody else is served: the queue walks out until the day ends.
};
constexpr int kStoryDaySteps = 14000;

TEST_F(StoryDayReplayTest, AStoryDayPlaysToItsResult) {
    sights = {
        {"a colour chain at a dock", DockChains},
        {"a tip thrown at checkout", TipFlies},
        {"an accessory asked for", AccessoryAsked},
        {"a treat taken from the counter", TreatCarried},
        {"a dress on the mannequin", MannequinDressed},
        {"a delivery paid double for what the mannequin wears", MannequinBonus},
        {"a garment on the rack", RackHangs},
        {"the bin's toss", BinTosses},
        {"a customer walking out", CustomerMad},
    };
    const std::vector<std::string> digests = Replay(kStoryDay, kStoryDaySteps, 2024, CGameSettings::kStoryMode, 0, 120);
    CheckGolden("story_day", digests);
    EXPECT_EQ(leftOver, 0u) << "every order of the day was taken";
    ExpectAllSeen();
    ASSERT_FALSE(digests.empty());
    EXPECT_NE(digests.back().find("ended=1"), std::string::npos);
    ASSERT_TRUE(result.has_value()) << "the results screen got the day's result";
    EXPECT_EQ(result->money, MoneyOf(digests.back()));
    EXPECT_EQ(result->goal, 100);
    EXPECT_GT(result->tips, 0);
    EXPECT_EQ(result->goalReached, result->money >= 100 ? 1 : 0);
}

}  // namespace
