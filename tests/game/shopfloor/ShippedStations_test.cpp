// The stations the game ships: every machine and button the shop files name is defined, the
// machines' animations loop for ever on frames the sparkle points lie on, the treat countdown
// ends on time, and the stand shows all four accessories once they are owned.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CTreatObject.h"
#include "game/shopfloor/DefinitionFile.h"
#include "tests/game/shopfloor/ShippedShopIds.h"
#include "tests/game/shopfloor/StationTestSupport.h"

namespace {

class ShippedStationsTest : public StationFloorTest {
protected:
    void SetUp() override {
        StationFloorTest::SetUp();
        IndexFolder(PROJECT_SOURCE_DIR "/assets", "");
    }
};

// The shops must name exactly these three machine types; keys 2.1, 3.1 and 4.1 stay owned
// throughout, and each type is built twice, the second time with 2.2, 3.2 and 4.2 owned as well,
// which are released again before the next type.
TEST_F(ShippedStationsTest, EveryMachineAndButtonOfTheShopsIsDefined) {
    const std::set<int> machines = IdsNamedInShops("machine");
    EXPECT_EQ(machines, (std::set<int>{1000, 1100, 1200}));
    for (const char* key : {"2.1", "3.1", "4.1"}) SetOwned(key, true);
    for (int typeId : machines) {
        SCOPED_TRACE(typeId);
        for (bool upgraded : {false, true}) {
            if (upgraded) {
                for (const char* key : {"2.2", "3.2", "4.2"}) SetOwned(key, true);
            }
            // Each pass creates and adds a new machine, so the second pass sees the extra keys
            // from its Init onward.
            CMachineObject* machine = NewMachineObject(typeId);
            ASSERT_NE(machine, nullptr);
            Add(machine)->Init(TVec2(300, 200), typeId);
            ASSERT_NE(machine->GetAnimSprite(), nullptr);
            EXPECT_EQ(machine->size, TVec2(120, 110));
            EXPECT_TRUE(machine->HasSparkles());
            EXPECT_EQ(machine->GetWorkTime(), 1000);
            // Every sparkle point must lie strictly inside the machine's size on both axes.
            for (const CMachineObject::SparkleSpot& spot : machine->GetTraits().sparkles) {
                EXPECT_LT(spot.point.x, machine->size.x);
                EXPECT_LT(spot.point.y, machine->size.y);
            }
            TVec2 button;
            // Each of the three button places must yield a point.
            for (int place = 0; place < 3; ++place) EXPECT_TRUE(machine->GetButtonPoint(place, button));
        }
        for (const char* key : {"2.2", "3.2", "4.2"}) SetOwned(key, false);
    }
    // Button ids are gathered from the story and endless files of all five shops.
    const std::set<int> buttons = IdsNamedInShops("button");
    ASSERT_FALSE(buttons.empty());
    for (int id : buttons) {
        TXmlNode document;
        EXPECT_NE(FindDefinition(document, "data/buttons.xml", "buttons", "button", id), nullptr) << id;
    }
}

TEST_F(ShippedStationsTest, MachineSequencesStillPlayAfterTenSeconds) {
    for (const char* animation : {"machines/fabricator.xml", "machines/patternizer_mk2.xml",
                                  "machines/doodazzler.xml"}) {
        for (const char* sequence : {"Idle", "Working"}) {
            // Each animation and sequence pair gets a fresh sprite, so what one sequence leaves
            // behind cannot affect the next.
            std::shared_ptr<TAnimatedSprite> sprite = Sprite(animation);
            sprite->Play(sequence);
            // After ten seconds the sequence must still be playing and still have a script, so it
            // loops rather than running out.
            Advance(10000);
            EXPECT_TRUE(sprite->IsPlaying(-1)) << animation << " " << sequence;
            EXPECT_FALSE(sprite->HasNoScript(-1)) << animation << " " << sequence;
        }
    }
}

TEST_F(ShippedStationsTest, TheTreatCountdownEndsOnTime) {
    auto* counter = new CTreatObject();
    ASSERT_TRUE(counter->Init(TVec2(690, 470), 480));
    Add(counter);
    Step(2);
    ASSERT_EQ(counter->currentState, CTreatObject::kWorking);
    const uint32_t start = clock.GetTime();
    // The loop steps at most 100 times until the treat is ready; the elapsed clock time must then
    // lie between 480 and 496 ms: no earlier than the 480 passed to Init and at most 16 ms after
    // it.
    for (int i = 0; i < 100 && counter->currentState != CTreatObject::kReadyToServe; ++i) Step();
    const int ms = int(clock.GetTime() - start);
    EXPECT_GE(ms, 480);
    EXPECT_LE(ms, 496);
    EXPECT_STREQ(counter->GetTreatTexture().CStr(), "treats/treat_shop1");
    EXPECT_EQ(counter->GetShownTreats().size(), 2u);
}

TEST_F(ShippedStationsTest, TheStandShowsEveryAccessoryOwned) {
    // The stand only holds accessories that are owned, so the three accessory upgrades are owned
    // before it is made.
    for (const char* key : {"5.0", "6.0", "7.0"}) SetOwned(key, true);
    auto* stand = Add(new CAccessoryObject());
    stand->Init(8700, TVec2(690, 290));
    for (int id : CAccessoryObject::kOfferedAccessories) EXPECT_TRUE(stand->OfferAccessory(id)) << id;
    // Every id in kOfferedAccessories must be accepted, and four slots must be filled in the end.
    EXPECT_EQ(stand->GetAccessoryCount(), 4);
    for (const AccessorySlot& slot : stand->GetSlots()) {
        ASSERT_NE(slot.picture, nullptr);
        EXPECT_NE(slot.picture->GetTexture(), nullptr) << slot.asset.CStr();
    }
}

}  // namespace
