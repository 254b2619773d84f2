// What a seated customer asks for and takes: the wish above the dock, deliveries counted down,
// payment, the mannequin bonus, treats, accessories asked for, and the wish leaving with her.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CMessageSniffer.h"
#include "engine/CTextObject.h"
#include "framework/ui/TText.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "tests/game/shopfloor/CustomerTestSupport.h"

namespace {

// Garment 1 is worth 15, its stripes 25: the fixture's wish {1, 2, 20, -1} is worth 40.
constexpr const char* kDeliveryItems = R"(
  <items>
    <item id="1" asset="garments/dress" value="15"/>
    <item id="2" asset="garments/skirt" value="7"/>
    <item id="20" asset_root="styled/stripes" asset="dress" bubble_scale="0.5" value="25"/>
  </items>)";
constexpr int kWishValue = 40;
// Customer types of fixture/customers.xml; the tests show type 20 waits for three wishes, 21 for
// two, and 23, which names no count, for one.
constexpr int kWishOfThree = 20;
constexpr int kWishOfTwo = 21;
constexpr int kAccessoryLover = 22;
constexpr int kWantsNothing = 23;
// The accessory id the test floor hands out through PickRandomAccessory; kHat + 1 serves as an
// accessory she did not ask for.
constexpr int kHat = 8601;

// The ids of every message posted on the floor.
class DeliveryMessageLog : public Velox::CMessageSniffer {
public:
    // Only the message id is kept; sender, receiver and the three parameters are dropped.
    void OnMessage(Velox::CObject*, int id, Velox::CObject*, uint32_t, uint32_t, uint32_t) override { ids.push_back(id); }
    // Both mouse queries answer true, so attaching the log leaves input as it was.
    bool AllowMouseUp(Velox::CObject*) override { return true; }
    bool AllowMouseDown(Velox::CObject*) override { return true; }
    // The log is never cleared, so counts cover everything posted since SetUp.
    int Count(int id) const { return int(std::count(ids.begin(), ids.end(), id)); }

    std::vector<int> ids;
};

class CustomerDeliveryTest : public CustomerFloorTest {
protected:
    void SetUp() override {
        CustomerFloorTest::SetUp();
        // The items file is published before LoadItemCatalogue, which reads the values the wish's
        // worth is summed from.
        Publish("data/items.xml", kDeliveryItems);
        // Bases 1 and 2, tints 2 and 3 and pattern 20 are every id the tests' garments use, such
        // as Garment(1, 3, 20) with the other tint.
        LevelItemLists lists;
        lists.baseIds = {1, 2};
        lists.tintIds = {2, 3};
        lists.itemIds = {20};
        LoadItemCatalogue(lists);
        // The sniffer goes on the floor that the base SetUp has just made.
        floor->objects.SetSniffer(&messages);
    }
    void TearDown() override {
        // Detached before the base TearDown resets the floor, and the catalogue is cleared so the
        // next test starts without these items.
        floor->objects.SetSniffer(nullptr);
        ClearItemCatalogue();
        CustomerFloorTest::TearDown();
    }

    // A customer of the type, seated and waiting for what she wishes for.
    CCustomer* Waiting(int type) {
        CCustomer* customer = AddCustomer(type);
        // On the floor (and at its depth) before it sits.
        Step();
        // The seat is asked for through wantedState; the following Step lets her act on it, after
        // which the tests expect her wish above the dock.
        customer->wantedState = CCustomer::kWaitingForItems;
        Step();
        return customer;
    }
    // A garment in the hands: base, tint, then optionally its pattern.
    CItemObject* Garment(int baseId, int tintId, int itemId = -1) {
        // Handed to the floor's objects, which OnFloor searches to see a delivered garment leave;
        // an itemId of -1 skips the pattern.
        auto* item = new CItemObject();
        item->InitGarment(nullptr, baseId, TVec2(), tintId);
        if (itemId != -1) item->InitStyled(nullptr, itemId, TVec2());
        floor->objects.AddObject(item);
        return item;
    }
    // Base 1, tint 2 and pattern 20 are what every fixture wish is made of.
    CItemObject* Wished() { return Garment(1, 2, 20); }
    CItemObject* Accessory(int id, int value) {
        auto* item = new CItemObject();
        // The value is the price the customer pays on taking it, which is 12 in the tests.
        item->InitAccessory(nullptr, id, "accessories/hat", TVec2(), value);
        floor->objects.AddObject(item);
        return item;
    }
    CItemObject* Treat() {
        auto* item = new CItemObject();
        item->InitTreat(nullptr, "treats/cake", 8500, TVec2(), TVec2());
        floor->objects.AddObject(item);
        return item;
    }
    // A linear search of the manager's list, used after a Step to see that an item was removed.
    bool OnFloor(const Velox::CObject* object) const {
        const auto& objects = floor->objects.GetObjects();
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }
    std::string CountText(const CCustomer& customer) {
        const TText* text = customer.GetCountText()->GetTextWindow();
        return text ? text->GetText().CStr() : "<none>";
    }
    // The customer asks for the floor's accessory once her dice are rolled (a second in).
    CCustomer* AskingForAccessory(int hearts) {
        // Set before the customer exists; left at 0, PickRandomAccessory gives no texture.
        floor->accessoryId = kHat;
        CCustomer* customer = Waiting(kAccessoryLover);
        // Adds the difference to reach exactly the wanted count: with 3 hearts and hearts = 5 it
        // adds 2, with hearts = 1 it adds -2.
        customer->AddHearts(hearts - customer->GetHeartCount());
        // At most 100 steps of 16 ms; callers assert the state afterwards, so a customer who never
        // asks fails an assertion instead of looping on.
        for (int i = 0; i < 100 && customer->GetState() != CCustomer::kAskingForAccessory; ++i) Step();
        return customer;
    }
    int MoneyAdded() const {
        // TestFloor records each AddMoney call apart; the sum is the total paid, and callers clear
        // the list between cases.
        int sum = 0;
        for (int amount : floor->money) sum += amount;
        return sum;
    }

    DeliveryMessageLog messages;
};

TEST_F(CustomerDeliveryTest, TheWishAppearsAboveTheDockWithItsWorth) {
    CCustomer* customer = Waiting(kWishOfThree);
    CItemObject* wish = customer->GetRequestItem();
    ASSERT_NE(wish, nullptr);
    EXPECT_TRUE(OnFloor(wish));
    EXPECT_EQ(wish->GetDesc().itemId, 20);
    EXPECT_EQ(wish->GetDesc().tintId, 2);
    EXPECT_EQ(wish->GetDesc().value, kWishValue) << "garment and pattern; the file gives no worth";
    EXPECT_EQ(wish->GetOwner(), customer);
    // Drawn one layer above the customer and locked.
    EXPECT_EQ(wish->layer, customer->layer + 1);
    EXPECT_TRUE(wish->IsLocked());
    // x3 is the count of wishes the type 20 customer still waits for.
    EXPECT_EQ(CountText(*customer), "<outline size='1' color='000000'>x3</outline>");
    // Seating her posts the browsing-done message exactly once.
    EXPECT_EQ(messages.Count(CCustomer::kBrowsingDone), 1);
}

TEST_F(CustomerDeliveryTest, AWishOfThreeCountsDownAndPaysTheSum) {
    CCustomer* customer = Waiting(kWishOfThree);
    CItemObject* wish = customer->GetRequestItem();
    for (int left : {2, 1}) {
        std::vector<CItemObject*> hands{Wished()};
        customer->OnPlayerArrived(hands);
        // A taken item is removed from the vector of hands in place.
        EXPECT_TRUE(hands.empty());
        Step();
        EXPECT_EQ(customer->GetState(), CCustomer::kWaitingForItems);
        EXPECT_EQ(CountText(*customer), "<outline size='1' color='000000'>x" + std::to_string(left) + "</outline>");
        EXPECT_EQ(customer->GetRequestItem(), wish) << "the same wish shows again";
    }
    CItemObject* last = Wished();
    std::vector<CItemObject*> hands{last};
    customer->OnPlayerArrived(hands);
    Step();
    // The delivered item goes only after a Step, not inside OnPlayerArrived.
    EXPECT_FALSE(OnFloor(last)) << "a delivered item leaves the floor";
    EXPECT_EQ(customer->GetState(), CCustomer::kReadyToPay);
    EXPECT_EQ(customer->GetDelivered(), 3);
    // Three wishes of 40 make 120, counted now but added to the money only at checkout.
    EXPECT_EQ(customer->GetPayment(), 3 * kWishValue);
    // The last delivery both hides the wish and stops its updates.
    EXPECT_EQ(wish->flags & (Velox::CObject::kVisible | Velox::CObject::kUpdated), 0u);
    EXPECT_EQ(messages.Count(CCustomer::kAllDelivered), 1);

    std::vector<CItemObject*> empty;
    // Arriving with empty hands at a customer ready to pay starts her checkout, which adds the
    // 120.
    customer->OnPlayerArrived(empty);
    Step();
    EXPECT_EQ(customer->GetState(), CCustomer::kCheckingOut);
    EXPECT_EQ(messages.Count(CCustomer::kCheckingOutMessage), 1);
    EXPECT_EQ(MoneyAdded(), 3 * kWishValue);
}

TEST_F(CustomerDeliveryTest, OnlyTheFirstItemLikeTheWishIsTaken) {
    CCustomer* customer = Waiting(kWishOfTwo);
    CItemObject* otherTint = Garment(1, 3, 20);
    CItemObject* plain = Garment(1, 2);
    CItemObject* otherBase = Garment(2, 2, 20);
    CItemObject* second = Wished();
    // Tint 3 and the unpatterned garment do not match; (2, 2, 20) differs only in its base, which
    // is not compared, so it is taken, and the true wish behind it stays since one item goes per
    // visit.
    std::vector<CItemObject*> hands{otherTint, plain, otherBase, second};
    customer->OnPlayerArrived(hands);
    EXPECT_EQ(hands, (std::vector<CItemObject*>{otherTint, plain, second}))
        << "the garment under the pattern does not count; the first like the wish goes";
    EXPECT_EQ(customer->GetDelivered(), 1);
    // The base-2 garment would be worth 7 + 25 = 32, yet 40 is paid.
    EXPECT_EQ(customer->GetPayment(), kWishValue) << "the wish's worth is paid, whatever was brought";

    std::vector<CItemObject*> unwanted{otherTint, plain};
    // Nothing in the hands matches, so nothing is taken and the count stays.
    customer->OnPlayerArrived(unwanted);
    EXPECT_EQ(unwanted.size(), 2u);
    EXPECT_EQ(customer->GetDelivered(), 1);
}

TEST_F(CustomerDeliveryTest, ATreatFirstInTheHandsGivesAHeartAndNothingElse) {
    CCustomer* customer = Waiting(kWishOfTwo);
    CItemObject* treat = Treat();
    CItemObject* wish = Wished();
    std::vector<CItemObject*> hands{treat, wish};
    // Only the first item is looked at: the treat is eaten, her hearts go from 3 to 4, and the
    // wish behind it stays in the hands.
    customer->OnPlayerArrived(hands);
    EXPECT_EQ(hands, std::vector<CItemObject*>{wish});
    EXPECT_EQ(customer->GetHeartCount(), 4);
    EXPECT_EQ(customer->GetDelivered(), 0);
    EXPECT_EQ(floor->sounds.back(), "audio/sfx/treat_delivered.ogg");
    Step();
    EXPECT_FALSE(OnFloor(treat));

    std::vector<CItemObject*> behind{wish, Treat()};
    // Here the wish is first and is delivered, while the treat behind it stays.
    customer->OnPlayerArrived(behind);
    EXPECT_EQ(customer->GetDelivered(), 1) << "a treat behind the wish waits";
    EXPECT_EQ(behind.size(), 1u);
}

// One entry of worn per delivery; money is the total after checkout and bonusTexts whether the "2
// x 80" floating text was shown.
struct MannequinCase {
    int type;
    std::vector<std::optional<bool>> worn;
    int money;
    bool bonusTexts;
    const char* why;
};

TEST_F(CustomerDeliveryTest, AWishTheMannequinWearsPaysDouble) {
    const MannequinCase cases[] = {
        {kWishOfTwo, {true, true}, 4 * kWishValue, true, "both worn"},
        {kWishOfTwo, {true, false}, 2 * kWishValue, false, "a later delivery cancels it"},
        {kWishOfTwo, {true, std::nullopt}, 4 * kWishValue, true, "no mannequin leaves it as it was"},
        {kWishOfTwo, {std::nullopt, std::nullopt}, 2 * kWishValue, false, "no mannequin, no bonus"},
    };
    for (const MannequinCase& c : cases) {
        SCOPED_TRACE(c.why);
        // The fixture lives across the cases, so its records are cleared and each case seats a new
        // customer.
        floor->money.clear();
        texts.texts.clear();
        CCustomer* customer = Waiting(c.type);
        for (const std::optional<bool>& worn : c.worn) {
            // Set before each delivery, so MannequinHolds gives that delivery's answer; a later no
            // cancels the bonus, while nullopt keeps what came before.
            floor->mannequinWears = worn;
            std::vector<CItemObject*> hands{Wished()};
            customer->OnPlayerArrived(hands);
            Step();
        }
        std::vector<CItemObject*> empty;
        customer->OnPlayerArrived(empty);
        Step();
        // Two wishes pay 80; the bonus doubles that to 160, four times the wish value.
        EXPECT_EQ(MoneyAdded(), c.money);
        const bool shown = std::any_of(texts.texts.begin(), texts.texts.end(),
                                       [](const FloatingText& t) { return Text(t) == "2 x 80"; });
        EXPECT_EQ(shown, c.bonusTexts);
    }
}

struct AccessoryTipCase {
    int hearts;
    // -1: no tip.
    int tipSize;
};

TEST_F(CustomerDeliveryTest, AnAskedForAccessoryGivesAHeartATipByHeartsAndItsPrice) {
    // Hearts before the accessory; its heart comes first, so two hearts make three: a small tip.
    const AccessoryTipCase cases[] = {{1, -1}, {2, 0}, {3, 1}, {4, 2}, {5, 2}};
    for (const AccessoryTipCase& c : cases) {
        SCOPED_TRACE(c.hearts);
        floor->money.clear();
        // Hearts after the accessory decide the tip: 1 becomes 2 with no tip, 2 becomes 3 with
        // size 0, 3 becomes 4 with size 1, and 4 or 5 become 5 or 6 with size 2.
        CCustomer* customer = AskingForAccessory(c.hearts);
        ASSERT_EQ(customer->GetState(), CCustomer::kAskingForAccessory);
        EXPECT_EQ(customer->GetAccessoryId(), kHat);
        // Read just before the delivery, so the check is relative and unaffected by earlier cases.
        const int given = CMetrics::GetInstance()->GetCounter(kMetricsAccessoriesGiven);
        CItemObject* hat = Accessory(kHat, 12);
        std::vector<CItemObject*> hands{hat};
        customer->OnPlayerArrived(hands);
        EXPECT_TRUE(hands.empty());
        EXPECT_EQ(customer->GetHeartCount(), c.hearts + 1);
        // The accessory's price is added at once, unlike the wish's payment, which waits for
        // checkout.
        EXPECT_EQ(MoneyAdded(), 12);
        EXPECT_FALSE(customer->IsAccessoryPossible()) << "she asks no more";
        EXPECT_EQ(CMetrics::GetInstance()->GetCounter(kMetricsAccessoriesGiven), given + 1);
        if (c.tipSize < 0) {
            EXPECT_TRUE(customer->GetPendingTips().empty());
        } else {
            ASSERT_EQ(customer->GetPendingTips().size(), 1u);
            EXPECT_EQ(customer->GetPendingTips().front().size, c.tipSize);
        }
        // After a Step she waits for her wish again and the hat has been removed from the floor.
        Step();
        EXPECT_EQ(customer->GetState(), CCustomer::kWaitingForItems) << "back to waiting for her wish";
        EXPECT_FALSE(OnFloor(hat));
    }
}

TEST_F(CustomerDeliveryTest, AnAccessoryNotAskedForOrNotTheOneAskedForStaysInTheHands) {
    floor->accessoryId = kHat;
    CCustomer* waiting = Waiting(kWishOfTwo);
    std::vector<CItemObject*> hands{Accessory(kHat, 12)};
    // Even the floor's own accessory is refused by a customer who has not asked for it.
    waiting->OnPlayerArrived(hands);
    EXPECT_EQ(hands.size(), 1u) << "refused while she waits for her wish";

    CCustomer* asking = AskingForAccessory(3);
    ASSERT_EQ(asking->GetState(), CCustomer::kAskingForAccessory);
    std::vector<CItemObject*> other{Accessory(kHat + 1, 12)};
    // Another id is refused, and she keeps asking.
    asking->OnPlayerArrived(other);
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(asking->GetState(), CCustomer::kAskingForAccessory);
}

TEST_F(CustomerDeliveryTest, TheWishBroughtWhileAnAccessoryIsAskedForDropsTheRequest) {
    CCustomer* customer = AskingForAccessory(3);
    ASSERT_EQ(customer->GetState(), CCustomer::kAskingForAccessory);
    std::vector<CItemObject*> hands{Wished()};
    // The accessory lover wants one wish, so bringing it moves her straight to paying.
    customer->OnPlayerArrived(hands);
    Step();
    EXPECT_EQ(customer->GetState(), CCustomer::kReadyToPay);
    EXPECT_EQ(customer->GetPayment(), kWishValue);
    EXPECT_TRUE(customer->IsAccessoryPossible()) << "only a delivered accessory ends her asking";
}

TEST_F(CustomerDeliveryTest, TheWishLeavesTheFloorWithTheCustomer) {
    CCustomer* customer = Waiting(kWishOfTwo);
    CItemObject* wish = customer->GetRequestItem();
    ASSERT_NE(wish, nullptr);
    // Leave lets go of the wish at once; the floor removes it on the next Step.
    customer->Leave();
    EXPECT_EQ(customer->GetRequestItem(), nullptr);
    Step();
    EXPECT_FALSE(OnFloor(wish));
    // A second Leave finds no wish and leaves it null.
    customer->Leave();
    EXPECT_EQ(customer->GetRequestItem(), nullptr) << "leaving twice removes nothing twice";
}

TEST_F(CustomerDeliveryTest, ACustomerWhoWantsNothingWantsOneItem) {
    CCustomer* customer = Waiting(kWantsNothing);
    // A type naming no count is treated as asking for one.
    EXPECT_EQ(customer->GetQuantity(), 1);
    std::vector<CItemObject*> hands{Wished()};
    customer->OnPlayerArrived(hands);
    Step();
    EXPECT_EQ(customer->GetState(), CCustomer::kReadyToPay);
}

}  // namespace
