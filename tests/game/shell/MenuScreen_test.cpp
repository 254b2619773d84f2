// The main menu and the help dialog on the game's own scripts: the greeting, the menu music that
// is not started again, the more-games button that needs a cross-sell script, the direct start
// into a day, and the play-metrics timers of both.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "engine/CBaseGame.h"
#include "framework/audio/TSound.h"
#include "framework/audio/TSoundData.h"
#include "framework/audio/TSoundManager.h"
#include "game/shell/CHelpState.h"
#include "game/shell/CMenuState.h"
#include "game/shell/CMetrics.h"
#include "game/shell/FrontScreenTypes.h"

namespace {

class MenuScreenTest : public ShellDialogTest {
protected:
    void SetUp() override {
        ShellDialogTest::SetUp();
        for (const char* name : {"scripts/menustate.lua", "scripts/help.lua", "screens/menu_background.png",
                                 "audio/music/menu.ogg"})
            WriteAsset(name, ReadShippedAsset(name));
        ASSERT_TRUE(RegisterFrontScreenTypes(manager.get()));
        CMetrics::Create([this] { return calendar; });
    }
    void TearDown() override {
        CMetrics::Release();
        ShellDialogTest::TearDown();
    }
    void OpenMenu() {
        Open("menustate.lua");
        menu = CMenuState::Cast(Find("menu"));
        ASSERT_NE(menu, nullptr);
    }
    // Presses and releases the mouse over the middle of the named window of the top modal.
    void ClickOnTop(const char* name) {
        TWindow* top = manager->GetTopModal();
        TWindow* w = top ? top->FindChild(name) : nullptr;
        ASSERT_NE(w, nullptr) << name;
        TRect r;
        w->GetScreenRect(&r);
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Tick();
    }
    std::string TopName() const { return manager->GetTopModal() ? manager->GetTopModal()->GetName().CStr() : ""; }
    std::string Greeting() {
        const TText* welcome = TText::Cast(Find("welcome"));
        return welcome ? welcome->GetText().CStr() : "<none>";
    }

    std::int64_t calendar = 1'000'000;
    CMenuState* menu = nullptr;
};

TEST_F(MenuScreenTest, WithoutPlayersTheGreetingAndChangePlayerAreHidden) {
    OpenMenu();
    EXPECT_FALSE(Shown("welcome"));
    EXPECT_FALSE(Shown("changeplayer"));
    EXPECT_TRUE(Shown("story"));
}

// The name is shown as typed: its "<" and "\" do not become mark-up.
TEST_F(MenuScreenTest, GreetsTheCurrentPlayerByNameAndAgainAfterAChange) {
    settings->CreateNewUser("<b>Al\\");
    OpenMenu();
    EXPECT_TRUE(Shown("welcome"));
    EXPECT_TRUE(Shown("changeplayer"));
    EXPECT_EQ(Greeting(), "Welcome, \\<b>Al\\\\!");
    settings->CreateNewUser("Bea");
    settings->ChangeUsers(1);
    Lua("SetWelcomeName()");
    EXPECT_EQ(Greeting(), "Welcome, Bea!");
}

TEST_F(MenuScreenTest, TheGreetingComesBackOnceThereIsAPlayer) {
    OpenMenu();
    settings->CreateNewUser("Cy");
    Lua("SetWelcomeName()");
    EXPECT_TRUE(Shown("welcome"));
    EXPECT_TRUE(Shown("changeplayer"));
    EXPECT_EQ(Greeting(), "Welcome, Cy!");
}

TEST_F(MenuScreenTest, MoreGamesNeedsTheCrossSellScript) {
    OpenMenu();
    EXPECT_FALSE(Shown("moregames"));
    WriteAsset("xsell/xsell.lua", "-- more games\n");
    OpenMenu();
    EXPECT_TRUE(Shown("moregames"));
}

// Back on the menu while its music plays, the music goes on where it was; over other music it
// starts.
TEST_F(MenuScreenTest, TheMenuMusicIsStartedOnceAndNotAgain) {
    std::unique_ptr<TSoundManager> sound = std::make_unique<TSoundManager>();
    Velox::CBaseGame game;
    Velox::CBaseGame::PlayMusic("audio/sfx/other.ogg");
    OpenMenu();
    EXPECT_EQ(std::string(Velox::CBaseGame::GetMusicName().CStr()), CMenuState::kMusic);
    std::shared_ptr<TSound> music = TSound::Get(CMenuState::kMusic, false, Velox::CBaseGame::kMusicGroup);
    ASSERT_NE(music, nullptr);
    auto& instances = music->GetData()->Instances();
    ASSERT_EQ(instances.size(), 1u);
    // Held here, the first instance cannot be replaced by a new one at the same address.
    const std::shared_ptr<TSoundInstance> first = instances.begin()->second;
    OpenMenu();
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_EQ(instances.begin()->second, first);
    manager->DoPopModal(dialog->GetIdString());
    manager->DoPopModal(manager->GetTopModal()->GetIdString());
    Tick();
}

TEST_F(MenuScreenTest, DirectStartNamesAShopFromOneToFiveAndALevelFromOneToTen) {
    struct Case {
        const char* shop;
        const char* level;
        bool starts;
        int shopIndex, levelIndex;
    };
    const Case cases[] = {
        {"", "3", false, 0, 0},     {"1", "1", true, 0, 0},    {"5", "10", true, 4, 9}, {"2", "7", true, 1, 6},
        {"0", "1", false, 0, 0},    {"6", "1", false, 0, 0},   {"1", "0", false, 0, 0}, {"1", "11", false, 0, 0},
        {"1", "", false, 0, 0},     {"x", "1", false, 0, 0},   {"1", "2b", false, 0, 0}, {"-1", "1", false, 0, 0},
        {"99999999999", "1", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shop) + "/" + c.level);
        const std::optional<PlayStateParams> start = CMenuState::DirectStart(c.shop, c.level);
        ASSERT_EQ(start.has_value(), c.starts);
        if (!start) continue;
        EXPECT_EQ(start->shopIndex, c.shopIndex);
        EXPECT_EQ(start->levelIndex, c.levelIndex);
        EXPECT_EQ(start->difficulty, 0);
        EXPECT_EQ(start->endToComic, 0);
        EXPECT_EQ(start->comicCode, 0);
    }
    EXPECT_NE(files.Log().find("Direct start refused: shop \"6\" (1 to 5) and level \"1\" (1 to 10)"), std::string::npos)
        << files.Log();
}

// The play screen opens over the menu with the day handed over (a stand-in play script takes the
// place of the real screen here); the day is the career's, so its board and its results name it.
TEST_F(MenuScreenTest, ADirectStartOpensThePlayScreenOverTheMenu) {
    Velox::CBaseGame game;
    WriteAsset("scripts/playstate.lua", "MakeDialog{ name = 'standin_play' }");
    TSettingsMap::Set("shop", "3");
    TSettingsMap::Set("level", "4");
    OpenMenu();
    ASSERT_EQ(std::string(manager->GetTopModal()->GetName().CStr()), "standin_play");
    const Velox::CHandOverBlock block = Velox::CBaseGame::TakeInitParameter();
    EXPECT_EQ(block.size, PlayStateParams::kHandOverSize);
    const PlayStateParams* params = block.Get<PlayStateParams>();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->shopIndex, 2);
    EXPECT_EQ(params->levelIndex, 3);
    EXPECT_EQ(settings->GetCareer().currentShop, 2);
    EXPECT_EQ(settings->GetCareer().currentLevel, 3);
}

TEST_F(MenuScreenTest, ARefusedDirectStartStaysOnTheMenu) {
    Velox::CBaseGame game;
    TSettingsMap::Set("shop", "9");
    TSettingsMap::Set("level", "1");
    OpenMenu();
    EXPECT_EQ(manager->GetTopModal(), dialog);
}

// The menu counts its time in timer 5, the help dialog in timer 4, each only while it is open.
TEST_F(MenuScreenTest, MenuAndHelpTimersRunWhileTheyAreOpen) {
    std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance();
    OpenMenu();
    Modal* menuDialog = dialog;
    calendar += 30;
    Open("help.lua");
    ASSERT_NE(CHelpState::Cast(Find("help")), nullptr);
    calendar += 12;
    ClickOn("helpok");
    Tick();
    EXPECT_EQ(manager->GetTopModal(), menuDialog);
    EXPECT_EQ(metrics->GetTimerTotal(4), 12);
    calendar += 8;
    manager->DoPopModal(menuDialog->GetIdString());
    Tick();
    EXPECT_EQ(metrics->GetTimerTotal(5), 50);
    EXPECT_EQ(metrics->GetTimerTotal(4), 12);
}

}  // namespace

namespace {

// A screen whose script is missing is not opened: the menu says so and goes on taking commands.
TEST_F(MenuScreenTest, PlayOpensTheMapInTheChosenModeAndAMissingMapIsLogged) {
    WriteAsset("scripts/endlessmode.lua", ReadShippedAsset("scripts/endlessmode.lua"));
    settings->CreateNewUser("Ann");
    OpenMenu();
    ClickOn("endless");
    ClickOnTop("easy");
    EXPECT_EQ(settings->GetCurrentGameMode(), 1);
    EXPECT_EQ(manager->GetTopModal(), dialog);
    EXPECT_NE(files.Log().find("The menu cannot open scripts/mapstate.lua: it is missing or does not compile"),
              std::string::npos)
        << files.Log();
    WriteAsset("scripts/mapstate.lua", "MakeDialog{ name = 'standin_map' }");
    ClickOn("story");
    EXPECT_EQ(settings->GetCurrentGameMode(), 0);
    EXPECT_EQ(std::string(manager->GetTopModal()->GetName().CStr()), "standin_map");
}

// Endless play asks for its difficulty first: easy, medium and hard are the endless game modes 1 to
// 3; Cancel stays on the menu.
TEST_F(MenuScreenTest, EndlessAsksForTheDifficulty) {
    WriteAsset("scripts/endlessmode.lua", ReadShippedAsset("scripts/endlessmode.lua"));
    WriteAsset("scripts/mapstate.lua", "MakeDialog{ name = 'standin_map' }");
    settings->CreateNewUser("Ann");
    OpenMenu();
    const struct {
        const char* choice;
        int mode;
    } cases[] = {{"cancel", 0}, {"easy", 1}, {"medium", 2}, {"hard", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        settings->SetCurrentGameMode(0);
        ClickOn("endless");
        ASSERT_EQ(TopName(), "endlessmode");
        ClickOnTop(c.choice);
        EXPECT_EQ(settings->GetCurrentGameMode(), c.mode);
        if (c.mode == 0) {
            EXPECT_EQ(manager->GetTopModal(), dialog);
            continue;
        }
        EXPECT_EQ(TopName(), "standin_map");
        manager->DoPopModal(manager->GetTopModal()->GetIdString());
        Tick();
    }
}

}  // namespace
