/*
 * Checks how an endless day grows: Grow advances the career's current level, then
 * LoadNextEndlessLevel reads the next day from data/shop_1_endless.xml. A written day raises the
 * goal by its increment, shifts the customer timers and adds stations through the recording
 * builder; an unwritten day raises the goal by the last increment and builds nothing. Growth ends
 * once a day fails to raise the goal or the file cannot be read, and sums are kept inside the int
 * range. Two free tests cover parsing button targets and filing products by machine kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/shopfloor/LevelTestSupport.h"

namespace {

class EndlessGrowthTest : public LevelTest {
protected:
    // The builder's calls are cleared after Populate, so only what growth builds is compared.
    EndlessGrowthTest() {
        WriteFixtureShops();
        level = std::make_unique<CLevel>(&builder);
        level->Load(Day(0, 0));
        level->Populate();
        builder.calls.clear();
    }

    // As reaching the goal does: the career counts the day, then the level grows.
    bool Grow() {
        ++level->GetCareer().currentLevel;
        return level->LoadNextEndlessLevel();
    }

    FloorSettings settings{1};
    // Declared before level, which holds its address, so level is destroyed first.
    RecordingBuilder builder;
    std::unique_ptr<CLevel> level;
};

TEST_F(EndlessGrowthTest, TheNextDayAddsItsIncrementTimersAndStations) {
    // A reference to the definition, which growth updates in place.
    const LevelDefinition& def = level->GetDefinition();
    ASSERT_EQ(def.goal, 100);
    EXPECT_TRUE(Grow());
    EXPECT_EQ(level->GetLevelIndex(), 1);
    // 100 plus the day's increment of 50.
    EXPECT_EQ(def.goal, 150);
    EXPECT_EQ(def.goalIncrement, 50);

    // -500 on 3000, 400 and 700: none below 0.
    EXPECT_EQ(def.clientDef.spawnIntervals, (std::vector<int>{2500, 0, 200}));
    int spawn, heart, browse, request;
    level->GetCustomerTimers(spawn, heart, browse, request);
    // The spawn timer reports the raw adjustment of -500; only the intervals are floored at 0.
    EXPECT_EQ(spawn, -500);
    EXPECT_EQ(heart, 2);
    EXPECT_EQ(browse, 3);
    EXPECT_EQ(request, 4);

    // Five places were open: one more fits, the next is left out.
    EXPECT_EQ(def.clientDef.queueCount, 6);
    EXPECT_EQ(def.clientDef.queuePoints[5], TVec2(760.0f, 500.0f));
    ASSERT_EQ(def.clientDef.types.size(), 1u);
    EXPECT_EQ(def.clientDef.types[0].itemId, 8002);
    ASSERT_EQ(def.machineDefs.size(), 1u);
    EXPECT_NE(def.machineDefs[0].object, nullptr) << "the machine is made at once and kept";
    ASSERT_EQ(def.clientDockDefs.size(), 1u);
    EXPECT_EQ(def.mannequinId, 8301);
    EXPECT_EQ(def.mannequinPos, TVec2(650.0f, 260.0f));

    const std::vector<std::string> expected = {
        "machine Doodazzler", "button Green dress -> 1000,Fabricator,2", "dock Dock3", "queue place",
        "mannequin 8301",     "catalogue",
    };
    EXPECT_EQ(builder.calls, expected);
    EXPECT_FALSE(level->IsEndlessGrowthEnded());
}

TEST_F(EndlessGrowthTest, ADayThatIsNotWrittenRaisesTheGoalByTheLastIncrement) {
    Grow();
    builder.calls.clear();
    // Day 3 is not written: 150 + 50 = 200, with no builder calls.
    EXPECT_TRUE(Grow());
    EXPECT_EQ(level->GetDefinition().goal, 200);
    EXPECT_TRUE(builder.calls.empty());
}

TEST_F(EndlessGrowthTest, ADayThatDoesNotRaiseTheGoalEndsGrowthForTheDay) {
    Grow();
    Grow();
    EXPECT_TRUE(Grow()) << "day 4 is read";
    EXPECT_EQ(level->GetDefinition().goal, 200);
    EXPECT_TRUE(level->IsEndlessGrowthEnded());
    // Once ended, Grow returns false and the goal stays.
    EXPECT_FALSE(Grow());
    EXPECT_EQ(level->GetDefinition().goal, 200);
    const std::string log = assets.Log();
    const std::string line = "the day grows no further";
    const std::size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged once";
}

TEST_F(EndlessGrowthTest, AnUnreadableFileChangesNothingAndEndsGrowth) {
    // Without the file, Grow fails and the goal stays 100.
    assets.Remove("data/shop_1_endless.xml");
    EXPECT_FALSE(Grow());
    EXPECT_EQ(level->GetDefinition().goal, 100);
    EXPECT_TRUE(level->IsEndlessGrowthEnded());
}

TEST_F(EndlessGrowthTest, SumsStayInsideTheIntRange) {
    assets.Write("data/shop_1_endless.xml",
                 "<shop><level number=\"2\"><goal_increment amount=\"2147483000\"/>"
                 "<adjust_timers customer_spawn_timer=\"2147483647\" customer_heart_decrease=\"2147483647\"/>"
                 "</level><level number=\"3\"><goal_increment amount=\"2147483000\"/>"
                 "<adjust_timers customer_spawn_timer=\"-2147483648\" customer_heart_decrease=\"2147483647\"/>"
                 "</level></shop>");
    // One interval of 1000, so the sums are easy to follow.
    level->GetDefinition().clientDef.spawnIntervals = {1000};
    Grow();
    // 1000 + 2147483647 stops at the int maximum.
    EXPECT_EQ(level->GetDefinition().clientDef.spawnIntervals, std::vector<int>{2147483647});
    Grow();
    // Day 2 gives 100 + 2147483000 = 2147483100; adding 2147483000 again stops at 2147483647.
    EXPECT_EQ(level->GetDefinition().goal, 2147483647);
    EXPECT_EQ(level->GetDefinition().heartDecreaseAdjust, 2147483647);
    // 2147483647 + (-2147483648) is -1, which is floored at 0.
    EXPECT_EQ(level->GetDefinition().clientDef.spawnIntervals, std::vector<int>{0});
    EXPECT_TRUE(Grow()) << "day 4 is not written: the last increment again, which cannot raise the goal";
    EXPECT_TRUE(level->IsEndlessGrowthEnded());
}

TEST(ButtonTarget, TargetsNameTypeMachineAndPlace) {
    struct Case {
        const char* text;
        bool valid;
        int typeId;
        const char* machine;
        int place;
    };
    // A field after the place is ignored; a missing place, an empty machine or a negative place is
    // rejected; non-numeric id and place read as 0 yet are accepted.
    const Case cases[] = {
        {"1000,Fabricator,2", true, 1000, "Fabricator", 2},
        {"1100,Patternizer,0,extra", true, 1100, "Patternizer", 0},
        {"1000,Fabricator", false, 0, "", 0},
        {"1000,,2", false, 0, "", 0},
        {"", false, 0, "", 0},
        {"1000,Fabricator,-1", false, 0, "", 0},
        {"x,Fabricator,y", true, 0, "Fabricator", 0},
    };
    for (const Case& c : cases) {
        const auto target = ParseButtonTarget(c.text);
        ASSERT_EQ(target.has_value(), c.valid) << c.text;
        if (!c.valid) continue;
        EXPECT_EQ(target->typeId, c.typeId) << c.text;
        EXPECT_STREQ(target->machineName.CStr(), c.machine) << c.text;
        EXPECT_EQ(target->place, c.place) << c.text;
    }
}

TEST(LevelItemLists, ProductsGoToTheListOfTheirMachineKind) {
    LevelItemLists lists;
    // Kinds 1000 and 1099 file into the base list along with their tints; 1100 files into items,
    // 1299 into doodads, and 1300 and 999 into no list.
    lists.Register(MachineKindOf(1000), 7100, 4);
    lists.Register(MachineKindOf(1099), 7101, -1);
    lists.Register(MachineKindOf(1100), 7200, 9);
    lists.Register(MachineKindOf(1299), 7300, 9);
    lists.Register(MachineKindOf(1300), 7400, 9);
    lists.Register(MachineKindOf(999), 7500, 9);
    EXPECT_EQ(lists.baseIds, (std::vector<int>{7100, 7101}));
    EXPECT_EQ(lists.tintIds, (std::vector<int>{4, -1}));
    EXPECT_EQ(lists.itemIds, std::vector<int>{7200});
    EXPECT_EQ(lists.doodadIds, std::vector<int>{7300});
}

}  // namespace
