// The game as it ships, from the process's start to its end: the real main function and the
// real content, driven through the scripted event source.
#include <gtest/gtest.h>

#include <string>

#include "GameRunSupport.h"
#include "Scenario.h"
#include "framework/core/TPrefs.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CareerRecord.h"

namespace {

const std::filesystem::path kShippedAssets = PROJECT_SOURCE_DIR "/assets";

// A player who played before, in a window.
void SeedReturningPlayer() {
    TPrefs prefs(true);
    prefs.SetString("name", "Ada", 0, true);
    prefs.SetInt("curuser", 0, -1, true);
    prefs.SetInt("fullscreen", 0, -1, true);
}

CareerRecord StoredCareer(int user) {
    TPrefs prefs(false);
    std::string bytes(CareerRecord::kStoredSize, '\0');
    if (prefs.GetData("CareerData", bytes.data(), int(bytes.size()), user) != 0) return CareerRecord{};
    return CareerRecord::Decode(bytes).value_or(CareerRecord{});
}

TEST(GameMain, GoesFromTheSplashToTheMenuAndQuitsWhenTheAnswerIsYes) {
    GameRun run(kShippedAssets);
    Scenario scenario;
    std::vector<std::string> screens;
    scenario
        .Then(
            "the splash", [] { return GameRun::TopName() == CGameMain::kSplashWindowName; }, [] {})
        .Then(
            "the menu", [] { return GameRun::TopName() == "scripts/menustate.lua"; },
            [&] {
                // What a day of play would have earned.
                CGameSettings::GetInstance()->GetCareer().storyTips = 321;
                run.RequestClose();
            })
        .Then(
            "the quit question", [] { return GameRun::TopName() == "yesno"; }, [&] { EXPECT_TRUE(run.Click("yes")); });
    run.onWait = [&] {
        if (screens.empty() || screens.back() != GameRun::TopName()) screens.push_back(GameRun::TopName());
        scenario.Advance();
    };
    CareerRecord saved;
    std::string storyTime;
    const int code = run.Run([&](TPlatform& platform) {
        SeedReturningPlayer();
        const int result = GameMain(&platform, "");
        saved = StoredCareer(0);
        TPrefs prefs(false);
        TString time;
        prefs.GetString(time, "Metrics_Story_Time", "<none>", 0);
        storyTime = time.CStr();
        return result;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(run.TimedOut());
    EXPECT_EQ(scenario.Pending(), "");
    EXPECT_EQ(saved.storyTips, 321) << "the career is saved on the way out";
    EXPECT_EQ(storyTime, "0");
    EXPECT_NE(run.Log().find("SessionData, "), std::string::npos) << run.Log();
    // The answer closes the question, and the game ends over the menu.
    EXPECT_EQ(screens,
              (std::vector<std::string>{"DisplaySplash", "scripts/menustate.lua", "yesno", "scripts/menustate.lua"}));
}

// A first start shows the splash full screen; closing the window there ends the game at once.
TEST(GameMain, AFirstStartClosedOnTheSplashEndsWithoutAsking) {
    GameRun run(kShippedAssets);
    bool asked = false;
    Scenario scenario;
    scenario.Then(
        "the splash", [] { return GameRun::TopName() == CGameMain::kSplashWindowName; }, [&] { run.RequestClose(); });
    run.onWait = [&] {
        if (GameRun::TopName() == "yesno") asked = true;
        scenario.Advance();
    };
    std::string currentUser;
    const int code = run.Run([&](TPlatform& platform) {
        const int result = GameMain(&platform, "");
        TPrefs prefs(false);
        TString user;
        prefs.GetString(user, "curuser", "<none>", -1);
        currentUser = user.CStr();
        return result;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(run.TimedOut());
    EXPECT_EQ(scenario.Pending(), "");
    EXPECT_FALSE(asked);
    EXPECT_LT(run.Now(), 10'000u + 2'500u) << "the splash did not run its course";
    EXPECT_EQ(currentUser, "-1");
    EXPECT_NE(run.Log().find("SessionData, "), std::string::npos) << run.Log();
}

}  // namespace
