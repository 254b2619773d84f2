// The floor builder's stations: machines made by type with their buttons named, placed, drawn
// above them and counted in the level's item lists; endless buttons on machines already standing;
// pausing the machines; and the accessory stand offered what is owned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CShopFloorBuilder.h"
#include "tests/game/shopfloor/MachineTestSupport.h"

namespace {

// Each test gets a builder over the floor's own object list and a fresh level made through that
// builder.
class BuilderStationsTest : public MachineFloorTest {
protected:
    void SetUp() override {
        MachineFloorTest::SetUp();
        // The member starts with a null list and is only pointed at the floor's objects here,
        // after the base fixture has made the floor.
        builder = CShopFloorBuilder(&floor->objects);
        // Any level the base fixture made goes first, before the one bound to this builder is
        // made.
        level.reset();
        level = std::make_unique<CLevel>(&builder);
    }
    void TearDown() override {
        // The level is destroyed while the floor it refers to still exists, before the base
        // fixture tears the floor down.
        level.reset();
        MachineFloorTest::TearDown();
    }
    // Every machine stands at (300, 200) unless the caller moves it; a second machine in one test
    // must be moved so its button places differ.
    static MachineDef Def(int typeId, const char* name, std::vector<MachineButtonDef> buttons) {
        MachineDef def;
        def.typeId = typeId;
        def.name = name;
        def.pos = TVec2(300, 200);
        def.buttons = std::move(buttons);
        return def;
    }
    // Buttons are matched to a machine only by standing exactly on one of its first three button
    // points, not by owner; a place the machine lacks is skipped, and the order follows the
    // floor's object list.
    std::vector<CButtonObject*> ButtonsOf(const Velox::CObject* machine) const {
        std::vector<CButtonObject*> buttons;
        for (Velox::CObject* object : floor->objects.GetObjects()) {
            auto* button = dynamic_cast<CButtonObject*>(object);
            if (button == nullptr) continue;
            TVec2 at;
            for (int place = 0; place < 3; ++place) {
                if (static_cast<const CMachineObject*>(machine)->GetButtonPoint(place, at) &&
                    button->position == at) {
                    buttons.push_back(button);
                }
            }
        }
        return buttons;
    }

    CShopFloorBuilder builder{nullptr};
};

TEST_F(BuilderStationsTest, MachinesComeWithTheirButtonsNamedPlacedAndCounted) {
    Velox::CObject* made = builder.MakeMachine(*level, Def(1000, "Fab", {{1, -1, "Red", ""}, {1, 3, "Blue", ""}}));
    auto* fab = dynamic_cast<CFabricatorObject*>(made);
    ASSERT_NE(fab, nullptr);
    EXPECT_STREQ(fab->name.CStr(), "Fab");
    const std::vector<CButtonObject*> buttons = ButtonsOf(fab);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_STREQ(buttons[0]->name.CStr(), "Red");
    EXPECT_STREQ(buttons[1]->name.CStr(), "Blue");
    // Every button sits one layer above its machine, so it is drawn over it.
    for (CButtonObject* button : buttons) EXPECT_EQ(button->layer, fab->layer + 1) << "drawn above the machine";
    // Each button's definition is counted in the level's lists, in the order the buttons were
    // given: the first field into baseIds, the second into tintIds.
    EXPECT_EQ(level->GetItemLists()->baseIds, (std::vector<int>{1, 1}));
    EXPECT_EQ(level->GetItemLists()->tintIds, (std::vector<int>{-1, 3}));

    MachineDef doodDef = Def(1200, "Dood", {{3, -1, "Bow", ""}, {3, -1, "Belt", ""}});
    // Moved clear of the fabricator so ButtonsOf cannot confuse the two machines' places.
    doodDef.pos = TVec2(600, 200);
    auto* dood = dynamic_cast<CDoodazzlerObject*>(builder.MakeMachine(*level, doodDef));
    ASSERT_NE(dood, nullptr);
    int decorating = 0;
    for (Velox::CObject* object : floor->objects.GetObjects()) {
        auto* button = dynamic_cast<CButtonObject*>(object);
        // Counts every decorating button on the floor; both take the name Doodazzler rather than
        // the names Bow and Belt from their definitions.
        if (button == nullptr || button->GetType() != CButtonObject::kAddDoodad) continue;
        ++decorating;
        EXPECT_STREQ(button->name.CStr(), "Doodazzler");
    }
    EXPECT_EQ(decorating, 2);
    EXPECT_EQ(dood->GetJob()->GetValue(), 40) << "the last button set stays";
    EXPECT_EQ(level->GetItemLists()->doodadIds, (std::vector<int>{40, 40}));

    // A type outside every machine range makes nothing.
    EXPECT_EQ(builder.MakeMachine(*level, Def(1500, "None", {})), nullptr);
}

// The level makes a machine through its builder, by the definition's type range.
TEST_F(BuilderStationsTest, TheLevelCreatesMachinesByTheirTypeRange) {
    // Type ids on each side of the range edges: 1099 is still a fabricator, 1100 starts the
    // patternizers, 1299 is still a doodazzler, while 999 and 1300 make no machine.
    const struct {
        int typeId;
        bool (*isKind)(const Velox::CObject*);
    } cases[] = {
        {1099, [](const Velox::CObject* o) { return dynamic_cast<const CFabricatorObject*>(o) != nullptr; }},
        {1100, [](const Velox::CObject* o) { return dynamic_cast<const CPatternizerObject*>(o) != nullptr; }},
        {1299, [](const Velox::CObject* o) { return dynamic_cast<const CDoodazzlerObject*>(o) != nullptr; }},
        {999, [](const Velox::CObject* o) { return o == nullptr; }},
        {1300, [](const Velox::CObject* o) { return o == nullptr; }},
    };
    for (const auto& c : cases) {
        MachineDef def = Def(c.typeId, "Made", {});
        def.pos = TVec2(100.0f + static_cast<float>(c.typeId % 100) * 3.0f, 200);
        // CreateMachine returns null for the out-of-range types, which the isKind check for those
        // cases expects.
        EXPECT_TRUE(c.isKind(level->CreateMachine(def))) << c.typeId;
    }
    Velox::CObject* fab = level->CreateMachine(Def(1000, "Counted", {{7, 2, "Green", ""}}));
    ASSERT_NE(fab, nullptr);
    EXPECT_STREQ(fab->name.CStr(), "Counted");
    EXPECT_EQ(ButtonsOf(fab).size(), 1u);
    // Only this machine's single button is counted, since the machines made above had no buttons.
    EXPECT_EQ(level->GetItemLists()->tintIds, std::vector<int>{2});
}

TEST_F(BuilderStationsTest, EndlessButtonsGoToNamedMachinesAtTheirFirstThreePlaces) {
    Velox::CObject* fab = builder.MakeMachine(*level, Def(1000, "Fab", {}));
    // The last field is a text of type id, machine name and place; place 2 lands, place 3 is
    // refused with a log line, an unknown name is logged, and a text with only a type id places
    // nothing.
    builder.AddMachineButton(*level, {1, -1, "Third", "1000,Fab,2"});
    builder.AddMachineButton(*level, {1, -1, "Fourth", "1000,Fab,3"});
    builder.AddMachineButton(*level, {1, -1, "Lost", "1000,Nobody,0"});
    builder.AddMachineButton(*level, {1, -1, "Bad", "1000"});
    const std::vector<CButtonObject*> buttons = ButtonsOf(fab);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_STREQ(buttons[0]->name.CStr(), "Third");
    // The third place of the machine at (300, 200) lies at (320, 270).
    EXPECT_EQ(buttons[0]->position, TVec2(320, 270));
    // Only the button that was placed is counted in the level's lists.
    EXPECT_EQ(level->GetItemLists()->baseIds, std::vector<int>{1});
    EXPECT_TRUE(log->Has("has no button place 3"));
    EXPECT_TRUE(log->Has("no machine named Nobody"));
}

TEST_F(BuilderStationsTest, PausingTheLevelPausesItsWorkingMachines) {
    MachineDef def = Def(1000, "Fab", {{1, -1, "Red", ""}});
    // The made machine is kept in the definition, and the definition is added to the level's list,
    // so that PauseMachines can reach this machine through it.
    def.object = builder.MakeMachine(*level, def);
    level->GetDefinition().machineDefs.push_back(def);
    auto* fab = static_cast<CMachineObject*>(def.object);
    // Choosing a button, arriving with empty hands and stepping starts the machine working, which
    // starts its looping sound.
    Choose(fab, ButtonsOf(fab)[0]);
    std::vector<CItemObject*> hands;
    Arrive(fab, hands);
    Step();
    level->PauseMachines(true);
    level->PauseMachines(false);
    // Pausing and resuming the level pauses and resumes that same working sound, after the loop
    // began.
    EXPECT_EQ(sounds.calls, (std::vector<std::string>{"loop audio/sfx/fab_working.ogg", "pause audio/sfx/fab_working.ogg",
                                                      "resume audio/sfx/fab_working.ogg"}));
}

TEST_F(BuilderStationsTest, TheStandIsOfferedWhatIsOwnedAndLaterPurchases) {
    // Stand 3 has two places; accessory 8601 hangs on upgrade 7.1 and 8603 on 7.3.
    Publish("data/accessories.xml",
            "<accessory_stands><accessory_stand id=\"3\"><art asset=\"machines/fab\"/><accessory pos=\"10,10\"/>"
            "<accessory pos=\"30,10\"/></accessory_stand></accessory_stands><accessories>"
            "<accessory id=\"8601\" upgrade_key=\"7.1\"/><accessory id=\"8603\" upgrade_key=\"7.3\"/></accessories>");
    level->GetDefinition().accessoryStandId = 3;
    // Only 7.3 is owned when the stand is made, so 8603 takes the first place.
    SetOwned("7.3", true);
    builder.MakeAccessoryStand(*level);
    CAccessoryObject* stand = level->GetFloor().accessoryStand;
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->GetSlots()[0].id, 8603);
    SetOwned("7.1", true);
    // Applying upgrades after 7.1 is bought offers 8601 into the next free place, filling both.
    builder.ApplyUpgrades(*level);
    EXPECT_EQ(stand->GetSlots()[1].id, 8601);
    EXPECT_EQ(stand->GetAccessoryCount(), 2);
}

}  // namespace
