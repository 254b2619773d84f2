// The game's start-up, event loop and teardown on fixture scripts: a splash of one second, then a
// menu, and a quit question with a "yes" and a "no" button.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "GameRunSupport.h"
#include "engine/CBaseGame.h"
#include "framework/core/TPrefs.h"
#include "framework/script/LuaValues.h"
#include "framework/script/lua/lua.h"
#include "framework/ui/TSlider.h"
#include "framework/ui/TWindowScript.h"
#include "game/app/CGameMain.h"
#include "game/app/GameWindowTypes.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CareerRecord.h"

namespace {

const std::filesystem::path kFixture = TEST_SOURCE_DIR "/fixture/assets";
constexpr const char* kMenu = "scripts/menu.lua";
// The dialog script names its modal window.
constexpr const char* kQuestion = "yesno";

// A window that tells when the window manager deletes it.
class DeletionProbe : public TWindow {
public:
    explicit DeletionProbe(bool* deleted) : deleted_(deleted) {}
    ~DeletionProbe() override { *deleted_ = true; }

private:
    bool* deleted_;
};

TPlatformEvent Event(uint32_t type, uint32_t data = 0) {
    TPlatformEvent event;
    event.type = type;
    event.data = data;
    return event;
}

TString Stored(const char* key, int user) {
    TPrefs prefs(false);
    TString value;
    prefs.GetString(value, key, "<none>", user);
    return value;
}

// Lua text run with the top modal window as the parent of what it makes; while the main script
// waits for a message, the text runs inside it.
void RunLua(const TString& code) {
    TWindowManager* windows = TWindowManager::GetInstance();
    windows->DoLuaString(windows->GetTopModal(), code);
}

// The Lua type of a global of the window script ("nil" for none).
std::string GlobalType(const char* name) {
    lua_State* state = TWindowManager::GetInstance()->GetScript()->GetState();
    PushRawGlobal(state, name);
    const std::string type = lua_typename(state, lua_type(state, -1));
    lua_pop(state, 1);
    return type;
}

class GameLoopTest : public ::testing::Test {
protected:
    GameLoopTest() : run(kFixture) {}

    // A player who played before, in a window, with some play time counted already.
    static void SeedPlayer() {
        TPrefs prefs(true);
        prefs.SetString("name", "Ada", 0, true);
        prefs.SetInt("curuser", 0, -1, true);
        prefs.SetInt("fullscreen", 0, -1, true);
        prefs.SetInt("Metrics_Story_Time", 100, 0, true);
        prefs.SetInt("Metrics_Endless_Time", 5, 0, true);
    }

    // Pumps events through the game until `until` holds; false when the loop ended first.
    static bool PumpUntil(TPlatform& platform, CGameMain& game, const std::function<bool()>& until) {
        TPlatformEvent event;
        while (!until()) {
            platform.PumpEvents(&event);
            if (!game.HandleEvent(event)) return false;
        }
        return true;
    }
    static bool Showing(const char* name) { return GameRun::TopName() == name; }

    // Runs body in a started game on the fixture, with a player, and ends the game after it.
    void RunGame(const std::function<void(TPlatform&, CGameMain&)>& body) {
        const int code = run.Run([&](TPlatform& platform) {
            SeedPlayer();
            CGameMain game(platform, [this] { return calendar; });
            game.Start();
            body(platform, game);
            game.End();
            return 0;
        });
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(run.TimedOut()) << "still running after " << GameRun::kTimeLimit << " ms";
    }

    GameRun run;
    // Calendar seconds of the play metrics: 14.11.2023, 22:13:20 UTC.
    std::int64_t calendar = 1'700'000'000;
};

TEST_F(GameLoopTest, ClosingOnTheMenuAsksAndOnlyYesQuits) {
    RunGame([&](TPlatform& platform, CGameMain& game) {
        ASSERT_TRUE(PumpUntil(platform, game, [] { return Showing(kMenu); }));
        TWindowManager* windows = TWindowManager::GetInstance();
        bool probeDeleted = false;
        auto* probe = new DeletionProbe(&probeDeleted);
        windows->GetTopModal()->AddChild(probe, false);
        windows->CloseWindow(probe);

        EXPECT_TRUE(game.HandleEvent(Event(kEventCloseRequest)));
        EXPECT_EQ(GameRun::TopName(), kQuestion);
        EXPECT_TRUE(probeDeleted) << "the windows had the close request too";

        ASSERT_TRUE(run.Click("no"));
        ASSERT_TRUE(PumpUntil(platform, game, [] { return Showing(kMenu); }));
        const uint32_t later = run.Now() + 500;
        EXPECT_TRUE(PumpUntil(platform, game, [&] { return run.Now() >= later; })) << "the game runs on after no";
        EXPECT_EQ(GameRun::TopName(), kMenu);

        EXPECT_TRUE(game.HandleEvent(Event(kEventCloseRequest)));
        ASSERT_EQ(GameRun::TopName(), kQuestion);
        ASSERT_TRUE(run.Click("yes"));
        EXPECT_FALSE(PumpUntil(platform, game, [] { return false; })) << "yes ends the loop";
    });
}

TEST_F(GameLoopTest, ClosingOverTheSplashEndsTheLoopAtOnce) {
    RunGame([&](TPlatform&, CGameMain& game) {
        ASSERT_EQ(GameRun::TopName(), CGameMain::kSplashWindowName);
        EXPECT_FALSE(game.HandleEvent(Event(kEventCloseRequest)));
        EXPECT_EQ(GameRun::TopName(), CGameMain::kSplashWindowName) << "no question was asked";
        run.RequestClose();
        game.RunEventLoop();
        EXPECT_EQ(GameRun::TopName(), CGameMain::kSplashWindowName);
    });
}

// Without a day being played, a change of activation only reaches the windows; a change of full
// screen is remembered for the next start.
TEST_F(GameLoopTest, ActivationPassesOnAndFullScreenIsRemembered) {
    RunGame([&](TPlatform& platform, CGameMain& game) {
        ASSERT_TRUE(PumpUntil(platform, game, [] { return Showing(kMenu); }));
        for (uint32_t active : {0u, 1u}) {
            EXPECT_TRUE(game.HandleEvent(Event(kEventActivation, active)));
            EXPECT_EQ(GameRun::TopName(), kMenu);
        }
        TPrefs* prefs = CGameSettings::GetInstance()->GetPrefs();
        for (bool fullScreen : {true, false}) {
            platform.SetFullScreen(fullScreen);
            const bool now = platform.IsFullScreen();
            // What was stored before the change, whether or not this display could switch.
            prefs->SetInt("fullscreen", now ? 0 : 1, -1, true);
            EXPECT_TRUE(game.HandleEvent(Event(kEventFullScreenToggled)));
            EXPECT_EQ(Stored("fullscreen", -1), now ? "1" : "0") << fullScreen;
        }
    });
}

TEST_F(GameLoopTest, EveryWindowTypeIsMadeByName) {
    RunGame([&](TPlatform& platform, CGameMain& game) {
        ASSERT_TRUE(PumpUntil(platform, game, [] { return Showing(kMenu); }));
        for (const GameWindowType& type : GameWindowTypes()) {
            const TString name = TString("made_") + type.name;
            RunLua(TString::Format("MakeDialog{ %s{ name = '%s' } }", type.name, name.CStr()));
            TWindow* made = TWindowManager::GetInstance()->GetTopModal()->FindChild(name);
            ASSERT_NE(made, nullptr) << type.name;
            EXPECT_TRUE(made->IsKindOf(type.create)) << type.name;
        }
        TWindow* slider = TWindowManager::GetInstance()->GetTopModal()->FindChild("made_Slider");
        EXPECT_NE(TSlider::Cast(slider), nullptr);
    });
}

// The teardown: play times are added to the player's, the session is written to the log, the
// career is saved, and scripts lose the functions of what is gone.
TEST_F(GameLoopTest, EndingSavesTheSessionAndTheCareer) {
    RunGame([&](TPlatform& platform, CGameMain& game) {
        ASSERT_TRUE(PumpUntil(platform, game, [] { return Showing(kMenu); }));
        EXPECT_EQ(GlobalType("SetInitParameter"), "function");
        EXPECT_EQ(GlobalType("QuitToMainMenu"), "function");
        CGameSettings::GetInstance()->GetCareer().storyScore = 4242;
        std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance();
        metrics->StartTimer(1);
        calendar += 600;
        metrics->StopTimer(1);
        metrics->StartTimer(2);
        calendar += 30;
        metrics->StopTimer(2);
        platform.PostQuit(0);
        game.RunEventLoop();
        game.End();

        EXPECT_EQ(Velox::CBaseGame::GetInstance(), nullptr);
        EXPECT_EQ(CGameSettings::GetInstance(), nullptr);
        EXPECT_EQ(CMetrics::GetInstance(), nullptr);
        EXPECT_EQ(GlobalType("SetInitParameter"), "nil");
        EXPECT_EQ(GlobalType("QuitToMainMenu"), "nil");
        EXPECT_EQ(Stored("Metrics_Story_Time", 0), "700");
        EXPECT_EQ(Stored("Metrics_Endless_Time", 0), "35");
        TPrefs prefs(false);
        std::string bytes(CareerRecord::kStoredSize, '\0');
        ASSERT_EQ(prefs.GetData("CareerData", bytes.data(), int(bytes.size()), 0), 0);
        EXPECT_EQ(CareerRecord::Decode(bytes).value_or(CareerRecord{}).storyScore, 4242);
    });
    EXPECT_NE(run.Log().find("SessionData, 14.11.2023, 22:23:50, \"1.2.3.4\", 630, 600, 30, 0, 0, 0, 0\n"),
              std::string::npos)
        << run.Log();
}

// A quit signal while a screen script runs on and on: the script is stopped at its next check,
// with a log line naming it, and the loop quits without asking, saving the career. Before, the
// signal waited for the script, which never returned.
TEST_F(GameLoopTest, AQuitSignalStopsARunawayScreenScriptAndQuitsSaving) {
    std::atomic<bool> stopped{false};
    std::thread signaller;
    RunGame([&](TPlatform& platform, CGameMain& game) {
        ASSERT_TRUE(PumpUntil(platform, game, [] { return Showing(kMenu); }));
        CGameSettings::GetInstance()->GetCareer().storyScore = 5151;
        signaller = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            kill(getpid(), SIGTERM);
            // A script that is never stopped would hold the test for good: a second signal ends the
            // process, and the test with it. The wait is long, so that a slow but sound stop on a
            // loaded machine is never taken for a script that runs on.
            for (int wait = 0; wait < 1200 && !stopped; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!stopped) kill(getpid(), SIGTERM);
        });
        RunLua("DoMainWindow('scripts/loop.lua')");
        stopped = true;
        game.RunEventLoop();
        game.End();
        TPrefs prefs(false);
        std::string bytes(CareerRecord::kStoredSize, '\0');
        ASSERT_EQ(prefs.GetData("CareerData", bytes.data(), int(bytes.size()), 0), 0);
        EXPECT_EQ(CareerRecord::Decode(bytes).value_or(CareerRecord{}).storyScore, 5151);
    });
    signaller.join();
    const std::string log = run.Log();
    const std::size_t line = log.find("script stopped: the program is quitting");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.rfind("scripts/loop.lua:2: ", line), std::string::npos) << "the first stop names the script: " << log;
}

// A second quit signal does not wait for the game to see the first: the process ends at once.
TEST_F(GameLoopTest, ASecondQuitSignalEndsTheGameAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame([&](TPlatform& platform, CGameMain& game) {
                    if (!PumpUntil(platform, game, [] { return Showing(kMenu); })) std::_Exit(2);
                    kill(getpid(), SIGTERM);
                    usleep(1100 * 1000);
                    kill(getpid(), SIGTERM);
                    std::_Exit(0);
                }),
                ::testing::KilledBySignal(SIGTERM), "");
}

// The program's smoke fixture has no main script: nothing waits to ask whether to quit, so closing
// the window quits at once instead of being ignored.
TEST(GameLoopWithoutAMainScript, ClosingTheWindowQuitsAtOnce) {
    GameRun run(TEST_SOURCE_DIR "/../fixture/assets");
    run.RequestClose();
    std::string top;
    const int code = run.Run([&](TPlatform& platform) {
        CGameMain game(platform);
        game.Start();
        game.RunEventLoop();
        top = GameRun::TopName();
        game.End();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(run.TimedOut());
    EXPECT_EQ(top, "") << "no question was put up";
    EXPECT_NE(run.Log().find("No main script waits to ask whether to quit: quitting\n"), std::string::npos)
        << run.Log();
}

}  // namespace
