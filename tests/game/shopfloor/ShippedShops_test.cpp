// The shop files the game ships, read as a day reads them: every story level and a long endless
// day must give a playable floor.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "tests/game/shopfloor/LevelTestSupport.h"

namespace {

class ShippedShopsTest : public ::testing::Test {
protected:
    ShippedShopsTest() { IndexFolder(PROJECT_SOURCE_DIR "/assets", ""); }

    // Half-open bounds of an 800 by 600 floor: x = 799 passes and x = 800 fails.
    static bool OnFloor(TVec2 point) { return point.x >= 0 && point.x < 800 && point.y >= 0 && point.y < 600; }

    // Only the direct children of the tints element are read; if that element is missing the set
    // stays empty, and the first test asserts against that.
    static std::set<int> ShippedTints() {
        std::set<int> ids;
        TXmlNode document;
        document.Load("data/tints.xml");
        TXmlNode* tints = document.FindChild("tints");
        if (tints == nullptr) return ids;
        tints->ResetChildIterator();
        TString name;
        TXmlNode* tint = nullptr;
        while (tints->GetNextChild(name, tint)) ids.insert(tint->GetAttribute("id").ToInt());
        return ids;
    }

    // Checks one loaded level: goal and clock above zero, at least one machine, dock, queue place,
    // spawn interval and customer type, each machine of a known kind and on the floor, and each
    // button tint other than -1 among the shipped tints.
    static void ExpectPlayableFloor(const LevelDefinition& def, const std::set<int>& tints, const std::string& where) {
        EXPECT_GT(def.goal, 0) << where;
        EXPECT_GT(def.clockTime, 0) << where;
        EXPECT_FALSE(def.machineDefs.empty()) << where;
        EXPECT_FALSE(def.clientDockDefs.empty()) << where;
        EXPECT_GE(def.clientDef.queueCount, 1) << where;
        EXPECT_FALSE(def.clientDef.spawnIntervals.empty()) << where;
        EXPECT_FALSE(def.clientDef.types.empty()) << where;
        for (const MachineDef& machine : def.machineDefs) {
            EXPECT_NE(MachineKindOf(machine.typeId), MachineKind::kNone) << where << " " << machine.name.CStr();
            EXPECT_TRUE(OnFloor(machine.pos)) << where;
            for (const MachineButtonDef& button : machine.buttons) {
                if (button.tintId != -1) {
                    EXPECT_EQ(tints.count(button.tintId), 1u) << where << " tint " << button.tintId;
                }
            }
        }
        for (const ClientDockDef& dock : def.clientDockDefs) EXPECT_TRUE(OnFloor(dock.pos)) << where;
        // Only the first queueCount queue points are checked, one for each place in the line.
        for (int place = 0; place < def.clientDef.queueCount; ++place) {
            EXPECT_TRUE(OnFloor(def.clientDef.queuePoints[place])) << where;
        }
        EXPECT_TRUE(OnFloor(def.playerStart)) << where;
    }

    FloorAssets scratch;
};

// Goals must rise strictly within each shop; lastGoal is reset to 0 for each shop, so a shop's
// first level only needs a goal above 0, and every expert goal must lie above its level's goal.
TEST_F(ShippedShopsTest, EveryStoryLevelOfEveryShopIsPlayableAndHarderThanTheLast) {
    const std::set<int> tints = ShippedTints();
    ASSERT_FALSE(tints.empty());
    FloorSettings settings;
    for (int shop = 0; shop < 5; ++shop) {
        int lastGoal = 0;
        for (int index = 0; index < CareerRecord::kLevelsPerShop; ++index) {
            CLevel level;
            PlayStateParams params;
            params.shopIndex = shop;
            params.levelIndex = index;
            ASSERT_TRUE(level.Load(params));
            const std::string where = "shop " + std::to_string(shop + 1) + " story level " + std::to_string(index + 1);
            ExpectPlayableFloor(level.GetDefinition(), tints, where);
            EXPECT_GT(level.GetExpertGoal(), level.GetGoal()) << where;
            EXPECT_GT(level.GetGoal(), lastGoal) << where;
            lastGoal = level.GetGoal();
        }
    }
    // Loading all the levels must leave neither of these two phrases in the scratch log.
    EXPECT_EQ(scratch.Log().find("stay 0"), std::string::npos) << scratch.Log();
    EXPECT_EQ(scratch.Log().find("has no level"), std::string::npos) << scratch.Log();
}

TEST_F(ShippedShopsTest, AnEndlessDayOfShopOneGrowsEveryTimeItsGoalIsReached) {
    const std::set<int> tints = ShippedTints();
    FloorSettings settings(1);
    RecordingBuilder builder;
    CLevel level(&builder);
    ASSERT_TRUE(level.Load(PlayStateParams{}));
    level.Populate();
    ExpectPlayableFloor(level.GetDefinition(), tints, "endless day 1");
    for (int day = 2; day <= 20; ++day) {
        const int goal = level.GetGoal();
        // The career's level count is raised before LoadNextEndlessLevel, and each of days 2 to 20
        // must then load and have a goal above the previous day's.
        ++level.GetCareer().currentLevel;
        EXPECT_TRUE(level.LoadNextEndlessLevel()) << "day " << day;
        EXPECT_GT(level.GetGoal(), goal) << "day " << day;
        ExpectPlayableFloor(level.GetDefinition(), tints, "endless day " + std::to_string(day));
    }
    EXPECT_FALSE(level.IsEndlessGrowthEnded());
    for (const std::string& call : builder.calls) {
        // rfind with start position 0 is a prefix test, so only recorded calls that begin with
        // "button " are checked.
        if (call.rfind("button ", 0) != 0) continue;
        // The text after "-> " is parsed into a target that must match a machine of the last
        // loaded day by both name and type id.
        const auto target = ParseButtonTarget(call.substr(call.find("-> ") + 3).c_str());
        ASSERT_TRUE(target.has_value()) << call;
        bool machineOnFloor = false;
        for (const MachineDef& machine : level.GetDefinition().machineDefs) {
            machineOnFloor = machineOnFloor || (machine.name == target->machineName && machine.typeId == target->typeId);
        }
        EXPECT_TRUE(machineOnFloor) << call;
    }
    // The scratch log must not contain "left out" after the twenty days.
    EXPECT_EQ(scratch.Log().find("left out"), std::string::npos) << scratch.Log();
}

}  // namespace
