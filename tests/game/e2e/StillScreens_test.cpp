// The screens a player reads, with every wait of the event pump as long as the pump asks: once one
// has settled, three seconds of game time with nothing moving draw no frame, the last frame drawn
// is still what the screen shows, and a click or key is answered at once. Screens that move (a
// running day, the results counting up and fading their lines in, the credits scrolling) draw
// every change: whenever no frame is pending, the last frame drawn is the screen's picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "StoryRoundSteps.h"
#include "game/app/CGameMain.h"
#include "game/shopfloor/CPlayState.h"

namespace {

using namespace story_round;

constexpr uint32_t kStillStretch = 3000;
// How long a moving screen is watched when nothing else ends the watch.
constexpr uint32_t kMovingStretch = 1500;
constexpr uint32_t kStep = Velox::CStateObject::kStepMs;
constexpr const char* kHiscores = "HiscoreModalWindow";
constexpr const char* kCredits = "credits_dialog";

bool PauseDialogShown() { return Shown("pause_dialog"); }

uint32_t FloorTime() {
    const CPlayState* play = CPlayState::GetInstance();
    return play ? play->GetFloorTime() : 0;
}

// The steps of a run that watch its screens' frames.
class FrameWatch {
public:
    FrameWatch(GameRun& run, GameDriver& game) : run_(run), game_(game) {
        run_.waitAsAsked = true;
        run_.timeLimit = 900'000;
    }

    // The screen reached and settled (no frame for a while); then three seconds of game time in which it draws nothing
    // and its last frame stays its picture (`during` is asked at every wait meanwhile); then
    // `leave`, whose first frame comes at once.
    FrameWatch& Still(
        const std::string& what, std::function<bool()> reached, std::function<void()> leave,
        std::function<void()> during = [] {}) {
        game_.scenario.Then(what, reached, [] {})
            .Then(what + ": settled", game_.NoFrameForAWhile(),
                  [this] {
                      since_ = run_.Now();
                      frames_ = GameDriver::FramesDrawn();
                  })
            .Then(
                what + ": left still",
                [this, during] {
                    during();
                    return run_.Now() - since_ >= kStillStretch;
                },
                [this, what, leave] {
                    EXPECT_EQ(GameDriver::FramesDrawn() - frames_, 0u) << what << " drew frames while nothing moved";
                    EXPECT_FALSE(TWindowManager::GetInstance()->IsRedrawPending()) << what;
                    EXPECT_TRUE(game_.LastFrameIsCurrent()) << what << ": the picture changed and no frame shows it";
                    since_ = run_.Now();
                    frames_ = GameDriver::FramesDrawn();
                    leave();
                })
            .Then(
                what + ": answered", [this] { return GameDriver::FramesDrawn() > frames_; },
                [this, what] {
                    // The frame came before this wait began.
                    const uint32_t drawnAt = run_.Now() - run_.LastWaitAsked();
                    EXPECT_LE(drawnAt - since_, kStep) << what << " answered late";
                });
        return *this;
    }

    // The screen reached; then until `until` holds (at least a few frames), whenever no frame is
    // pending the last frame drawn is the screen's picture; then `then`.
    FrameWatch& Moving(const std::string& what, std::function<bool()> reached, std::function<bool()> until,
                       std::function<void()> then) {
        game_.scenario
            .Then(what, reached,
                  [this] {
                      since_ = run_.Now();
                      frames_ = GameDriver::FramesDrawn();
                      checked_ = frames_;
                      misses_ = 0;
                  })
            .Then(
                what + ": watched",
                [this, until] {
                    const uint64_t drawn = GameDriver::FramesDrawn();
                    if (drawn != checked_ && !TWindowManager::GetInstance()->IsRedrawPending()) {
                        checked_ = drawn;
                        if (!game_.LastFrameIsCurrent()) ++misses_;
                    }
                    return until();
                },
                [this, what, then] {
                    EXPECT_EQ(misses_, 0) << what << ": pictures that no frame showed";
                    EXPECT_GT(GameDriver::FramesDrawn() - frames_, 2u) << what << " drew no frames";
                    then();
                });
        return *this;
    }
    // A moving screen watched for a while.
    std::function<bool()> For(uint32_t ms) {
        return [this, ms] { return run_.Now() - since_ >= ms; };
    }

    void PressKey(uint32_t key) { game_.Key(key); }

private:
    GameRun& run_;
    GameDriver& game_;
    uint32_t since_ = 0;
    uint64_t frames_ = 0;
    uint64_t checked_ = 0;
    int misses_ = 0;
};

// Unserved, the rest of the day runs without drawing until its results open.
void DayLeftToItsEnd(GameDriver& game, const char* step) {
    game.scenario
        .Then(
            step, [] { return true; }, [] { TWindowManager::GetInstance()->SetDrawingSuspended(true); })
        .Then(
            std::string(step) + ": its clock run out", [] { return GameRun::TopName() == kResults; },
            [] { TWindowManager::GetInstance()->SetDrawingSuspended(false); });
}

int RunThenQuit(GameRun& run, GameDriver& game, bool knowsTheShop) {
    game.scenario.Then(
        "the quit question", [&] { return game.Settled(kQuitQuestion); }, [&] { EXPECT_TRUE(run.Click("yes")); });
    return run.Run([knowsTheShop](TPlatform& platform) {
        SeedOnePlayer("Ada");
        if (knowsTheShop) TPrefs(true).SetInt("TUTORIAL_SEEN", 1, 0, true);
        return GameMain(&platform, "");
    });
}

// A day started from the command line: under way, paused, left to its end; its results, the map
// they lead to and the upgrade screen browsed from the map.
TEST(StillScreens, ADayItsPauseAndItsResults) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    FrameWatch watch(run, game);
    run.extraArguments.push_back("options=shop=1&level=2");
    uint32_t pausedFloorTime = 0;
    watch
        .Moving(
            "the day under way", [&] { return game.Settled(kPlay); }, watch.For(kMovingStretch),
            [&] { watch.PressKey(kEscape); })
        .Still(
            "a paused day",
            [&] {
                pausedFloorTime = FloorTime();
                return PauseDialogShown();
            },
            [&] { watch.PressKey(kEscape); },
            [&] {
                EXPECT_EQ(FloorTime(), pausedFloorTime) << "the day's clock moved while paused";
                EXPECT_GT(run.LastWaitAsked(), kStep) << "the paused day's step woke the loop";
            })
        .Moving(
            "the day going on", [&] { return !PauseDialogShown(); }, watch.For(kMovingStretch), [] {});
    DayLeftToItsEnd(game, "the day left to itself");
    watch
        .Moving(
            "the results counting up", [] { return true; }, [] { return Shown("storymodeMapButton"); }, [] {})
        .Still(
            "the story results", [] { return true; }, [&] { EXPECT_TRUE(run.Click("storymodeMapButton")); })
        .Still(
            "the map", [&] { return game.Settled(kMap); }, [&] { EXPECT_TRUE(run.Click("upgrade_button_shop1")); })
        .Still(
            "the upgrade screen", [&] { return game.Settled(kUpgrades); },
            [&] { EXPECT_TRUE(run.Click("doneButton")); });
    game.scenario.Then(
        "the map again", [&] { return game.Settled(kMap); }, [&] { run.RequestClose(); });
    game.ExpectCleanEnd(RunThenQuit(run, game, false));
}

// The menu, and again with a button under the mouse; the hiscores and the credits over it; then a new story:
// the opening comic's pages and the first day's intro card.
TEST(StillScreens, TheMenuItsDialogsTheComicAndTheIntro) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    FrameWatch watch(run, game);
    watch
        .Still(
            "the menu", [&] { return game.Settled(kMenu); },
            [&] {
                TRect rect;
                GameDriver::Find("story")->GetScreenRect(&rect);
                game.Mouse(platform::NativeEventType::MouseMove,
                           TPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
            })
        .Still(
            "the menu with a button under the mouse", [] { return true; }, [&] { EXPECT_TRUE(run.Click("hiscores")); })
        .Still(
            "the hiscores", [&] { return game.Settled(kHiscores); }, [&] { EXPECT_TRUE(run.Click("back")); })
        .Still(
            "the menu again", [&] { return game.Settled(kMenu); }, [&] { EXPECT_TRUE(run.Click("credits")); })
        .Moving(
            "the credits scrolling", [&] { return game.Settled(kCredits); }, watch.For(kMovingStretch),
            [&] { EXPECT_TRUE(run.Click("creditsok")); })
        .Still(
            "the menu once more", [&] { return game.Settled(kMenu); }, [&] { EXPECT_TRUE(run.Click("story")); });
    game.scenario.Then(
        "the map", [&] { return game.Settled(kMap); }, [&] { EXPECT_TRUE(run.Click("play")); });
    watch
        .Still(
            "a comic page", [&] { return game.Settled(kComic); }, [&] { EXPECT_TRUE(run.Click("comic_next")); })
        .Still(
            "the comic's last page", [] { return true; }, [&] { EXPECT_TRUE(run.Click("comic_next")); })
        .Still(
            "the intro card", [&] { return game.Settled(kIntro); }, [&] { run.RequestClose(); });
    game.ExpectCleanEnd(RunThenQuit(run, game, false));
}

// An endless day left to itself up to its results, which fade their lines in as they count up.
TEST(StillScreens, TheEndlessResults) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    FrameWatch watch(run, game);
    game.scenario
        .Then(
            "the menu", [&] { return game.Settled(kMenu); }, [&] { EXPECT_TRUE(run.Click("endless")); })
        .Then(
            "the difficulties", [&] { return game.Settled("endlessmode"); }, [&] { EXPECT_TRUE(run.Click("easy")); })
        .Then(
            "the endless map", [&] { return game.Settled(kMap); }, [&] { EXPECT_TRUE(run.Click("endless_play")); })
        .Then(
            "the endless intro", [&] { return game.Settled(kIntro); }, [&] { EXPECT_TRUE(run.Click("start")); })
        .Then(
            "the endless day", [&] { return game.Settled(kPlay); }, [] {});
    DayLeftToItsEnd(game, "the endless day left to itself");
    watch
        .Moving(
            "the endless results counting up", [] { return true; }, [] { return Shown("endlessmodeOkButton"); }, [] {})
        .Still(
            "the endless results", [] { return true; }, [&] { EXPECT_TRUE(run.Click("endlessmodeOkButton")); });
    game.scenario.Then(
        "the map after the results", [&] { return game.Settled(kMap); }, [&] { run.RequestClose(); });
    game.ExpectCleanEnd(RunThenQuit(run, game, true));
}

// The story's last day, the busiest of the shipped shops, paused and going on, then left to its
// end: its results over the stilled floor, with every station, dock and queue on it, rest as
// those of a quiet day do.
TEST(StillScreens, TheBusiestDaysResults) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    FrameWatch watch(run, game);
    run.extraArguments.push_back("options=shop=5&level=10");
    game.scenario
        .Then(
            "the busiest day", [&] { return game.Settled(kPlay); }, [&] { watch.PressKey(kEscape); })
        .Then(
            "the busiest day paused", [] { return PauseDialogShown(); }, [&] { watch.PressKey(kEscape); })
        .Then(
            "the busiest day going on", [] { return !PauseDialogShown(); }, [] {});
    DayLeftToItsEnd(game, "the busiest day left to itself");
    watch
        .Moving(
            "the results counting up", [] { return true; },
            [] { return Shown("storymodeMapButton") || Shown("successButton"); }, [] {})
        .Still(
            "the busiest day's results", [] { return true; }, [&] { run.RequestClose(); });
    game.ExpectCleanEnd(RunThenQuit(run, game, true));
}

}  // namespace
