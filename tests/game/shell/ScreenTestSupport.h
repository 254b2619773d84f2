// The shell screens' fixture: the dialogs' fixture with the base game, the metrics, the game's own
// screen scripts and flat stand-ins for their pictures, the screen types registered, and stand-in
// screens for the play, intro, upgrade and results scripts that record what was handed to them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "engine/CBaseGame.h"
#include "engine/CBaseState.h"
#include "framework/core/TPlatform.h"
#include "framework/ui/TWindowStyle.h"
#include "game/shell/CMetrics.h"
#include "game/shell/ShellScreenTypes.h"
#include "game/shopfloor/PlayStateParams.h"

// What one stand-in screen was handed when it opened.
struct ScreenOpening {
    std::string script;
    uint32_t size = 0;
    bool hasParams = false;
    PlayStateParams params;
};

// A screen that only notes its hand-over; its window script names it by the "script" key.
class ScreenProbe : public Velox::CBaseState {
public:
    static TWindow* Create() { return new ScreenProbe; }
    static TWindowCreateFunc GetCreateFunction() { return &Create; }
    static std::vector<ScreenOpening>& Openings() {
        static std::vector<ScreenOpening> openings;
        return openings;
    }
    void Init(TWindowStyle& style) override;
    void Update() override { Velox::CBaseState::Update(); }
};

class ShellScreenTest : public ShellDialogTest {
protected:
    void SetUp() override {
        ShellDialogTest::SetUp();
        ScreenProbe::Openings().clear();
        for (const char* name : {"scripts/mapstate.lua", "scripts/hiscores.lua", "scripts/hiscoresubmit.lua",
                                 "scripts/medalsubmit.lua", "scripts/comicstate.lua", "data/comics.xml"})
            WriteAsset(name, ReadShippedAsset(name));
        for (const char* picture : {"map/map", "map/disabled", "map/key_panel", "map/level_incomplete",
                                    "map/level_incomplete_hover", "map/level_complete", "map/level_complete_hover",
                                    "map/level_expert", "map/level_expert_hover", "map/level_selected"})
            WritePicture(picture, 8, 8, {40, 60, 80, 255});
        WriteProbeScript("scripts/playstate.lua", "PlayStateModalWindow");
        WriteProbeScript("scripts/introstate.lua", "IntroModalWindow");
        WriteProbeScript("scripts/upgradestate.lua", "UpgradeStateModalWindow");
        ASSERT_TRUE(manager->RegisterWindowType("ScreenProbe", ScreenProbe::GetCreateFunction()));
        ASSERT_TRUE(RegisterShellScreenTypes(manager.get()));
        game = std::make_unique<Velox::CBaseGame>(script->GetState());
        CMetrics::Create([] { return std::int64_t(0); });
        settings->CreateNewUser("Ann");
    }
    void TearDown() override {
        TPlatform::SetConfig("cheatmode", "0");
        CMetrics::Release();
        manager->DoPopModal(root->GetIdString());
        Tick();
        game.reset();
        ShellDialogTest::TearDown();
    }

    // A stand-in screen script: a modal of that name holding a probe that notes the hand-over.
    void WriteProbeScript(const std::string& path, const std::string& modal) {
        WriteAsset(path, "MakeDialog{ name = '" + modal + "', ScreenProbe{ name = 'probe', script = '" + path +
                             "', x = 0, y = 0, w = 800, h = 600 } }");
    }
    // The names of the modal windows from the top down.
    std::vector<std::string> ModalNames() const {
        std::vector<std::string> names;
        for (const TWindow* modal : manager->GetModals()) names.push_back(modal->GetName().CStr());
        return names;
    }
    bool ShownIn(TWindow* parent, const char* name) {
        const TWindow* w = parent ? parent->FindChild(name) : nullptr;
        return w && (w->GetWindowFlags() & kWindowVisible) != 0;
    }
    std::string TextOf(TWindow* parent, const char* name) {
        const TText* text = parent ? TText::Cast(parent->FindChild(name)) : nullptr;
        return text ? text->GetText().CStr() : "<none>";
    }
    int UserInt(const char* key, int fallback = 0) {
        return settings->GetPrefs()->GetInt(key, fallback, settings->GetCurrentUser());
    }
    void SetUserInt(const std::string& key, int value) {
        settings->GetPrefs()->SetInt(key.c_str(), value, settings->GetCurrentUser(), true);
    }

    std::unique_ptr<Velox::CBaseGame> game;
};

inline void ScreenProbe::Init(TWindowStyle& style) {
    Velox::CBaseState::Init(style);
    ScreenOpening opening;
    opening.script = style.GetString("script", "").CStr();
    opening.size = GetInitParameter().size;
    if (const PlayStateParams* params = GetInitParameter().Get<PlayStateParams>()) {
        opening.hasParams = true;
        opening.params = *params;
    }
    Openings().push_back(opening);
}
