// The hit table of the shipped days: every story day and the endless day of the first shop (of
// every shop with HIT_TABLE_ALL=1), once owning no upgrade and once owning every one, each entered
// from the map by mouse, its floor filled (the line full and a customer dragged onto every dock) and
// surveyed as a player sees it (FloorSurvey.h), then left through the pause dialog's Map. The last
// day leaves for the menu. Every finding of every day is listed at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FloorSurvey.h"
#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CareerRecord.h"
#include "game/shell/UpgradeCatalogue.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CTutorialSystem.h"

namespace {

using story_round::kEscape;
using story_round::kMap;
using story_round::kMenu;
using story_round::kPlay;
// Floor steps are 16 ms: one wait per step wastes no pass of the loop.
constexpr uint32_t kStride = 16;

// One player who has opened every level; with allUpgrades she owns every upgrade of every shop's
// story days (endless days start without any: they are bought during the day).
void SeedPlayer(bool allUpgrades) {
    story_round::SeedOnePlayer("Hitta");
    {
        // Each store writes the whole file: this one is done before the career's writes.
        TPrefs prefs(true);
        prefs.SetInt(CTutorialSystem::kSeenPreference, 1, 0, true);
        if (allUpgrades) {
            for (int shop = 0; shop < CareerRecord::kShops; ++shop)
                for (const char* key : kAllUpgradeKeys)
                    prefs.SetInt(TString::Format("Upgrade_%d_%d_%s", CGameSettings::kStoryMode, shop, key), 1, 0, true);
        }
    }
    CareerRecord career = CareerRecord::Fresh();
    for (int shop = 0; shop < CareerRecord::kShops; ++shop) {
        career.SetShopUnlocked(shop, true);
        for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level) career.SetLevelUnlocked(shop, level, true);
    }
    story_round::SeedCareer(career);
}

// Every upgrade of the endless shop being played, as bought from its upgrade screen, which then has
// the day take them.
void OwnEveryEndlessUpgrade() {
    CGameSettings* settings = CGameSettings::GetInstance();
    for (const char* key : kAllUpgradeKeys) settings->BuyUpgrade(key);
    tour::Play()->GetLevel()->CheckEndlessUpgrades();
}

class HitTable {
public:
    explicit HitTable(bool allUpgrades) : allUpgrades_(allUpgrades), game_(run_), survey_(game_) {
        run_.millisecondsPerWait = kStride;
        run_.timeLimit = 3'600'000;
        survey_.pictureFolder = std::filesystem::path(TOUR_PICTURE_DIR) / (allUpgrades ? "hit_table_upgraded" : "hit_table");
    }

    void Run() {
        Then("the menu", [this] { return game_.Settled(kMenu); },
                            [this] { EXPECT_TRUE(run_.Click("story")); });
        // Later shops lay their days out as the first shop's: the first shop's days are every floor
        // the game has. HIT_TABLE_ALL=1 surveys every shop's days.
        const int shops = std::getenv("HIT_TABLE_ALL") ? CareerRecord::kShops : 1;
        for (int shop = 1; shop <= shops; ++shop)
            for (int level = 1; level <= CareerRecord::kLevelsPerShop; ++level) StoryDay(shop, level);
        Then("the map after the story days", [this] { return game_.Settled(kMap); },
                  [this] { EXPECT_TRUE(run_.Click("back")); })
            .Then("the menu for endless play", [this] { return game_.Settled(kMenu); },
                  [this] { EXPECT_TRUE(run_.Click("endless")); })
            .Then("the difficulties", [this] { return game_.Settled("endlessmode"); },
                  [this] { EXPECT_TRUE(run_.Click("easy")); });
        for (int shop = 1; shop <= shops; ++shop) EndlessDay(shop, shop == shops);
        Then("the menu at the end", [this] { return game_.Settled(kMenu); }, [this] { run_.RequestClose(); })
            .Then("the quit question", [this] { return game_.Settled("yesno"); },
                  [this] { EXPECT_TRUE(run_.Click("yes")); });

        const int code = run_.Run([this](TPlatform& platform) {
            SeedPlayer(allUpgrades_);
            return GameMain(&platform, "");
        });
        game_.ExpectCleanEnd(code);
        tour::ExpectNoContentFaults(run_.Log());
        std::string table;
        for (const std::string& finding : survey_.findings) table += "  " + finding + "\n";
        EXPECT_TRUE(survey_.findings.empty()) << survey_.findings.size() << " findings:\n" << table;
    }

private:
    // A step of the run; TOUR_TRACE=1 tells when each is taken, in game time and in real time.
    HitTable& Then(std::string name, std::function<bool()> when, std::function<void()> act) {
        game_.scenario.Then(name, std::move(when), [this, name, act = std::move(act)] {
            if (std::getenv("TOUR_TRACE")) {
                const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
                std::fprintf(stderr, "hit table: %7u ms game, %7lld ms real: %s\n", run_.Now(),
                             static_cast<long long>(real.count()), name.c_str());
            }
            act();
        });
        return *this;
    }

    static std::string DayName(int shop, int level) { return "shop " + std::to_string(shop) + " day " + std::to_string(level); }

    void StoryDay(int shop, int level) {
        const std::string day = DayName(shop, level);
        const std::string button = "store" + std::to_string(shop) + "level" + std::to_string(level) + "Button";
        Then("the map before " + day, [this] { return game_.Settled(kMap); },
                  [this, button] { EXPECT_TRUE(run_.Click(button.c_str())) << button; })
            .Then(day + " chosen",
                  [shop, level] {
                      return GameDriver::TextOf("key_title") == "Shop " + std::to_string(shop) &&
                             GameDriver::TextOf("key_sub_title") == "Level " + std::to_string(level);
                  },
                  [this] { EXPECT_TRUE(run_.Click("play")); });
        // A shop's first day opens with its comic.
        if (level == 1) {
            Then("the comic before " + day, [this] { return game_.Settled("ComicModalWindow"); },
                                [this] { EXPECT_TRUE(run_.Click("comic_skip")); });
        }
        Played(day, [] {});
    }

    void EndlessDay(int shop, bool last) {
        const std::string day = "endless shop " + std::to_string(shop);
        const std::string button = "shop" + std::to_string(shop) + "Button";
        Then("the endless map before " + day, [this] { return game_.Settled(kMap); },
                  [this, button] { EXPECT_TRUE(run_.Click(button.c_str())) << button; })
            .Then(day + " chosen", [shop] { return CGameSettings::GetInstance()->GetCareer().currentShop == shop - 1; },
                  [this] { EXPECT_TRUE(run_.Click("endless_play")); });
        Played(day, [this] {
            if (allUpgrades_) OwnEveryEndlessUpgrade();
        }, last);
    }

    // The day's briefing closed, the day surveyed and left for the map, or the menu after the last.
    void Played(const std::string& day, std::function<void()> atStart, bool last = false) {
        Then("the briefing of " + day, [this] { return game_.Settled("introstate"); },
                  [this] { EXPECT_TRUE(run_.Click("start")); })
            // The first day's first lesson comes with its customer, a second into the day.
            .Then(day,
                  [this] {
                      return game_.Settled(kPlay) && tour::Play() &&
                             tour::LessonEnd() != CCustomerQueue::kCustomerInLine;
                  },
                  [this] {
                      // The first day's lessons are skipped: they let only what they teach take clicks.
                      if (GameDriver::Shown("tutorial_dialog")) {
                          EXPECT_TRUE(run_.Click("tutorial_skip"));
                      }
                  })
            .Then(day + " under way", [] { return !GameDriver::Shown("tutorial_dialog"); },
                  [this, day, atStart] {
                      atStart();
                      survey_.Begin(allUpgrades_ ? day + " (every upgrade)" : day);
                  })
            .Then(day + " surveyed", [this] { return survey_.Step(); }, [this] { game_.Key(kEscape); })
            .Then("the pause over " + day, [] { return GameDriver::Shown("pause_dialog"); },
                  [this, last] { EXPECT_TRUE(run_.Click(last ? "pause_menu" : "pause_map")); });
    }

    bool allUpgrades_;
    GameRun run_{kShippedGameAssets};
    GameDriver game_;
    survey::FloorSurvey survey_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TEST(HitTable, EveryDayWithoutUpgrades) { HitTable(false).Run(); }

TEST(HitTable, EveryDayWithEveryUpgrade) { HitTable(true).Run(); }

}  // namespace
