// The play screen on the real window manager and window script, headless: the fixture shops, the
// game's settings with one player, the base game, and the game's own "scripts/playstate.lua".
#pragma once

#include <any>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/CBaseGame.h"
#include "framework/core/TPlatform.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/PlayScreenHooks.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/framework/ui/WindowScriptTestSupport.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

inline std::string ProjectFile(const std::string& name) {
    std::ifstream in(std::string(PROJECT_SOURCE_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PlayScreenTest : public ScriptedWindowTest {
protected:
    void SetUp() override {
        ScriptedWindowTest::SetUp();
        fonts.files["fonts/ui_font.mvec"] = MonospacedFontImage();
        WriteAsset("data/shop_1.xml", FloorFixture("shop_story.xml"));
        WriteAsset("data/shop_1_endless.xml", FloorFixture("shop_endless.xml"));
        WriteAsset("data/scoreboard.xml", ProjectFile("assets/data/scoreboard.xml"));
        WriteAsset("data/clocks.xml", ProjectFile("assets/data/clocks.xml"));
        WriteAsset("scripts/playstate.lua", ProjectFile("assets/scripts/playstate.lua"));
        for (const char* plate : {"ui/button_normal", "ui/button_pressed", "ui/button_hover"}) {
            WritePicture(plate, 8, 8, {200, 200, 200, 255});
        }
        settings = std::make_unique<FloorSettings>();
        game = std::make_unique<Velox::CBaseGame>(script->GetState());
        ASSERT_TRUE(RegisterPlayScreen(*manager));
        // Days are played without the tutorial unless a test asks for it.
        CPlayState::SetTutorialFactory([] { return std::unique_ptr<CDayTutorial>(); });
    }
    void TearDown() override {
        CPlayState::SetTutorialFactory({});
        CPlayState::SetFloorBuilderFactory({});
        CPlayState::SetFloorRandom(nullptr);
        TPlatform::SetConfig("cheatmode", "0");
        ScriptedWindowTest::TearDown();
        game.reset();
        settings.reset();
    }

    // Opens the day as the map opens it, in a game mode; the play screen that was made.
    CPlayState* Open(int shop, int level, int mode = CGameSettings::kStoryMode, int difficulty = 0) {
        FloorSettings::Get().SetCurrentGameMode(mode);
        PlayStateParams params;
        params.shopIndex = shop;
        params.levelIndex = level;
        params.difficulty = difficulty;
        Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, params);
        return CPlayState::GetInstance();
    }
    void Key(uint8_t key) { Send(Event(kEventKeyDown, 0, 0, key)); }
    bool Shown(const char* name) {
        TWindow* window = root->FindChild(name);
        return window != nullptr && (window->GetWindowFlags() & kWindowVisible) != 0;
    }

    FontsInMemory fonts;
    std::unique_ptr<FloorSettings> settings;
    std::unique_ptr<Velox::CBaseGame> game;
};
