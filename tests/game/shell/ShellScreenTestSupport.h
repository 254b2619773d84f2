// The shell's screens on the real window manager and window script, headless: the game's own
// scripts for the results, upgrade and pop-up screens, fixture data, one player, the base game and
// the metrics, with stand-ins for the screens these lead to (comic, map, hiscores) and for the
// play screen under them.
#pragma once

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/CBaseGame.h"
#include "engine/CBaseState.h"
#include "framework/core/TPlatform.h"
#include "framework/ui/TText.h"
#include "game/shell/CMetrics.h"
#include "game/shell/CResultsState.h"
#include "game/shell/CUpgradePopupState.h"
#include "game/shell/CUpgradeState.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/framework/ui/WindowScriptTestSupport.h"

namespace shell_screens {

inline std::string SourceFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline std::string ShippedFile(const std::string& name) { return SourceFile(std::string(PROJECT_SOURCE_DIR) + "/" + name); }
inline std::string ScreenFixture(const std::string& name) {
    return SourceFile(std::string(TEST_SOURCE_DIR) + "/fixture/" + name);
}

// What the stand-in screens were opened with, in order: "comic 1", "map 0", ...
inline std::vector<std::string>& OpenedScreens() {
    static std::vector<std::string> opened;
    return opened;
}

// Stands in for a screen the shell's screens open; notes its hand-over integer.
template <const char* kName>
class StandInScreen : public Velox::CBaseState {
public:
    static TWindow* Create() { return new StandInScreen; }
    StandInScreen() { OpenedScreens().push_back(std::string(kName) + " " + std::to_string(GetInitParameter().size)); }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == &Create || Velox::CBaseState::IsKindOf(key); }
    void Update() override { Velox::CBaseState::Update(); }
};
inline constexpr char kComic[] = "comic";
inline constexpr char kMap[] = "map";
inline constexpr char kHiscores[] = "hiscores";

// Answers to the play screen's class name, as the day's screen under the upgrades does.
class StandInPlayScreen : public Velox::CBaseState {
public:
    static TWindow* Create() { return new StandInPlayScreen; }
    const char* GetClassName() const override { return "CPlayState"; }
    bool IsKindOf(TWindowCreateFunc key) const override { return key == &Create || Velox::CBaseState::IsKindOf(key); }
    void Update() override { Velox::CBaseState::Update(); }
};

}  // namespace shell_screens

class BetweenDaysScreenTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        using namespace shell_screens;
        ScriptedWindowTest::SetUp();
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kTestKeyText);
        fonts.files["fonts/ui_font.mvec"] = MonospacedFontImage();
        for (const char* plate : {"ui/button_normal", "ui/button_pressed", "ui/button_hover", "ui/dialog_frame"})
            WritePicture(plate, 8, 8, {200, 200, 200, 255});
        for (const char* name : {"scripts/resultsstate.lua", "scripts/upgradestate.lua", "scripts/upgradepopupstate.lua"})
            WriteAsset(name, ShippedFile(std::string("assets/") + name));
        WriteAsset("scripts/comicstate.lua", "MakeDialog{ name = 'ComicModalWindow', ComicState{ name = 'comic' } }");
        WriteAsset("scripts/mapstate.lua", "MakeDialog{ name = 'MapModalWindow', MapState{ name = 'map' } }");
        WriteAsset("scripts/hiscores.lua", "MakeDialog{ name = 'hiscores', HiscoreWindow{ name = 'hiscore_list' } }");
        WriteAsset("scripts/playstate.lua", "MakeDialog{ name = 'PlayStateModalWindow', PlayState{ name = 'PlayState' } }");
        WriteAsset("data/upgrades.xml", ScreenFixture("upgrades.xml"));
        WriteAsset("data/shop_1.xml", ScreenFixture("shop_story.xml"));
        WriteAsset("data/shop_1_endless.xml", ScreenFixture("shop_endless.xml"));
        WriteAsset("data/shop_3.xml", ScreenFixture("shop_three.xml"));
        const std::pair<const char*, TWindowCreateFunc> types[] = {
            {"ResultsState", CResultsState::GetCreateFunction()},
            {"UpgradeState", CUpgradeState::GetCreateFunction()},
            {"UpgradePopupState", CUpgradePopupState::GetCreateFunction()},
            {"ComicState", &StandInScreen<kComic>::Create},
            {"MapState", &StandInScreen<kMap>::Create},
            {"HiscoreWindow", &StandInScreen<kHiscores>::Create},
            {"PlayState", &StandInPlayScreen::Create},
        };
        for (const auto& [name, create] : types) ASSERT_TRUE(manager->RegisterWindowType(name, create));
        // As in the game, the main script waits for messages, so button commands run in it.
        Lua("return function() while true do WaitForMessage() end end");
        CGameSettings::Create(script);
        settings = CGameSettings::GetInstance();
        settings->CreateNewUser("Tester");
        game = std::make_unique<Velox::CBaseGame>(script->GetState());
        CMetrics::Create([] { return std::int64_t(1000); });
        OpenedScreens().clear();
    }
    void TearDown() override {
        if (HasFailure()) std::cerr << "log:\n" << files.Log();
        CResultsState::SetHeadlineRandom({});
        TPlatform::SetConfig("cheatmode", "0");
        ScriptedWindowTest::TearDown();
        game.reset();
        CMetrics::Release();
        CGameSettings::Destroy();
        TSettingsMap::Clear();
    }

    int User() const { return settings->GetCurrentUser(); }
    int Pref(const char* key) const { return settings->GetPrefs()->GetInt(key, 0, User()); }
    void SetPref(const char* key, int value) { settings->GetPrefs()->SetInt(key, value, User(), true); }
    // The player owns the upgrade in the current mode and shop.
    void Own(const char* key) { settings->BuyUpgrade(key); }

    TWindow* Find(const char* name) { return root->FindChild(name); }
    bool Shown(const char* name) {
        const TWindow* w = Find(name);
        return w != nullptr && (w->GetWindowFlags() & kWindowVisible) != 0;
    }
    std::string TextOf(const char* name) {
        const TText* text = TText::Cast(Find(name));
        return text ? text->GetText().CStr() : "<no text window>";
    }
    // Presses and releases the mouse over the middle of the named window.
    void ClickOn(const char* name) {
        TWindow* w = Find(name);
        ASSERT_NE(w, nullptr) << name;
        TRect r;
        w->GetScreenRect(&r);
        Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        Tick();
    }

    // Closes every screen down to the root, as going back to the menu does.
    void CloseAll() {
        settings->QuitToMainMenu();
        Tick();
    }
    CUpgradeState* OpenUpgrades(uint32_t handOver = 0) {
        Velox::CBaseGame::OpenModalWindow("scripts/upgradestate.lua", handOver);
        return CUpgradeState::Cast(Find("UpgradeState"));
    }

    FontsInMemory fonts;
    CGameSettings* settings = nullptr;
    std::unique_ptr<Velox::CBaseGame> game;
};
