// The layout walk: the shipped game driven to every screen and dialog around play, each read once
// it has settled and checked against the layout rules (LayoutRules.h). The pictures are kept in
// the build tree for review by eye. The play screen, its pause dialog and the upgrade screens are
// walked too; what they break is listed in kKnownFloorFindings, which their own work empties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "GameDriver.h"
#include "LayoutRules.h"
#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "framework/graphics/TTexture.h"
#include "game/app/CGameMain.h"
#include "game/shell/CCredits.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CHiscore.h"
#include "game/shell/CResultsState.h"

namespace {

// The screens' names and the pause key.
using namespace story_round;

// Long enough for an endless day left to itself to end: its customers leave unserved until the
// stars are gone.
constexpr uint32_t kUnservedDayMs = 600'000;
constexpr uint32_t kStoryDayPlayedAndOneUnservedMs = 1'500'000;
// Each wait of the walk's pump moves the game on a step of the floor.
constexpr uint32_t kMillisecondsPerWait = 16;

// Findings on the screens of the shop floor and its upgrades ("screen | window | rule"): known,
// and left to the work on those screens, which takes each entry off as it mends it.
const std::set<std::string> kKnownFloorFindings = {};

enum class Owner { kThisWalk, kFloor };

class LayoutWalk {
public:
    LayoutWalk() : game_(run_) { KeepPace(); }

    // The run may last as long as a day left to itself.
    void ThroughAnUnservedDay() { run_.timeLimit = kUnservedDayMs; }
    // ... or as a story day played and another left to itself.
    void ThroughAStoryDayPlayedAndOneUnserved() { run_.timeLimit = kStoryDayPlayedAndOneUnservedMs; }
    // The walk's own pace again, after the autopilot set its own.
    void KeepPace() { run_.millisecondsPerWait = kMillisecondsPerWait; }

    LayoutWalk& Then(std::string name, std::function<bool()> when, std::function<void()> act) {
        game_.scenario.Then(std::move(name), std::move(when), [this, act = std::move(act)] {
            lastStep_ = run_.Now();
            act();
        });
        return *this;
    }
    std::function<bool()> Settled(const char* screen) {
        return [this, screen] { return game_.Settled(screen); };
    }
    // The screen stood still this long since the last step.
    std::function<bool()> Waited(uint32_t ms = GameDriver::kSettleTime) {
        return [this, ms] { return run_.Now() - lastStep_ >= ms; };
    }
    std::function<void()> Click(const char* name) {
        return [this, name] { EXPECT_TRUE(run_.Click(name)) << name << " on " << GameRun::TopName(); };
    }

    // Reads the top modal as it is now, keeps its picture under `screen` and what breaks the rules.
    void Look(const std::string& screen, Owner owner = Owner::kThisWalk) {
        game_.TakeShot();
        names_.push_back(screen);
        TWindowManager* windows = TWindowManager::GetInstance();
        TWindow* top = windows ? windows->GetTopModal() : nullptr;
        ASSERT_NE(top, nullptr) << screen;
        layout::Scene scene = layout::ReadTree(screen, top);
        if (CResultsState* results = CResultsState::Cast(top->FindChild("ResultsState"))) AddTally(*results, scene);
        for (layout::Finding& finding : layout::Check(scene))
            (owner == Owner::kThisWalk ? findings_ : floorFindings_).push_back(std::move(finding));
    }
    void LookThen(const std::string& screen, const char* button, Owner owner = Owner::kThisWalk) {
        Look(screen, owner);
        EXPECT_TRUE(run_.Click(button)) << button << " on " << screen;
    }

    // The run's end: the pictures saved, no finding on this walk's screens, the floor's findings
    // as known.
    void Finish(int code, const std::string& folder) {
        game_.ExpectCleanEnd(code);
        const std::filesystem::path pictures = std::filesystem::path(LAYOUT_PICTURE_DIR) / folder;
        std::filesystem::remove_all(pictures);
        std::filesystem::create_directories(pictures);
        for (size_t i = 0; i < game_.shots.size() && i < names_.size(); ++i) {
            char prefix[8];
            std::snprintf(prefix, sizeof prefix, "%02zu_", i + 1);
            EXPECT_TRUE(tour::SavePicture(pictures / (prefix + names_[i] + ".png"), game_.shots[i].pixels))
                << names_[i];
        }
        for (const layout::Finding& finding : findings_) ADD_FAILURE() << finding.Describe();
        std::set<std::string> floorSeen;
        for (const layout::Finding& finding : floorFindings_) {
            floorSeen.insert(finding.Key());
            EXPECT_TRUE(kKnownFloorFindings.count(finding.Key())) << "not on the known list: " << finding.Describe();
        }
        for (const std::string& known : floorWalked_)
            EXPECT_TRUE(floorSeen.count(known)) << "mended: take it off the known list: " << known;
        tour::ExpectNoContentFaults(run_.Log());
    }
    // The known floor findings this run walks past (of the floor screens it looks at).
    void ExpectFloorFindingsOf(const std::vector<std::string>& screens) {
        for (const std::string& known : kKnownFloorFindings)
            for (const std::string& screen : screens)
                if (known.rfind(screen + " | ", 0) == 0) floorWalked_.push_back(known);
    }

    GameRun run_{kShippedGameAssets};
    GameDriver game_;

private:
    // The count of the results, drawn as effects: its texts stay on the card's inner panel and
    // off the heroine beside it; the buttons lie wholly on the card or off it.
    static void AddTally(CResultsState& results, layout::Scene& scene) {
        const std::shared_ptr<TTexture> card = TTexture::Get("backgrounds/tall_dialog", 0);
        const std::shared_ptr<TTexture> heroine = TTexture::Get("intros/marlo_nophone.png", 0);
        std::optional<layout::Frame> panel;
        std::vector<layout::Scene::Text> texts;
        for (const std::unique_ptr<Velox::CEffect>& effect : results.effects->GetEffects()) {
            if (!effect || !effect->drawable || effect->hidden) continue;
            const TRect rect = layout::EffectRect(*effect);
            if (effect->drawable == card) {
                scene.pictures.push_back({"the card", rect, false, false});
                // The inner panel starts 22 px in from the sides and 70 px from the top, and ends
                // 30 px above the bottom.
                const float s = effect->scale;
                const auto in = [&](int pixels) { return int(float(pixels) * s + 0.5f); };
                panel = layout::Frame{
                    "the card's panel",
                    TRect(rect.left + in(22), rect.top + in(70), rect.right - in(22), rect.bottom - in(30)),
                    std::nullopt};
            } else if (effect->drawable == heroine) {
                scene.keepClear.push_back({"the heroine", rect, false, false});
            } else {
                texts.push_back(
                    {"tally text " + std::to_string(texts.size() + 1), rect, rect, std::nullopt, std::nullopt});
            }
        }
        for (layout::Scene::Text& text : texts) {
            text.frame = panel;
            scene.texts.push_back(text);
        }
    }

    std::vector<std::string> names_;
    std::vector<layout::Finding> findings_;
    std::vector<layout::Finding> floorFindings_;
    std::vector<std::string> floorWalked_;
    uint32_t lastStep_ = 0;
};

// A first start: the splash, the name dialog, the menu and every dialog it opens but play.
TEST(LayoutWalk, FirstStartMenuAndItsDialogs) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    GameDriver& game = walk.game_;
    walk.Then("the splash", walk.Settled(CGameMain::kSplashWindowName), [&] { walk.Look("splash"); })
        .Then("the name dialog", walk.Settled("entername_dialog"),
              [&] {
                  walk.Look("name_dialog");
                  EXPECT_EQ(GameDriver::Find("entercancel"), nullptr) << "the first player must be named";
                  EXPECT_TRUE(run.Click("nameedit"));
                  game.Type("Ada");
              })
        .Then(
            "the name typed", [&] { return GameDriver::TextOf("nameedit") == "Ada"; }, walk.Click("enterok"))
        .Then("the menu", walk.Settled(kMenu), [&] { walk.LookThen("menu", "changeplayer"); })
        .Then("the player list", walk.Settled("chooseplayer_dialog"),
              [&] { walk.LookThen("player_list_1", "newplayer"); })
        .Then("a new player's name", walk.Settled("entername_dialog"),
              [&] {
                  walk.Look("new_player");
                  EXPECT_TRUE(run.Click("nameedit"));
                  game.Type("Ada");
              })
        .Then(
            "a name that is taken", [&] { return GameDriver::TextOf("nameedit") == "Ada"; }, walk.Click("enterok"))
        .Then("the name refused", walk.Waited(), [&] { walk.LookThen("name_taken", "entercancel"); })
        .Then("the list again", walk.Settled("chooseplayer_dialog"), walk.Click("choosecancel"))
        .Then("the menu for the options", walk.Settled(kMenu), walk.Click("options"))
        .Then("the options", walk.Settled("options_dialog"), [&] { walk.LookThen("options", "optionsok"); })
        .Then("the menu for help", walk.Settled(kMenu), walk.Click("help"))
        .Then("the help", walk.Settled("help_dialog"), [&] { walk.LookThen("help", "helpok"); })
        .Then("the menu for the credits", walk.Settled(kMenu), walk.Click("credits"))
        .Then("the credits", walk.Settled("credits_dialog"),
              [&] {
                  // The columns and the headings scroll as one: each block keeps a line per line
                  // of the file.
                  const CCredits* credits = CCredits::Cast(GameDriver::Find("credits"));
                  ASSERT_NE(credits, nullptr);
                  EXPECT_EQ(credits->GetLeftColumn()->GetLineCount(), credits->GetFullWidth()->GetLineCount());
                  EXPECT_EQ(credits->GetRightColumn()->GetLineCount(), credits->GetFullWidth()->GetLineCount());
                  walk.LookThen("credits", "creditsok");
              })
        .Then("the menu for more games", walk.Settled(kMenu), walk.Click("moregames"))
        .Then("more games", walk.Settled("xsell/xsell.lua"), [&] { walk.LookThen("more_games", "xsellclose"); })
        .Then("the menu for quitting", walk.Settled(kMenu), walk.Click("quit"))
        .Then("the quit question", walk.Settled(kQuitQuestion), [&] { walk.LookThen("quit_question", "no"); })
        .Then("the menu for the hiscores", walk.Settled(kMenu), walk.Click("hiscores"))
        .Then("the local hiscores", walk.Settled("HiscoreModalWindow"),
              [&] { walk.LookThen("hiscores_local", "view"); })
        .Then(
            "the world's table out of reach",
            [] { return CHiscore::GetLive() && CHiscore::GetLive()->GetState() == CHiscore::kRequestFailed; }, [] {})
        .Then("the failure drawn", walk.Waited(), [&] { walk.LookThen("hiscores_offline", "back"); })
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) { return GameMain(&platform, ""); });
    walk.Finish(code, "first_start");
}

// A story round for a player who played before: the map, the opening comic, the intro, the first
// day (the floor's screens), played by the autopilot with the mouse and won, its results, the
// upgrade screens, the second day left to itself until its clock ends it lost, and its results.
TEST(LayoutWalk, AStoryRound) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    GameDriver& game = walk.game_;
    walk.ThroughAStoryDayPlayedAndOneUnserved();
    autopilot::Autopilot pilot(run, game);
    pilot.PlayFirstDayOnly(autopilot::Autopilot::FirstDay::kServe);
    pilot.StopAt(kResults);
    walk.ExpectFloorFindingsOf({"play", "pause", "upgrades", "upgrade_popup"});
    walk.Then("the menu", walk.Settled(kMenu), walk.Click("story"))
        .Then("the map", walk.Settled(kMap), [&] { walk.LookThen("map_story", "play"); })
        .Then("the opening comic", walk.Settled(kComic), [&] { walk.LookThen("comic", "comic_next"); })
        .Then("its second page", walk.Waited(), walk.Click("comic_next"))
        .Then("the intro", walk.Settled(kIntro), [&] { walk.LookThen("intro", "start"); })
        .Then("the first day", walk.Settled(kPlay),
              [&] {
                  walk.Look("play", Owner::kFloor);
                  game.Key(kEscape);
              })
        .Then(
            "the pause dialog", [] { return story_round::Shown("pause_dialog"); }, [] {})
        .Then("the pause drawn", walk.Waited(),
              [&] {
                  walk.Look("pause", Owner::kFloor);
                  game.Key(kEscape);
              })
        .Then(
            "the day resumed", [] { return !story_round::Shown("pause_dialog"); }, [] {})
        .Then(
            "the day played to its results", [&] { return pilot.Tick(); },
            [&] {
                EXPECT_EQ(pilot.Failure(), "");
                walk.KeepPace();
            })
        .Then(
            "the won day counted", [] { return story_round::Shown("successButton"); }, [] {})
        .Then("the won day's results", walk.Waited(), [&] { walk.LookThen("results_won", "successButton"); })
        .Then("the note over the upgrades", walk.Settled(kNote), [&] { walk.LookThen("upgrades_note", "ok"); })
        .Then("the upgrades", walk.Settled(kUpgrades), [&] { walk.LookThen("upgrades", "1.0", Owner::kFloor); })
        .Then("an upgrade's pop-up", walk.Settled(kUpgradePopup),
              [&] { walk.LookThen("upgrade_popup", "close", Owner::kFloor); })
        .Then("the upgrades again", walk.Settled(kUpgrades), walk.Click("doneButton"))
        .Then("the second intro", walk.Settled(kIntro), walk.Click("start"))
        // Nobody is served: the customers leave, the clock runs out and the goal is missed. The
        // day is not drawn meanwhile, which only saves time.
        .Then("the second day", walk.Settled(kPlay), [] { TWindowManager::GetInstance()->SetDrawingSuspended(true); })
        .Then(
            "the lost day counted", [] { return story_round::Shown("storymodeMapButton"); },
            [] { TWindowManager::GetInstance()->SetDrawingSuspended(false); })
        .Then("the lost day's results", walk.Waited(), [&] { walk.LookThen("results_lost", "storymodeMenuButton"); })
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) {
        story_round::SeedOnePlayer("Ada");
        return GameMain(&platform, "");
    });
    walk.Finish(code, "story_round");
}

// An endless day for a player who knows the shop: the endless map, the day left to itself until
// its stars are gone, the results, the hiscores over them and the score's submit form, which cannot
// reach the server here and says so.
TEST(LayoutWalk, AnEndlessDayAndItsHiscores) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    walk.ThroughAnUnservedDay();
    walk.ExpectFloorFindingsOf({"endless_play"});
    walk.Then("the menu", walk.Settled(kMenu), walk.Click("endless"))
        .Then("the difficulties", walk.Settled("endlessmode"), [&] { walk.LookThen("endless_modes", "easy"); })
        .Then("the endless map", walk.Settled(kMap), [&] { walk.LookThen("map_endless", "shop1Button"); })
        .Then("the first shop chosen", walk.Waited(), walk.Click("endless_play"))
        .Then("the endless intro", walk.Settled(kIntro), walk.Click("start"))
        .Then("the endless day", walk.Settled(kPlay), [&] { walk.Look("endless_play", Owner::kFloor); })
        // Each customer who leaves unserved takes a star; the day ends with the last.
        .Then(
            "the stars gone", [] { return story_round::Shown("endlessmodeHiscoreButton"); }, [] {})
        .Then("the endless results", walk.Waited(),
              [&] { walk.LookThen("results_endless", "endlessmodeHiscoreButton"); })
        .Then("the hiscores over the results", walk.Settled("HiscoreModalWindow"),
              [&] { walk.LookThen("hiscores_over_results", "submit"); })
        .Then("the submit form", walk.Settled("submit_dialog"), [&] { walk.LookThen("submit_form", "submittoserver"); })
        .Then(
            "the server out of reach", [] { return story_round::Shown("submiterror"); }, [] {})
        .Then("the failure drawn", walk.Waited(), [&] { walk.LookThen("submit_error", "submiterrorok"); })
        .Then("the hiscores again", walk.Settled("HiscoreModalWindow"), walk.Click("back"))
        .Then("the results again", walk.Settled(kResults), walk.Click("endlessmodeOkButton"))
        .Then("the map again", walk.Settled(kMap), walk.Click("back"))
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) {
        story_round::SeedOnePlayer("Ada");
        TPrefs(true).SetInt("TUTORIAL_SEEN", 1, 0, true);
        return GameMain(&platform, "");
    });
    walk.Finish(code, "endless_day");
}

// Ten players, as many as the list holds, one with a name as long as the name dialog takes, and
// the question before one is deleted.
TEST(LayoutWalk, TenPlayers) {
    LayoutWalk walk;
    GameRun& run = walk.run_;
    bool asked = false;
    walk.Then("the menu", walk.Settled(kMenu), walk.Click("changeplayer"))
        .Then("the full list", walk.Settled("chooseplayer_dialog"), [&] { walk.LookThen("player_list_10", "button9"); })
        .Then("the last player checked", walk.Waited(), walk.Click("deleteplayer"))
        .Then(
            "the delete question, where there is one",
            [&] {
                asked = walk.Settled(kQuitQuestion)();
                return asked || CGameSettings::GetInstance()->GetUserCount() == 9;
            },
            [&] {
                if (asked) walk.LookThen("delete_question", "no");
            })
        .Then("the list again", walk.Settled("chooseplayer_dialog"), walk.Click("choosecancel"))
        .Then("the menu to leave", walk.Settled(kMenu), [&] { run.RequestClose(); })
        .Then("the last question", walk.Settled(kQuitQuestion), walk.Click("yes"));

    const int code = run.Run([&](TPlatform& platform) {
        GameDriver::SeedPlayers({"Ada", "Bea", "Cleo", "Dora", "Edith", "Frances", "Gwendolyn", "Harriet", "Isadora",
                                 "Maria Antonietta"},
                                0);
        return GameMain(&platform, "");
    });
    walk.Finish(code, "ten_players");
}

}  // namespace
