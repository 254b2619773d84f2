// The pause dialog of a shop day, as a player uses it: the pause button in the corner opens it over
// the stopped floor with its title and captioned choices; Resume plays on; Escape opens it again,
// and Map leaves the day for the map; a second day is left for the menu. A day left is recorded as
// left in the play metrics.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "game/app/CGameMain.h"
#include "game/shell/CareerRecord.h"
#include "game/shopfloor/CTutorialSystem.h"

namespace {

using story_round::kEscape;
using story_round::kMap;
using story_round::kMenu;
using story_round::kPlay;
// The outcome of a day that was left before its end.
constexpr int kLeft = 2;

// A player who won the first day: the map chooses the second, which has no comic and no lessons.
void SeedPlayer() {
    story_round::SeedOnePlayer("Pia");
    TPrefs prefs(true);
    prefs.SetInt(CTutorialSystem::kSeenPreference, 1, 0, true);
    prefs.SetInt("Hi_Level", 1, 0, true);
    CareerRecord career = CareerRecord::Fresh();
    career.SetLevelUnlocked(0, 1, true);
    story_round::SeedCareer(career);
}

// The outcome of each story day the log recorded, in order.
std::vector<int> DayOutcomes(const std::string& log) {
    std::vector<int> outcomes;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("LevelCompleteStory, ");
        if (at == std::string::npos) continue;
        // The name, the date, the time, the level's number, its play time, then the outcome.
        std::istringstream fields(line.substr(at));
        std::string field;
        for (int i = 0; i < 6 && std::getline(fields, field, ','); ++i) {}
        outcomes.push_back(std::stoi(field));
    }
    return outcomes;
}

std::string CaptionOf(const char* button) {
    const TWindow* window = GameDriver::Find(button);
    const TText* caption = window ? TText::Cast(const_cast<TWindow*>(window)->FindChild("label")) : nullptr;
    return caption ? caption->GetText().CStr() : "<none>";
}

bool Paused() { return tour::Play() && tour::Play()->paused; }

TEST(PauseDialog, ResumesLeavesForTheMapAndForTheMenu) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    run.millisecondsPerWait = 16;
    uint32_t shown = 0;
    const auto intoTheDay = [&](const char* step) {
        game.scenario
            .Then(std::string("the map for ") + step, [&] { return game.Settled(kMap); },
                  [&] { EXPECT_TRUE(run.Click("play")); })
            .Then(std::string("the briefing of ") + step, [&] { return game.Settled("introstate"); },
                  [&] { EXPECT_TRUE(run.Click("start")); });
    };
    game.scenario.Then("the menu", [&] { return game.Settled(kMenu); }, [&] { EXPECT_TRUE(run.Click("story")); });
    intoTheDay("the first visit");
    game.scenario
        .Then("the day", [&] { return game.Settled(kPlay) && !Paused(); },
              [&] {
                  game.TakeShot();
                  EXPECT_FALSE(GameDriver::Shown("pause_dialog"));
                  EXPECT_EQ(CaptionOf("pauseButton"), "Pause");
                  EXPECT_TRUE(run.Click("pauseButton"));
              })
        .Then("the pause dialog", [&] { return GameDriver::Shown("pause_dialog"); }, [&] { shown = run.Now(); })
        .Then("the pause dialog drawn", [&] { return run.Now() - shown >= GameDriver::kSettleTime; },
              [&] {
                  game.TakeShot();
                  EXPECT_TRUE(Paused());
                  EXPECT_EQ(GameDriver::TextOf("pause_title"), "Shop paused");
                  EXPECT_EQ(CaptionOf("resume"), "Resume");
                  EXPECT_EQ(CaptionOf("pause_map"), "Map");
                  EXPECT_EQ(CaptionOf("pause_menu"), "Menu");
                  EXPECT_TRUE(run.Click("resume"));
              })
        .Then("the day resumed", [&] { return !GameDriver::Shown("pause_dialog"); },
              [&] {
                  EXPECT_FALSE(Paused());
                  game.Key(kEscape);
              })
        .Then("the pause dialog by Escape", [&] { return GameDriver::Shown("pause_dialog"); },
              [&] { EXPECT_TRUE(run.Click("pause_map")); })
        .Then("the map after the day left", [&] { return game.Settled(kMap); },
              [&] {
                  EXPECT_EQ(tour::Play(), nullptr);
                  EXPECT_EQ(DayOutcomes(run.Log()), std::vector<int>{kLeft});
              });
    intoTheDay("the second visit");
    game.scenario
        .Then("the day again", [&] { return game.Settled(kPlay) && !Paused(); }, [&] { game.Key(kEscape); })
        .Then("the pause dialog again", [&] { return GameDriver::Shown("pause_dialog"); },
              [&] { EXPECT_TRUE(run.Click("pause_menu")); })
        .Then("the menu after the day left", [&] { return game.Settled(kMenu); },
              [&] {
                  EXPECT_EQ(tour::Play(), nullptr);
                  EXPECT_EQ(DayOutcomes(run.Log()), (std::vector<int>{kLeft, kLeft}));
                  run.RequestClose();
              })
        .Then("the quit question", [&] { return game.Settled("yesno"); }, [&] { EXPECT_TRUE(run.Click("yes")); });

    const int code = run.Run([&](TPlatform& platform) {
        SeedPlayer();
        return GameMain(&platform, "");
    });
    game.ExpectCleanEnd(code);
    tour::ExpectNoContentFaults(run.Log());
    game.ExpectShotsDistinct();
    const std::filesystem::path folder = std::filesystem::path(TOUR_PICTURE_DIR) / "pause";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(game.shots.size(), 2u);
    EXPECT_TRUE(tour::SavePicture(folder / "day.png", game.shots[0].pixels));
    EXPECT_TRUE(tour::SavePicture(folder / "pause_dialog.png", game.shots[1].pixels));
}

}  // namespace
