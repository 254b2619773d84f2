/*
 * Drives the script functions that CGameSettings binds, through a real TScript. Each case runs a
 * short Lua text and then checks the settings, the stored prefs, the fake display or the window
 * manager. Run reports failure through what the run appended to the log, so a passing case gives
 * an empty string. Restart creates the settings against the script, and Destroy removes the bound
 * names, so a test that calls Destroy must call Restart before it runs a script again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "framework/core/TAssetManager.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/TScript.h"
#include "framework/script/lua/lauxlib.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"
#include "tests/framework/ui/WindowTestSupport.h"

namespace {

class SettingsBindings : public ProfileTest {
protected:
    // Destroy runs here so the next test starts with no settings instance, whatever this one left
    // alive.
    ~SettingsBindings() override { CGameSettings::Destroy(); }

    // Runs a Lua text; "" when it ran, else what it wrote to the log (where script errors go).
    std::string Run(const std::string& code) {
        lua_State* state = script.GetState();
        TLuaStackGuard guard(state);
        if (luaL_loadbuffer(state, code.data(), code.size(), "test") != 0) return "does not compile";
        // The log length is taken before the call, so only lines written by this run count as its
        // error and earlier failures stay out.
        const std::size_t logBefore = Log().size();
        // The chunk loaded above is what runs, with no arguments and no results; zero means it
        // ran.
        if (script.RunFunction(0, 0) == 0) return "";
        const std::string error = Log().substr(logBefore);
        // A failure that wrote nothing still gives a non-empty text, so it can never pass as
        // success.
        return error.empty() ? "failed without a log line" : error;
    }

    // The rig's fake display is what ToggleFullScreen reaches from the script.
    ShellPlatformRig rig{files};
    TScript script;
};

// Each function called from a script, in an order that builds on what came before.
TEST_F(SettingsBindings, EveryFunctionWorksFromAScript) {
    CGameSettings& settings = Restart(&script);
    struct Case {
        const char* lua;
        std::function<void()> check;
    };
    // The cases share one settings instance, so their order matters. ChangeUsers(0.7) lands on Ann
    // only because two players exist, and DeleteUser(1) leaves one. Numbers are truncated (0.7
    // gives 0, 2.9 gives 2), and '4' is out of range, so mode 2 stays. The last case,
    // CreateNewUser with no name, adds nobody.
    const std::vector<Case> cases = {
        {"assert(GetNumUsers() == 0)", [] {}},
        {"assert(IsNameInUse('Ann') == false)", [] {}},
        {"CreateNewUser('Ann')", [&] { EXPECT_EQ(settings.GetCurrentUserName(), "Ann"); }},
        {"CreateNewUser('Bob \"B\"')", [&] { EXPECT_EQ(settings.GetCurrentUserName(), "Bob \"B\""); }},
        {"assert(GetNumUsers() == 2)", [] {}},
        {"assert(IsNameInUse('Ann') == true and IsNameInUse('ann') == false)", [] {}},
        {"ChangeUsers(0.7)", [&] { EXPECT_EQ(settings.GetCurrentUser(), 0); }},
        {"ChangeCurrentUserName('Anna')", [&] { EXPECT_EQ(settings.GetUserName(0), "Anna"); }},
        {"DeleteUser(1)", [&] { EXPECT_EQ(settings.GetUserCount(), 1); }},
        {"SetCurrentGameMode(2.9)", [&] { EXPECT_EQ(settings.GetCurrentGameMode(), 2); }},
        {"SetCurrentGameMode('4')", [&] { EXPECT_EQ(settings.GetCurrentGameMode(), 2); }},
        {"assert(GetCurrentGameMode() == 2)", [] {}},
        {"ToggleSoundMute()", [&] { EXPECT_EQ(Stored("soundoff", 0), "1"); }},
        {"assert(ToggleFullScreen() == true)", [&] { EXPECT_TRUE(rig.display.fullScreen); }},
        {"assert(SkipSplashScreens() == false)", [] {}},
        {"QuitToMainMenu()", [] {}},
        {"LaunchPrivacyPolicy()", [&] { EXPECT_NE(Log().find("No privacy policy address"), std::string::npos); }},
        {"assert(AreMedalsAvailForSubmit() == false)", [] {}},
        {"CreateNewUser()", [&] { EXPECT_EQ(settings.GetUserCount(), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lua);
        EXPECT_EQ(Run(c.lua), "");
        c.check();
    }
    // A medal awarded from C++ changes what the script reads: the same query read false in the
    // cases above.
    settings.AwardMedal("ribbonrush_completed");
    EXPECT_EQ(Run("assert(AreMedalsAvailForSubmit() == true)"), "");
}

// The menu lies at the bottom of the modal stack; every screen and dialog above it is closed.
TEST_F(SettingsBindings, QuitToMainMenuClosesEveryModalAboveTheBottomOne) {
    TWindowManager manager(std::make_unique<FakeWindowHost>());
    Restart(&script);
    std::vector<TModalWindow*> modals;
    // Pushed bottom first, so MenuState is the bottom modal and UpgradePopupState the top.
    for (const char* name : {"MenuState", "MapState", "UpgradeState", "UpgradePopupState"}) {
        modals.push_back(new TModalWindow);
        modals.back()->SetWindowName(name);
        manager.PushModal(modals.back());
    }
    ASSERT_EQ(manager.GetModals().size(), 4u);
    EXPECT_EQ(Run("QuitToMainMenu()"), "");
    ASSERT_EQ(manager.GetModals().size(), 1u);
    EXPECT_EQ(manager.GetTopModal(), modals.front());
    // Indexes 1 to 3 are the three modals above the menu, and each must be closed.
    for (std::size_t i = 1; i < modals.size(); ++i) EXPECT_TRUE(manager.IsClosed(modals[i]));
    // On the bottom one already: nothing more to close.
    EXPECT_EQ(Run("QuitToMainMenu()"), "");
    EXPECT_EQ(manager.GetTopModal(), modals.front());
}

TEST_F(SettingsBindings, AfterTheSettingsAreGoneACallIsAScriptError) {
    Restart(&script);
    ASSERT_EQ(Run("CreateNewUser('Ann')"), "");
    CGameSettings::Destroy();
    // Each name is called with one argument, whatever its own parameters, and must fail as an
    // unbound global, using Lua's own message for a nil call.
    for (const char* name : {"GetNumUsers", "CreateNewUser", "ToggleFullScreen", "QuitToMainMenu", "AreMedalsAvailForSubmit"}) {
        const std::string error = Run(std::string(name) + "('x')");
        EXPECT_NE(error.find("attempt to call global `" + std::string(name) + "' (a nil value)"), std::string::npos)
            << error;
    }
    // A new instance binds the names again.
    Restart(&script);
    // Ann was created before Destroy, so the new instance reads one player back.
    EXPECT_EQ(Run("assert(GetNumUsers() == 1)"), "");
}

}  // namespace
