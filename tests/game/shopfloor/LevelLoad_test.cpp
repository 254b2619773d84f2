/*
 * Checks how CLevel loads a day from the shop XML files written into a scratch assets folder. The
 * file name follows the game mode and the career's shop. Elements fill a LevelDefinition, missing
 * ones leave defaults, and faults are written to the log. Each test makes a FloorSettings that
 * creates the game's settings for one player, and CLevel is built after it. Further tests cover
 * values handed over from the play state, the static current-level instance and the day's metrics
 * counters.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/TPlatform.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/MetricsCounters.h"
#include "tests/game/shopfloor/LevelTestSupport.h"

namespace {

// A smallest shop file: level 1 with only its goal, so a test can tell which file was read from
// the goal it reports.
std::string ShopWithGoal(int goal) {
    return "<shop><level number=\"1\"><goal amount=\"" + std::to_string(goal) + "\" expert=\"1\"/></level></shop>";
}

// Shop 0 in story mode (0) reads shop_1.xml and shop 1 reads shop_2.xml: the file number is the
// shop index plus one. Modes 1 to 3 all read the _endless file and report IsEndless.
TEST_F(LevelTest, TheShopFileFollowsTheGameModeAndTheRecordsShop) {
    assets.Write("data/shop_1.xml", ShopWithGoal(11));
    assets.Write("data/shop_2.xml", ShopWithGoal(22));
    assets.Write("data/shop_1_endless.xml", ShopWithGoal(33));
    struct Case {
        int mode;
        int shop;
        int goal;
    };
    // Each case builds its own settings in its own mode. The settings are destroyed before the
    // next case creates new ones.
    for (const Case c : {Case{0, 0, 11}, Case{0, 1, 22}, Case{1, 0, 33}, Case{2, 0, 33}, Case{3, 0, 33}}) {
        FloorSettings settings(c.mode);
        CLevel level;
        EXPECT_TRUE(level.Load(Day(c.shop, 0)));
        EXPECT_EQ(level.GetGoal(), c.goal) << "mode " << c.mode << " shop " << c.shop;
        EXPECT_EQ(level.IsEndless(), c.mode != 0);
    }
    // Shop index 1 in an endless mode looks for shop_2_endless.xml, which was never written, so
    // Load fails.
    FloorSettings settings(1);
    CLevel level;
    EXPECT_FALSE(level.Load(Day(1, 0))) << "no endless file for shop 2";
}

TEST_F(LevelTest, TheFirstLevelElementWithTheNextNumberIsRead) {
    WriteFixtureShops();
    FloorSettings settings;
    // Level index 0, 1 and 2 read level numbers 1, 2 and 3 of the fixture shop. The index is also
    // reported back unchanged.
    for (const auto& [index, goal] : {std::pair{0, 100}, std::pair{1, 200}, std::pair{2, 300}}) {
        CLevel level;
        level.Load(Day(0, index));
        EXPECT_EQ(level.GetGoal(), goal) << "level index " << index;
        EXPECT_EQ(level.GetLevelIndex(), index);
    }
}

TEST_F(LevelTest, ShopElementsFillTheirFields) {
    WriteFixtureShops();
    FloorSettings settings;
    CLevel level;
    ASSERT_TRUE(level.Load(Day(0, 0)));
    const LevelDefinition& def = level.GetDefinition();
    EXPECT_STREQ(def.backgroundImage.CStr(), "floor/wall");
    EXPECT_STREQ(def.floorImage.CStr(), "floor/plain");
    EXPECT_STREQ(def.plantsImage.CStr(), "");
    EXPECT_STREQ(def.bagAsset.CStr(), "items/bag");
    // The story-mode case that the message refers to: the star asset stays empty here.
    EXPECT_STREQ(def.starAsset.CStr(), "") << "stars are read in endless modes only";
    EXPECT_EQ(def.playerStart, TVec2(400.0f, 450.0f));
    EXPECT_EQ(def.speedId, 2);
    EXPECT_EQ(def.chainMultiplier, 15);
    EXPECT_STREQ(def.rackName.CStr(), "Rack");
    EXPECT_EQ(def.rackId, 8200);
    EXPECT_EQ(def.rackPos, TVec2(120.0f, 300.0f));
    EXPECT_EQ(def.accessoryStandId, 8600);
    EXPECT_EQ(def.recyclePos, TVec2(60.0f, 520.0f));
    EXPECT_STREQ(def.recycleName.CStr(), "Bin");
    EXPECT_FLOAT_EQ(def.heartDecreaseFactor, 0.75f);
    EXPECT_EQ(def.treatsTime, 20000);
    EXPECT_EQ(def.clockId, 1);
    EXPECT_EQ(def.clockPos, TVec2(740.0f, 60.0f));
    EXPECT_EQ(def.clockTime, 120);
    EXPECT_EQ(def.scoreboardId, 3);
    EXPECT_EQ(def.dockId, 8400);
    EXPECT_EQ(def.colorMatchMultiplier, 7);
    EXPECT_STREQ(def.musicName.CStr(), "audio/music/shop1.ogg");
    EXPECT_EQ(def.goal, 100);
    EXPECT_EQ(def.expertGoal, 150);
    // Tip sizes 0 to 2 sit at the array index equal to their size, with values 5, 10 and 15.
    const int values[] = {5, 10, 15};
    for (int size = 0; size < 3; ++size) {
        EXPECT_EQ(def.fashionTips[size].size, size);
        EXPECT_EQ(def.fashionTips[size].value, values[size]);
        EXPECT_STREQ(def.fashionTips[size].sound.CStr(), "audio/sfx/tip.ogg");
    }
    EXPECT_EQ(def.fashionTips[2].lifeSpan, 6000);
    EXPECT_STREQ(def.fashionTips[1].asset.CStr(), "tips/silver");
    EXPECT_EQ(level.GetTips(), 0) << "a fresh career has no story tips";
}

// The shop file has no heart modifier, so the factor stays at its default of 1.
TEST_F(LevelTest, WithoutAHeartModifierTheFactorIsOne) {
    assets.Write("data/shop_1.xml", ShopWithGoal(1));
    FloorSettings settings;
    CLevel level;
    level.Load(Day(0, 0));
    EXPECT_FLOAT_EQ(level.GetDefinition().heartDecreaseFactor, 1.0f);
}

TEST_F(LevelTest, OwnedUpgradesChangeFloorAndPlantsAndALaterOneWins) {
    WriteFixtureShops();
    struct Case {
        std::vector<const char*> owned;
        const char* floor;
        const char* plants;
    };
    // Keys 1.0 and 1.1 both set the floor image: with both owned, marble wins over wood. Key 2.0
    // alone adds the plants image.
    const Case cases[] = {
        {{}, "floor/plain", ""},
        {{"1.0"}, "floor/wood", ""},
        {{"1.0", "1.1"}, "floor/marble", ""},
        {{"1.1", "2.0"}, "floor/marble", "floor/plants"},
    };
    for (const Case& c : cases) {
        // Fresh settings per case, so upgrades owned in one case are not still owned in the next.
        FloorSettings settings;
        for (const char* key : c.owned) settings.Own(key);
        CLevel level;
        level.Load(Day(0, 0));
        EXPECT_STREQ(level.GetDefinition().floorImage.CStr(), c.floor);
        EXPECT_STREQ(level.GetDefinition().plantsImage.CStr(), c.plants);
    }
}

TEST_F(LevelTest, LevelElementsFillMachinesDocksAndCustomers) {
    WriteFixtureShops();
    FloorSettings settings;
    CLevel level;
    level.Load(Day(0, 1));
    const LevelDefinition& def = level.GetDefinition();
    int spawn, heart, browse, request;
    // The timers come back as read, including a negative spawn value of -100.
    level.GetCustomerTimers(spawn, heart, browse, request);
    EXPECT_EQ(spawn, -100);
    EXPECT_EQ(heart, 20);
    EXPECT_EQ(browse, 30);
    EXPECT_EQ(request, 40);
    EXPECT_EQ(def.clockTime, 150);

    // Machines keep the file's order, and a definition holds no object until one is made for it.
    ASSERT_EQ(def.machineDefs.size(), 2u);
    const MachineDef& fabricator = def.machineDefs[0];
    EXPECT_STREQ(fabricator.name.CStr(), "Fabricator");
    EXPECT_EQ(fabricator.typeId, 1000);
    EXPECT_EQ(fabricator.pos, TVec2(300.0f, 200.0f));
    EXPECT_EQ(fabricator.object, nullptr);
    ASSERT_EQ(fabricator.buttons.size(), 3u);
    EXPECT_EQ(fabricator.buttons[0].id, 7100);
    EXPECT_STREQ(fabricator.buttons[0].name.CStr(), "Red dress");
    // Only the exact text "true" switches the tint on.
    EXPECT_EQ(fabricator.buttons[0].tintId, 4);
    EXPECT_EQ(fabricator.buttons[1].tintId, -1);
    EXPECT_EQ(fabricator.buttons[2].tintId, -1);
    EXPECT_STREQ(fabricator.buttons[0].target.CStr(), "");
    EXPECT_EQ(MachineKindOf(def.machineDefs[1].typeId), MachineKind::kPatternizer);

    ASSERT_EQ(def.clientDockDefs.size(), 2u);
    EXPECT_STREQ(def.clientDockDefs[1].name.CStr(), "Dock2");
    EXPECT_EQ(def.clientDockDefs[1].pos, TVec2(300.0f, 400.0f));

    const ClientDef& client = def.clientDef;
    EXPECT_EQ(client.queueCount, 6) << "a seventh queue place is left out";
    EXPECT_EQ(client.queuePoints[5], TVec2(760.0f, 500.0f));
    EXPECT_EQ(client.spawnSequence, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(client.spawnIntervals, (std::vector<int>{4000, 6000}));
    ASSERT_EQ(client.types.size(), 2u);
    EXPECT_EQ(client.types[1].id, 2);
    EXPECT_EQ(client.types[1].itemId, 8001);
    EXPECT_EQ(def.mannequinId, 8300);
    EXPECT_EQ(def.mannequinPos, TVec2(600.0f, 250.0f));
    // The dropped queue layout is reported in the log as well as left out.
    EXPECT_NE(assets.Log().find("a further queue_layout is left out"), std::string::npos);
}

TEST_F(LevelTest, SpawnListsAreCutAt127Characters) {
    std::string sequence;
    while (sequence.size() < 126) sequence += "1,";
    sequence += "23,4";
    assets.Write("data/shop_1.xml", "<shop><level number=\"1\"><client><spawn sequence=\"" + sequence +
                                        "\"/></client></level></shop>");
    FloorSettings settings;
    CLevel level;
    level.Load(Day(0, 0));
    const std::vector<int>& read = level.GetDefinition().clientDef.spawnSequence;
    // Cut at 127 characters, the text ends "...1,2": 63 ones and then 2, which makes 64 entries.
    // The "3,4" is lost.
    ASSERT_EQ(read.size(), 64u);
    EXPECT_EQ(read.back(), 2);
}

// Three stages, each on one settings object: no file at all, a file without a <shop> root, and a
// shop without the asked level.
TEST_F(LevelTest, MissingFilesAndElementsLeaveTheDefaults) {
    FloorSettings settings;
    {
        CLevel level;
        // With no file, Load fails and leaves the ids at -1, the treats time at 0 and the heart
        // factor at 1.
        EXPECT_FALSE(level.Load(Day(0, 0)));
        const LevelDefinition& def = level.GetDefinition();
        EXPECT_EQ(def.mannequinId, -1);
        EXPECT_EQ(def.rackId, -1);
        EXPECT_EQ(def.accessoryStandId, -1);
        EXPECT_EQ(def.clockId, -1);
        EXPECT_EQ(def.treatsTime, 0);
        EXPECT_FLOAT_EQ(def.heartDecreaseFactor, 1.0f);
    }
    assets.Write("data/shop_1.xml", "<shops/>");
    {
        CLevel level;
        EXPECT_FALSE(level.Load(Day(0, 0)));
    }
    assets.Write("data/shop_1.xml", "<shop><level number=\"1\"/></shop>");
    {
        CLevel level;
        // Index 4 asks for level 5. Load still succeeds, and every numeric field checked below
        // stays 0.
        EXPECT_TRUE(level.Load(Day(0, 4))) << "a missing level is no failure";
        const LevelDefinition& def = level.GetDefinition();
        for (int field : {def.goal, def.expertGoal, def.clockTime, def.dockId, def.scoreboardId, def.chainMultiplier,
                          def.speedId, def.colorMatchMultiplier}) {
            EXPECT_EQ(field, 0);
        }
    }
    // Each stage leaves its own line in the log, along with the notes on the missing <player> and
    // <dock> elements.
    const std::string log = assets.Log();
    EXPECT_NE(log.find("data/shop_1.xml is missing"), std::string::npos);
    EXPECT_NE(log.find("has no <shop>"), std::string::npos);
    EXPECT_NE(log.find("has no level 5"), std::string::npos);
    EXPECT_NE(log.find("no <player>"), std::string::npos);
    EXPECT_NE(log.find("no <dock>"), std::string::npos);
}

// A shop file cut in half still gives a day from what it holds, and says so once, with its name.
TEST_F(LevelTest, AShopFileCutInHalfSaysSoOnce) {
    FloorSettings settings;
    const std::string whole = FloorFixture("shop_story.xml");
    // The first half of the fixture, which ends partway through its markup.
    assets.Write("data/shop_1.xml", whole.substr(0, whole.size() / 2));
    CLevel level;
    EXPECT_TRUE(level.Load(Day(0, 0)));
    const std::string log = assets.Log();
    const std::string line = "XML file data/shop_1.xml ends inside an element: it is cut short";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // A second search, started just past the first hit, must find nothing.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "once";
}

TEST_F(LevelTest, HandOverValuesAreKept) {
    WriteFixtureShops();
    // Mode 2 is an endless mode, so the endless fixture is read.
    FloorSettings settings(2);
    PlayStateParams params = Day(0, 0, 1);
    params.endToComic = 1;
    params.comicCode = 3;
    CLevel level;
    level.Load(params);
    EXPECT_TRUE(level.EndsToComic());
    EXPECT_EQ(level.GetComicCode(), 3);
    EXPECT_EQ(level.GetDifficulty(), 1);
    // The star count comes from the endless shop file, since stars are read only in endless modes.
    EXPECT_EQ(level.GetStarCount(), 4);
    EXPECT_EQ(level.GetTips(), 0);
}

TEST_F(LevelTest, StoryTipsComeFromTheCareer) {
    FloorSettings settings;
    // Changed after the settings exist and before the level is built. GetTips needs no Load to
    // report it.
    settings.Get().GetCareer().storyTips = 77;
    CLevel story;
    EXPECT_EQ(story.GetTips(), 77);
}

// The constructor makes a level the current instance and the destructor clears it. Without a
// FloorSettings, the game mode reads as 0.
TEST_F(LevelTest, TheLevelIsCurrentWhileItLives) {
    EXPECT_EQ(CLevel::GetInstance(), nullptr);
    {
        CLevel level;
        EXPECT_EQ(CLevel::GetInstance(), &level);
        EXPECT_EQ(level.GetGameMode(), 0) << "story without the game's settings";
    }
    EXPECT_EQ(CLevel::GetInstance(), nullptr);
}

TEST_F(LevelTest, ADayOpensAndClosesItsMetrics) {
    // Metrics are created with a fixed clock and released at the end of the test.
    CMetrics::Create([] { return std::int64_t(1700000000); });
    const auto metrics = CMetrics::GetInstance();
    // Every counter is set to 9 so that any counter the level touches shows a change.
    for (int counter = 0; counter < CMetrics::kCounterCount; ++counter) metrics->SetCounter(counter, 9);
    {
        CLevel level;
        // Building a level keeps the level-number and tutorial counters, marks the outcome -1 and
        // zeroes each day counter.
        EXPECT_EQ(metrics->GetCounter(kMetricsLevelNumber), 9);
        EXPECT_EQ(metrics->GetCounter(kMetricsLevelOutcome), -1);
        EXPECT_EQ(metrics->GetCounter(kMetricsTutorial), 9);
        for (int counter = kFirstDayCounter; counter <= kLastDayCounter; ++counter) {
            EXPECT_EQ(metrics->GetCounter(counter), 0) << counter;
        }
    }
    // Destroyed with the outcome still -1, the level records outcome 2 and logs a
    // LevelCompleteStory event.
    EXPECT_EQ(metrics->GetCounter(kMetricsLevelOutcome), 2) << "left without a result";
    EXPECT_NE(assets.Log().find("LevelCompleteStory"), std::string::npos);
    {
        CLevel level;
        // An outcome set while the level lives is left alone when it is destroyed.
        metrics->SetCounter(kMetricsLevelOutcome, 0);
    }
    EXPECT_EQ(metrics->GetCounter(kMetricsLevelOutcome), 0);
    CMetrics::Release();
}

}  // namespace
