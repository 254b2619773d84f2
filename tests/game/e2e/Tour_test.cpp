// The tour of the shipped game, as a new player takes it: her name typed, the map, the opening
// comic, the first day with its tutorial walked lesson by lesson, the results, the upgrade screen
// with an upgrade bought, the second day's briefing and the day won, the rest of each day played
// by the autopilot with the mouse, then the menu's options, credits, help and hiscores (whose online table cannot be reached
// here and must say so), and the quit question answered yes. Every screen's picture is saved in
// the build tree for review by eye; the log must tell of no missing content.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Autopilot.h"
#include "GameDriver.h"
#include "TourSteps.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CHiscore.h"
#include "game/shopfloor/CLevel.h"

namespace {

constexpr const char* kMenu = "scripts/menustate.lua";
// Floor steps are 16 ms: one wait per step wastes no pass of the loop.
constexpr uint32_t kTourStride = 16;
// Two whole days are played: the run may last that long.
constexpr uint32_t kTwoDaysPlayedMs = 900'000;

class Tour {
public:
    Tour() : game_(run_) {
        run_.timeLimit = kTwoDaysPlayedMs;
        KeepStride();
    }
    // The tour's own stride again, after the autopilot set its own.
    void KeepStride() { run_.millisecondsPerWait = kTourStride; }

    // The picture on the screen now, kept under a name for the folder of pictures.
    void Shoot(const std::string& name) {
        game_.TakeShot();
        names_.push_back(name);
    }
    // Waited this long since the step before was taken.
    std::function<bool()> Waited(uint32_t ms) {
        return [this, ms] { return run_.Now() - lastStep_ >= ms; };
    }
    Tour& Then(std::string name, std::function<bool()> when, std::function<void()> act) {
        game_.scenario.Then(name, std::move(when), [this, name, act = std::move(act)] {
            lastStep_ = run_.Now();
            // TOUR_TRACE=1 tells when each step is taken, in game time and in real time.
            if (std::getenv("TOUR_TRACE")) {
                const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_);
                std::fprintf(stderr, "tour: %7u ms game, %7lld ms real: %s\n", run_.Now(), static_cast<long long>(real.count()),
                             name.c_str());
            }
            act();
        });
        return *this;
    }
    // Clicks the named window of the top modal, which must be there.
    std::function<void()> Click(const char* name) {
        return [this, name] { EXPECT_TRUE(run_.Click(name)) << name << " on " << GameRun::TopName(); };
    }
    // Clicks the floor object where a click reaches it.
    void ClickOnFloor(Velox::CObject* object, const char* what) {
        const std::optional<TPoint> at = tour::ClickPointOf(object);
        ASSERT_TRUE(at.has_value()) << "no point of " << what << " takes a click";
        game_.ClickAt(*at);
    }
    bool Settled(const char* screen) const { return game_.Settled(screen); }

    // The floor's steps: the first day's tutorial, lesson by lesson, as a player takes them.
    void WalkTheTutorial();

    // Saves the pictures, checks them and the log. The tour's pictures have a folder of their own:
    // other tests save theirs beside it at the same time, so emptying the whole picture folder
    // would pull theirs away from under them.
    void Finish(int code) {
        game_.ExpectCleanEnd(code);
        const std::filesystem::path folder = std::filesystem::path(TOUR_PICTURE_DIR) / "whole_game";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (size_t i = 0; i < game_.shots.size() && i < names_.size(); ++i) {
            char prefix[8];
            std::snprintf(prefix, sizeof prefix, "%02zu_", i + 1);
            EXPECT_TRUE(tour::SavePicture(folder / (prefix + names_[i] + ".png"), game_.shots[i].pixels)) << names_[i];
        }
        game_.ExpectShotsDistinct();
        tour::ExpectNoContentFaults(run_.Log());
    }

    GameRun run_{kShippedGameAssets};
    GameDriver game_;

private:
    std::vector<std::string> names_;
    uint32_t lastStep_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    CCustomer* customer_ = nullptr;
    std::optional<TPoint> dock_;
};

void Tour::WalkTheTutorial() {
    using platform::NativeEventType;
    Then(
        "the first lesson: a customer waits in the queue",
        [this] { return tour::LessonEnd() == CCustomerQueue::kCustomerSeated && tour::CustomerIn(CCustomer::kQueued); },
        [] {})
        .Then("the first lesson drawn", Waited(GameDriver::kSettleTime),
              [this] {
                  Shoot("tutorial_first_lesson");
                  customer_ = tour::CustomerIn(CCustomer::kQueued);
                  const std::optional<TPoint> at = tour::ClickPointOf(customer_);
                  ASSERT_TRUE(at.has_value()) << "the queued customer takes no click";
                  game_.Mouse(NativeEventType::MouseMove, *at);
                  game_.Mouse(NativeEventType::MouseDown, *at);
              })
        .Then("the customer held", [this] { return customer_->currentState == CCustomer::kDragged; },
              [this] {
                  const std::vector<CClientDock*> docks = tour::Play()->GetClientDocks();
                  ASSERT_FALSE(docks.empty());
                  dock_ = tour::DropPointOf(docks.front());
                  ASSERT_TRUE(dock_.has_value()) << "the first dock takes no drop";
                  game_.Mouse(NativeEventType::MouseMove, *dock_);
              })
        .Then("the customer over the dock",
              // The window's pixels map back onto the picture's within a pixel.
              [this] {
                  return std::abs(customer_->position.x - float(dock_->x)) <= 1.0f &&
                         std::abs(customer_->position.y - float(dock_->y)) <= 1.0f;
              },
              [this] { game_.Mouse(NativeEventType::MouseUp, *dock_); })
        // She browses the catalogue by herself, then asks for a garment.
        .Then("the lesson of the machine buttons", [this] { return tour::LessonEnd() == CButtonObject::kClickedMessage; },
              [] {})
        .Then("the wish drawn", Waited(GameDriver::kSettleTime),
              [this] {
                  Shoot("tutorial_wish");
                  CButtonObject* button = tour::ButtonFor(*customer_);
                  ASSERT_NE(button, nullptr) << "no button makes the wish";
                  ClickOnFloor(button, "the wished garment's button");
              })
        // The player walks to the fabricator, which starts by itself.
        .Then("the fabricator working", [] { return tour::LessonEnd() == CMachineObject::kFabricatorFinished; }, [] {})
        .Then("the work drawn", Waited(GameDriver::kSettleTime), [this] { Shoot("tutorial_fabricator_working"); })
        // The lesson comes as the work ends; the garment on the step after.
        .Then("the lesson of picking up",
              [] {
                  const CMachineObject* fabricator = tour::Machine("Fabricator");
                  return tour::LessonEnd() == CItemObject::kClickedMessage && fabricator && fabricator->GetProduct();
              },
              [this] { ClickOnFloor(tour::Machine("Fabricator")->GetProduct(), "the garment made"); })
        // A player waits to see the garment in the assistant's hands before sending her on.
        .Then("the lesson of delivering",
              [] { return tour::LessonEnd() == CCustomer::kAllDelivered && tour::AssistantFreeWithItems(1); },
              [this] { ClickOnFloor(customer_, "the seated customer"); })
        .Then("the lesson of paying",
              [this] {
                  return tour::LessonEnd() == CCustomer::kCheckingOutMessage &&
                         customer_->currentState == CCustomer::kReadyToPay && tour::AssistantFreeWithItems(0);
              },
              [this] { ClickOnFloor(customer_, "the customer ready to pay"); })
        .Then("the last lesson", [] { return tour::LessonEnd() == CCustomerQueue::kCustomerGone; },
              [this] { customer_ = nullptr; })
        .Then("the last lesson drawn", Waited(GameDriver::kSettleTime), [this] { Shoot("tutorial_last_lesson"); })
        .Then("the tutorial over",
              [] { return tour::Tutorial() && tour::Tutorial()->GetStepsLeft() == 0 && !GameDriver::Shown("tutorial_dialog"); },
              [] {});
}

TEST(Tour, ANewPlayerPlaysTwoDaysAndVisitsEveryScreen) {
    Tour tour;
    GameRun& run = tour.run_;
    GameDriver& game = tour.game_;
    int levelsOpenAfterTheFirstDay = 0;
    tour.Then(
            "the name dialog", [&] { return tour.Settled("entername_dialog"); },
            [&] {
                EXPECT_TRUE(run.Click("nameedit"));
                game.Type("Tess");
            })
        .Then("the name typed", [&] { return GameDriver::TextOf("nameedit") == "Tess"; }, [] {})
        .Then("the name drawn", tour.Waited(GameDriver::kSettleTime),
              [&] {
                  tour.Shoot("new_player");
                  EXPECT_TRUE(run.Click("enterok"));
              })
        .Then("the menu", [&] { return tour.Settled(kMenu); },
              [&] {
                  tour.Shoot("menu");
                  EXPECT_EQ(GameDriver::TextOf("welcome"), "Welcome, Tess!");
                  EXPECT_TRUE(run.Click("options"));
              })
        .Then("the options", [&] { return tour.Settled("options_dialog"); },
              [&] {
                  tour.Shoot("options");
                  EXPECT_TRUE(run.Click("optionsok"));
              })
        .Then("the menu for the credits", [&] { return tour.Settled(kMenu); }, tour.Click("credits"))
        .Then("the credits", [&] { return tour.Settled("credits_dialog"); },
              [&] {
                  tour.Shoot("credits");
                  EXPECT_TRUE(run.Click("creditsok"));
              })
        .Then("the menu for help", [&] { return tour.Settled(kMenu); }, tour.Click("help"))
        .Then("the help", [&] { return tour.Settled("help_dialog"); },
              [&] {
                  tour.Shoot("help");
                  EXPECT_TRUE(run.Click("helpok"));
              })
        .Then("the menu for the hiscores", [&] { return tour.Settled(kMenu); }, tour.Click("hiscores"))
        .Then("the local hiscores", [&] { return tour.Settled("HiscoreModalWindow"); },
              [&] {
                  tour.Shoot("hiscores_local");
                  EXPECT_TRUE(run.Click("view"));
              })
        .Then("the online table out of reach",
              [&] { return CHiscore::GetLive() && CHiscore::GetLive()->GetState() == CHiscore::kRequestFailed; },
              [] {})
        .Then("the failure drawn", tour.Waited(GameDriver::kSettleTime),
              [&] {
                  tour.Shoot("hiscores_online_failed");
                  EXPECT_TRUE(GameDriver::Shown("error"));
                  EXPECT_NE(GameDriver::TextOf("error"), "");
                  EXPECT_TRUE(run.Click("back"));
              })
        .Then("the menu for the story", [&] { return tour.Settled(kMenu); }, tour.Click("story"))
        .Then("the map", [&] { return tour.Settled("MapModalWindow"); },
              [&] {
                  tour.Shoot("map");
                  EXPECT_NE(GameDriver::Find("store1level1Button"), nullptr);
                  EXPECT_EQ(GameDriver::Find("store1level2Button"), nullptr) << "the second day is open before the first";
                  EXPECT_FALSE(GameDriver::Shown("endless_play")) << "a story map offers levels only";
                  EXPECT_TRUE(run.Click("play"));
              })
        .Then("the opening comic", [&] { return tour.Settled("ComicModalWindow"); },
              [&] {
                  tour.Shoot("comic_opening_page_1");
                  EXPECT_TRUE(run.Click("comic_next"));
              })
        .Then("its second page", tour.Waited(GameDriver::kSettleTime),
              [&] {
                  tour.Shoot("comic_opening_page_2");
                  EXPECT_TRUE(run.Click("comic_next"));
              })
        .Then("the first day's briefing", [&] { return tour.Settled("introstate"); },
              [&] {
                  tour.Shoot("intro_day_1");
                  EXPECT_TRUE(run.Click("start"));
              })
        .Then("the first day", [&] { return tour.Settled("PlayStateModalWindow"); },
              [&] { ASSERT_NE(tour::Tutorial(), nullptr) << "the first day has no tutorial"; });
    tour.WalkTheTutorial();
    // The rest of each day is served by the autopilot until the day's results; its tips buy the
    // upgrade after the first.
    autopilot::Autopilot firstDay(run, game), secondDay(run, game);
    for (autopilot::Autopilot* pilot : {&firstDay, &secondDay}) {
        pilot->PlayFirstDayOnly(autopilot::Autopilot::FirstDay::kServe);
        pilot->StopAt(autopilot::kResults);
    }
    const auto served = [&](autopilot::Autopilot& pilot) {
        return [&] {
            EXPECT_EQ(pilot.Failure(), "");
            tour.KeepStride();
        };
    };
    tour.Then("the day after the tutorial", tour.Waited(GameDriver::kSettleTime),
              [&] { tour.Shoot("day_1_after_tutorial"); })
        .Then("the rest of the first day served", [&] { return firstDay.Tick(); }, served(firstDay))
        .Then("the first day counted", [&] { return tour.Settled("ResultsStateModalWindow") && GameDriver::Shown("successButton"); },
              [] {})
        .Then("the first day's results", tour.Waited(GameDriver::kSettleTime),
              [&] {
                  tour.Shoot("results_day_1");
                  CGameSettings* settings = CGameSettings::GetInstance();
                  levelsOpenAfterTheFirstDay = settings && settings->GetCareer().IsLevelUnlocked(0, 1) ? 2 : 1;
                  EXPECT_TRUE(run.Click("successButton"));
              })
        // The first day has no closing comic: the comic screen leads straight on to the upgrades,
        // where a note about them comes first.
        .Then("the note over the upgrades", [&] { return tour.Settled("ok_dialog"); },
              [&] {
                  tour.Shoot("upgrades_note");
                  EXPECT_TRUE(run.Click("ok"));
              })
        .Then("the upgrades", [&] { return tour.Settled("UpgradeStateModalWindow"); },
              [&] {
                  tour.Shoot("upgrades");
                  EXPECT_TRUE(GameDriver::Shown("1.0"));
                  EXPECT_TRUE(run.Click("1.0"));
              })
        .Then("the upgrade's pop-up", [&] { return tour.Settled("UpgradePopupModalWindow"); },
              [&] {
                  tour.Shoot("upgrade_popup");
                  EXPECT_TRUE(run.Click("buy"));
              })
        .Then("the upgrade bought", [&] { return tour.Settled("UpgradeStateModalWindow") && !GameDriver::Shown("1.0"); },
              [&] {
                  tour.Shoot("upgrade_bought");
                  EXPECT_TRUE(CGameSettings::GetInstance()->HasUpgrade("1.0"));
                  EXPECT_TRUE(run.Click("doneButton"));
              })
        .Then("the second day's briefing", [&] { return tour.Settled("introstate"); },
              [&] {
                  tour.Shoot("intro_day_2");
                  EXPECT_TRUE(run.Click("start"));
              })
        .Then("the second day", [&] { return tour.Settled("PlayStateModalWindow"); },
              [&] {
                  EXPECT_EQ(tour::Tutorial(), nullptr);
                  EXPECT_EQ(tour::Play()->GetLevel()->GetLevelIndex(), 1);
              })
        .Then("the second day drawn", tour.Waited(GameDriver::kSettleTime), [&] { tour.Shoot("day_2"); })
        .Then("the second day served", [&] { return secondDay.Tick(); }, served(secondDay))
        .Then("the second day counted",
              [&] { return tour.Settled("ResultsStateModalWindow") && GameDriver::Shown("successButton"); }, [] {})
        .Then("the second day's results", tour.Waited(GameDriver::kSettleTime),
              [&] {
                  tour.Shoot("results_day_2");
                  CGameSettings* settings = CGameSettings::GetInstance();
                  EXPECT_TRUE(settings && settings->GetCareer().IsLevelUnlocked(0, 2)) << "the second day won opens the third";
                  run.RequestClose();
              })
        // A won story day leads only on to the next; the window's close asks whether to quit.
        .Then("the quit question over the results", [&] { return tour.Settled("yesno"); },
              [&] {
                  tour.Shoot("quit_question");
                  EXPECT_EQ(GameDriver::TextOf("yesno_title"), "Close the shop?");
                  // An escaped blank keeps the game's name on one line.
                  EXPECT_EQ(GameDriver::TextOf("yesno_body"), "Do you really want to quit Boutique\\ Rush?");
                  EXPECT_TRUE(run.Click("yes"));
              });

    const int code = run.Run([&](TPlatform& platform) { return GameMain(&platform, ""); });
    tour.Finish(code);
    EXPECT_EQ(levelsOpenAfterTheFirstDay, 2) << "the first day won opens the second";
    const std::vector<std::string> expected = {"entername_dialog", kMenu, "options_dialog", "credits_dialog", "help_dialog",
                                               "HiscoreModalWindow", "MapModalWindow", "ComicModalWindow", "introstate",
                                               "PlayStateModalWindow", "ResultsStateModalWindow", "ok_dialog",
                                               "UpgradeStateModalWindow", "UpgradePopupModalWindow", "introstate",
                                               "PlayStateModalWindow", "ResultsStateModalWindow", "yesno"};
    auto next = game.screens.begin();
    for (const std::string& screen : expected) {
        next = std::find(next, game.screens.end(), screen);
        ASSERT_NE(next, game.screens.end()) << screen << " never came, in order, among the screens seen";
        ++next;
    }
}

}  // namespace
