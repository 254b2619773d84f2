// What a finished day leaves in the profile: story progress, best scores, level states, medals,
// the career total and the local hiscore table; and the endless best.
#include <gtest/gtest.h>

#include <limits>

#include "ShellScreenTestSupport.h"
#include "game/shell/ResultsSave.h"

namespace {

// Tests what SaveStoryDay and SaveEndlessDay write into a fresh user's profile: the career record,
// per-level best scores and states, medals, the Hi_Store and Hi_Level prefs, and the local hiscore
// table. Day builds a DayResult from flags and amounts, and At places the career on a shop and
// level before each save. Most tests replay one level in a case loop, so prefs and the career
// carry over from one case to the next. Pref and SetPref go through the current user, so every
// check reads what the saves wrote for Ann.
DayResult Day(bool goal, bool expert, int money, int tips = 0, int goalAmount = 100) {
    DayResult day;
    day.goalReached = goal ? 1 : 0;
    day.expertReached = expert ? 1 : 0;
    day.money = money;
    day.tips = tips;
    day.goal = goalAmount;
    return day;
}

class ResultsSaveTest : public ProfileTest {
protected:
    void SetUp() override {
        settings = &Restart();
        settings->CreateNewUser("Ann");
    }
    // Missing keys read as 0, so a level that was never saved looks like a best of 0.
    int Pref(const std::string& key) { return settings->GetPrefs()->GetInt(key.c_str(), 0, settings->GetCurrentUser()); }
    void SetPref(const std::string& key, int value) {
        settings->GetPrefs()->SetInt(key.c_str(), value, settings->GetCurrentUser(), true);
    }
    void At(int shop, int level) {
        settings->GetCareer().currentShop = shop;
        settings->GetCareer().currentLevel = level;
    }
    // Table 1 is the one the saves submit to; a second player's day would show up here too.
    int LocalEntries() { return settings->GetHiscores()->GetNumScores(1); }
    int LocalScore(int index) {
        int score = -1;
        // Only the score is asked for; if GetScore writes nothing, the -1 sentinel comes back.
        settings->GetHiscores()->GetScore(1, index, nullptr, nullptr, 0, nullptr, 0, nullptr, &score);
        return score;
    }

    CGameSettings* settings = nullptr;
};

TEST_F(ResultsSaveTest, ReachingTheGoalOnAShopsLastLevelOpensTheNextShop) {
    At(1, 9);
    SaveStoryDay(Day(true, false, 180, 35), *settings);
    const CareerRecord& career = settings->GetCareer();
    EXPECT_TRUE(career.IsShopUnlocked(2));
    EXPECT_TRUE(career.IsLevelUnlocked(2, 0));
    EXPECT_FALSE(career.IsLevelUnlocked(2, 1));
    EXPECT_TRUE(settings->HasMedal("ribbonrush_rodeohills"));
    // Hi_Store and Hi_Level point at the newly opened shop and level, here shop 2 at level 0.
    EXPECT_EQ(Pref("Hi_Store"), 2);
    EXPECT_EQ(Pref("Hi_Level"), 0);
    EXPECT_EQ(career.storyTips, 35);
    EXPECT_EQ(career.storyScore, 180);
    EXPECT_EQ(Pref("Level_Score_1_9"), 180);
    EXPECT_EQ(Pref("Level_Score_1_9_state"), 1);
    // Saved with the career record.
    std::string stored(CareerRecord::kStoredSize, '\0');
    // Reads the blob back through a separate TPrefs, so the unlock must have been written to
    // storage, not only held in memory.
    ASSERT_EQ(TPrefs(false).GetData("CareerData", stored.data(), int(stored.size()), 0), 0);
    EXPECT_EQ(CareerRecord::Decode(stored)->unlocked[2][0], 1);
}

TEST_F(ResultsSaveTest, TheStoryTotalKeepsEachPassedLevelsBestOnce) {
    struct Case {
        const char* what;
        int previousBest;
        bool goal;
        int money;
        int totalBefore;
        int totalAfter;
        int bestAfter;
    };
    // Passed with the default goal of 100, an old best of 120 grows the total by 170 - 120 = 50.
    // An old best of 80 never reached the goal, so it was never counted, and the whole 150 is
    // added. A failed day changes only the best.
    const Case cases[] = {
        {"first pass", 0, true, 150, 500, 650, 150},
        {"better replay", 120, true, 170, 500, 550, 170},
        {"worse replay", 170, true, 120, 500, 500, 170},
        {"better replay of a level once failed", 80, true, 150, 500, 650, 150},
        {"better failed day", 40, false, 60, 500, 500, 60},
    };
    // Level 0_2's state is left over from earlier cases; the case tables depend on that order.
    for (const Case& c : cases) {
        At(0, 2);
        SetPref("Level_Score_0_2", c.previousBest);
        settings->GetCareer().storyScore = c.totalBefore;
        SaveStoryDay(Day(c.goal, false, c.money), *settings);
        EXPECT_EQ(settings->GetCareer().storyScore, c.totalAfter) << c.what;
        EXPECT_EQ(Pref("Level_Score_0_2"), c.bestAfter) << c.what;
    }
    // Every day adds the total again; the player keeps one entry, the best.
    EXPECT_EQ(LocalEntries(), 1);
    EXPECT_EQ(LocalScore(0), 650);
}

// Totals and scores at the ends of the int range come from profiles and days: the sum is clamped,
// never wrapped (before, the sanitizer build stopped here and Release saved a negative total).
TEST_F(ResultsSaveTest, TheStoryTotalIsClampedAtTheEndsOfTheIntRange) {
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* what;
        int previousBest;
        int goal;
        int money;
        int totalBefore;
        int totalAfter;
    };
    // In the third case the old best of kMin meets the goal of kMin, so it counts. 50 - kMin
    // exceeds INT_MAX and clamps to kMax, whatever the total was. The fourth case adds 150 to kMin
    // without reaching the bound.
    const Case cases[] = {
        {"a full total and a won day", 0, 100, 500, kMax, kMax},
        {"a won day of the largest money", 0, 100, kMax, 10, kMax},
        {"a saturated low best under a low goal", kMin, kMin, 50, 0, kMax},
        {"a saturated low total", 0, 100, 150, kMin, kMin + 150},
    };
    for (const Case& c : cases) {
        At(0, 2);
        SetPref("Level_Score_0_2", c.previousBest);
        settings->GetCareer().storyScore = c.totalBefore;
        SaveStoryDay(Day(true, false, c.money, 0, c.goal), *settings);
        EXPECT_EQ(settings->GetCareer().storyScore, c.totalAfter) << c.what;
    }
    EXPECT_EQ(LocalScore(0), kMax) << "the local table keeps the clamped total";
}

TEST_F(ResultsSaveTest, LevelStatesRiseAndAreNeverLowered) {
    struct Case {
        int before;
        bool goal, expert;
        int after;
    };
    // The state is the larger of the old one and the day's: 2 for an expert day, 1 for a goal day,
    // 0 otherwise. A failed day leaves 1 or 2 standing.
    const Case cases[] = {
        {0, false, false, 0}, {1, false, false, 1}, {2, false, false, 2}, {0, true, false, 1},
        {2, true, false, 2},  {0, true, true, 2},   {1, true, true, 2},
    };
    for (const Case& c : cases) {
        At(0, 4);
        SetPref("Level_Score_0_4_state", c.before);
        SaveStoryDay(Day(c.goal, c.expert, 10), *settings);
        EXPECT_EQ(Pref("Level_Score_0_4_state"), c.after) << c.before << " " << c.goal << c.expert;
    }
    // A failed first day writes its state 0: the key exists afterwards.
    At(0, 6);
    SaveStoryDay(Day(false, false, 10), *settings);
    EXPECT_EQ(Stored("Level_Score_0_6_state", 0), TString("0"));
}

TEST_F(ResultsSaveTest, TheLastExpertLevelCompletesTheExpertMedalOnce) {
    settings->AwardMedal("ribbonrush_completed");
    // Every level of every shop is set to the expert state, then 3_3 alone is held at 1, so its
    // expert day completes the set.
    for (int shop = 0; shop < CareerRecord::kShops; ++shop)
        for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level)
            SetPref("Level_Score_" + std::to_string(shop) + "_" + std::to_string(level) + "_state", 2);
    SetPref("Level_Score_3_3_state", 1);
    At(3, 3);
    SaveStoryDay(Day(true, true, 400), *settings);
    EXPECT_TRUE(settings->HasMedal("ribbonrush_completed_expert"));

    // An expert day on a level already at the top asks for no medal.
    settings->GetPrefs()->SetInt("ribbonrush_completed_expert", 0, settings->GetCurrentUser(), true);
    SaveStoryDay(Day(true, true, 500), *settings);
    EXPECT_FALSE(settings->HasMedal("ribbonrush_completed_expert"));
}

TEST_F(ResultsSaveTest, FinishingTheLastShopEndsTheStoryWithItsMedals) {
    At(4, 9);
    const CareerRecord before = settings->GetCareer();
    SaveStoryDay(Day(true, false, 300), *settings);
    EXPECT_TRUE(settings->HasMedal("ribbonrush_malianoo"));
    EXPECT_TRUE(settings->HasMedal("ribbonrush_completed"));
    // Shop 4, level 9 has no next shop, so nothing is unlocked and Hi_Store falls back to 0.
    EXPECT_EQ(settings->GetCareer().unlocked, before.unlocked);
    EXPECT_EQ(Pref("Hi_Store"), 0);
}

TEST_F(ResultsSaveTest, AReplayedLevelOpensNothingNewAndAnOpenShopOnlyItsLevel) {
    At(0, 3);
    settings->GetCareer().SetLevelUnlocked(0, 4, true);
    SaveStoryDay(Day(true, false, 120), *settings);
    // Hi_Level only moves when the day opens a level that was closed.
    EXPECT_EQ(Pref("Hi_Level"), 0) << "level 5 was open already";

    At(1, 9);
    settings->GetCareer().SetShopUnlocked(2, true);
    SaveStoryDay(Day(true, false, 120), *settings);
    // The open shop still gets its first level, but no shop medal, because the shop itself was not
    // newly opened.
    EXPECT_TRUE(settings->GetCareer().IsLevelUnlocked(2, 0));
    EXPECT_FALSE(settings->HasMedal("ribbonrush_rodeohills")) << "the shop was open already";
    EXPECT_EQ(Pref("Hi_Store"), 2);
}

TEST_F(ResultsSaveTest, ALevelOutsideTheStoryKeepsItsTipsAndTotalButNoLevelKeys) {
    // The map's debug jump leaves the career on level 11.
    At(0, 11);
    settings->GetCareer().storyScore = 300;
    const CareerRecord before = settings->GetCareer();
    SaveStoryDay(Day(true, true, 900, 25), *settings);
    EXPECT_EQ(settings->GetCareer().storyTips, 25);
    EXPECT_EQ(settings->GetCareer().storyScore, 300);
    EXPECT_EQ(settings->GetCareer().unlocked, before.unlocked);
    // No Level_Score keys are written for level 11, so the level tables gain no entry outside the
    // story.
    EXPECT_EQ(Stored("Level_Score_0_11", 0), TString("<none>"));
    EXPECT_EQ(Stored("Level_Score_0_11_state", 0), TString("<none>"));
    // The unchanged total of 300 is still submitted to the local table.
    EXPECT_EQ(LocalScore(0), 300);
    EXPECT_NE(Log().find("level 11 of shop 0 is no story level"), std::string::npos);
}

TEST_F(ResultsSaveTest, AnEndlessDayIsANewBestOnlyAboveTheOldOne) {
    settings->SetCurrentGameMode(2);
    At(0, 0);
    struct Case {
        int money;
        bool newBest;
        int best;
    };
    // Days of 300, 300, 250 and 301: only the first and the last beat the stored best, since equal
    // does not count.
    const Case cases[] = {{300, true, 300}, {300, false, 300}, {250, false, 300}, {301, true, 301}};
    for (const Case& c : cases) {
        const EndlessOutcome outcome = SaveEndlessDay(Day(false, false, c.money), *settings);
        EXPECT_EQ(outcome.newBest, c.newBest) << c.money;
        EXPECT_EQ(outcome.bestScore, c.best) << c.money;
        EXPECT_EQ(Pref("Endless_Score_2_0"), c.best) << c.money;
    }
    EXPECT_EQ(LocalEntries(), 4) << "every endless day has its own entry";
    EXPECT_EQ(Pref("Endless_Score_1_0"), 0) << "each difficulty keeps its own best";
}

}  // namespace
