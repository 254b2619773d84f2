/*
 * Builds and drives the level map. PostCreate hides every shop and upgrade button first. In story
 * mode it places a radio button at the fixed position of each unlocked level and a disabled marker
 * at each locked one; in other modes it shows the buttons of the unlocked shops. Level buttons
 * reach SelectLevel through currentMap, which writes the choice into the career and fills the key
 * panel. The script then calls LaunchLevel, SetEndlessLevel or StartEndlessLevel, which close the
 * map's modal window and open the next screens. Shops and levels are 1-based at the buttons and in
 * the script, and 0-based in the career.
 */
#include "game/shell/CMapState.h"

#include <memory>

#include "engine/CBaseGame.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/script/TLuaTable.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowScript.h"
#include "framework/ui/TWindowStyle.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shell/ShellScreenSupport.h"
#include "game/shopfloor/PlayStateParams.h"

namespace {

// The map most recently constructed; level button actions reach the map through this pointer.
CMapState* currentMap = nullptr;

constexpr const char* kModalName = "MapModalWindow";
constexpr const char* kMenuMusic = "audio/music/menu.ogg";
// The level number counter, and the two stored level states: 2 means expert, 1 means complete, and
// any other value means incomplete.
constexpr int kLevelNumberCounter = 0;
constexpr int kExpertState = 2;
constexpr int kCompleteState = 1;

// Top-left corners of the level buttons along the path, per shop and level.
constexpr TPoint kLevelPositions[CMapState::kShops][CMapState::kLevels] = {
    {{227, 114}, {265, 136}, {299, 151}, {334, 142}, {365, 126}, {397, 114}, {432, 114}, {463, 127}, {490, 146}, {511, 171}},
    {{539, 250}, {567, 269}, {600, 280}, {636, 272}, {663, 297}, {644, 325}, {608, 324}, {573, 335}, {538, 321}, {501, 326}},
    {{350, 253}, {318, 253}, {283, 247}, {254, 261}, {232, 297}, {210, 325}, {191, 297}, {157, 291}, {130, 314}, {117, 353}},
    {{236, 453}, {268, 435}, {299, 417}, {333, 409}, {368, 418}, {404, 416}, {438, 420}, {464, 401}, {498, 393}, {532, 409}},
    {{686, 509}, {688, 541}, {657, 556}, {620, 540}, {586, 531}, {538, 546}, {519, 524}, {533, 490}, {564, 473}, {598, 473}},
};

// A level button that can open the radio group the level buttons form.
class MapLevelButton final : public TButton {
public:
    void BeginGroup() { AddFlags(kWindowRadioFirst); }
};

void SetText(TWindow* map, const char* name, const TString& text) {
    if (TText* window = FindText(map, name)) window->SetText(text);
}

}  // namespace

void CMapState::MapAction::Perform(TButton*) {
    // shop_ and level_ are 1-based; nothing happens once no map is live.
    if (currentMap) currentMap->SelectLevel(shop_, level_);
}

CMapState* CMapState::GetInstance() { return currentMap; }

TPoint CMapState::LevelPosition(int shop, int level) { return kLevelPositions[shop][level]; }

CMapState::CMapState() {
    currentMap = this;
    if (TWindowScript* script = ShellUiScript()) {
        lua_State* state = script->GetState();
        bindings_.Bind(state, "StartEndlessLevel", this, &CMapState::StartEndlessLevel);
        bindings_.Bind(state, "SetEndlessLevel", this, &CMapState::SetEndlessLevel);
        bindings_.Bind(state, "LaunchLevel", this, &CMapState::LaunchLevel);
    }
    AddFlags(kWindowTakesFocus);
    if (CGameSettings* settings = CGameSettings::GetInstance()) career_ = &settings->GetCareer();
    // Hi_Store and Hi_Level are 0-based and pick the button that starts toggled and selected.
    hiStore_ = CurrentUserInt("Hi_Store", 0);
    hiLevel_ = CurrentUserInt("Hi_Level", 0);
    PlayMenuMusic();
}

void CMapState::OnSetFocus(TWindow* previous) {
    Velox::CBaseState::OnSetFocus(previous);
    PlayMenuMusic();
}

void CMapState::PlayMenuMusic() {
    // Starts the menu track only when another track is playing, so refocusing does not restart it.
    if (Velox::CBaseGame::GetMusicName() != TString(kMenuMusic)) Velox::CBaseGame::PlayMusic(kMenuMusic);
}

CMapState::~CMapState() {
    if (currentMap == this) currentMap = nullptr;
}

int CMapState::LevelState(int shop, int level) const {
    // Keys are 0-based: shop 1, level 4 reads Level_Score_1_4_state.
    return CurrentUserInt(TString::Format("%s_%d_%d_state", "Level_Score", shop, level), 0);
}

void CMapState::PostCreate(TWindowStyle& style) {
    Velox::CBaseState::PostCreate(style);
    for (int shop = 1; shop <= kShops; ++shop) {
        // Names are 1-based: shop index 0 uses shop1Button and upgrade_button_shop1.
        ShowChild(this, TString::Format("shop%dButton", shop), false);
        ShowChild(this, TString::Format("upgrade_button_shop%d", shop), false);
    }
    ShowChild(this, "story_mode_dialog", false);
    const CGameSettings* settings = CGameSettings::GetInstance();
    if (!career_ || !settings) {
        DebugLog("CMapState: no player settings; the map stays empty");
        return;
    }
    // Shown while the map is shown.
    const uint32_t shownWithMap = GetWindowFlags() & kWindowVisible;
    if (settings->GetCurrentGameMode() == CGameSettings::kStoryMode) {
        if (TWindow* dialog = FindChild("story_mode_dialog")) dialog->SetWindowFlags(shownWithMap);
        for (int shop = 0; shop < kShops; ++shop) {
            for (int level = 0; level < kLevels; ++level) {
                if (career_->IsLevelUnlocked(shop, level)) {
                    AddLevelButton(shop, level);
                    continue;
                }
                // A locked level gets a disabled picture at the button's position instead of a
                // button.
                TImage* marker = new TImage;
                marker->SetImage("map/disabled", 1.0f);
                AddChild(marker, false);
                marker->SetPosition(kLevelPositions[shop][level].x, kLevelPositions[shop][level].y);
            }
            // Upgrade buttons show only for unlocked shops, named with the 1-based shop number.
            if (career_->IsShopUnlocked(shop)) ShowChild(this, TString::Format("upgrade_button_shop%d", shop + 1), true);
        }
        return;
    }
    for (int shop = 0; shop < kShops; ++shop) {
        if (!career_->IsShopUnlocked(shop)) continue;
        if (TWindow* button = FindChild(TString::Format("shop%dButton", shop + 1))) button->SetWindowFlags(shownWithMap);
    }
}

void CMapState::AddLevelButton(int shop, int level) {
    auto* button = new MapLevelButton;
    // The first level's button opens the radio group.
    if (shop == 0 && level == 0) button->BeginGroup();
    const int state = LevelState(shop, level);
    const char* styleName = state == kExpertState     ? "MapLevelButton_Expert"
                            : state == kCompleteState ? "MapLevelButton_Complete"
                                                      : "MapLevelButton_Incomplete";
    TWindowScript* script = ShellUiScript();
    // A missing style table is logged, and the button is built from a style made without a table.
    std::unique_ptr<TLuaTable> table(script ? script->GetGlobalTable(styleName) : nullptr);
    if (!table) DebugLog("CMapState: the map's script defines no style table %s", styleName);
    TWindowStyle buttonStyle(table.get());
    // The button is added as a child before Init and PostCreate, and it is named and positioned
    // between those two calls.
    AddChild(button, false);
    button->Init(buttonStyle);
    // Shop 0, level 4 becomes store1level5Button.
    button->SetWindowName(TString::Format("store%dlevel%dButton", shop + 1, level + 1));
    button->SetPosition(kLevelPositions[shop][level].x, kLevelPositions[shop][level].y);
    button->PostCreate(buttonStyle);
    button->SetAction(new MapAction(shop + 1, level + 1));
    // The stored highlighted level is pressed and selected, which fills the key panel as the map
    // opens.
    if (shop == hiStore_ && level == hiLevel_) {
        button->SetToggleState(true);
        SelectLevel(shop + 1, level + 1);
    }
}

void CMapState::Update() {
    // The screen takes the keys once its modal window is on the stack (the push gives the
    // keyboard to the modal window), and again after a note over the map closed.
    KeepKeyboard();
    Velox::CBaseState::Update();
}

void CMapState::SelectLevel(int shop, int level) {
    if (!career_) return;
    // Stores 0-based values: shop 2, level 3 from a button becomes currentShop 1 and currentLevel
    // 2.
    career_->currentShop = shop - 1;
    career_->currentLevel = level - 1;
    SetText(this, "key_title", ShellString(TString::Format("shop%d", shop)));
    SetText(this, "key_sub_title", TString::Format("%s %d", ShellString("level").CStr(), level));
    // The score key is the 0-based pair without _state, for example Level_Score_1_2.
    const int score = CurrentUserInt(TString::Format("%s_%d_%d", "Level_Score", shop - 1, level - 1), 0);
    SetText(this, "key_score", TString::Format("%s %d", ShellString("score").CStr(), score));
    const int state = LevelState(shop - 1, level - 1);
    SetText(this, "key_status", ShellString(state == kExpertState     ? "key_expert_complete"
                                            : state == kCompleteState ? "key_complete"
                                                                      : "key_incomplete"));
}

void CMapState::LaunchLevel() {
    if (!career_) return;
    // Any index out of range falls back to the first level of the first shop.
    if (career_->currentShop < 0 || career_->currentShop >= kShops) SelectLevel(1, 1);
    if (career_->currentLevel < 0 || career_->currentLevel >= kLevels) SelectLevel(1, 1);
    if (std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance())
        metrics->SetCounter(kLevelNumberCounter, career_->currentLevel + 1 + career_->currentShop * kLevels);
    // The map's modal window closes before the comic screen opens with parameter 1.
    Velox::CBaseGame::CloseModalWindow(kModalName);
    Velox::CBaseGame::OpenModalWindow("scripts/comicstate.lua", 1);
}

void CMapState::SetEndlessLevel(int shop) {
    if (!career_) return;
    // shop is 1-based, and the level always becomes the shop's first.
    if (shop < 1 || shop > kShops) {
        DebugLog("SetEndlessLevel: shop %d is not one of 1..%d; the choice stays", shop, kShops);
        return;
    }
    career_->currentShop = shop - 1;
    career_->currentLevel = 0;
}

void CMapState::StartEndlessLevel(int mode) {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!career_ || !settings) return;
    // If the tutorial has not been seen, the chosen shop, level and mode give way to the first
    // story level.
    const bool tutorialSeen = CurrentUserInt("TUTORIAL_SEEN", 0) != 0;
    PlayStateParams params;
    if (tutorialSeen) {
        params.shopIndex = career_->currentShop;
        params.levelIndex = career_->currentLevel;
        // mode serves as the game mode set below, and mode - 1 serves as the difficulty.
        params.difficulty = mode - 1;
        settings->SetCurrentGameMode(mode);
        settings->ResetShopUpgrades();
    } else {
        // The tutorial first: the first story level, whose end leads into the endless start.
        settings->SetCurrentGameMode(CGameSettings::kStoryMode);
        career_->currentShop = 0;
        career_->currentLevel = 0;
        params.endToComic = 1;
        params.comicCode = mode - 1;
    }
    Velox::CBaseGame::CloseModalWindow(kModalName);
    // The play screen opens first and the intro opens after it, with parameter 1 only for the
    // tutorial run.
    Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, params);
    Velox::CBaseGame::OpenModalWindow("scripts/introstate.lua", tutorialSeen ? 0 : 1);
}

bool CMapState::OnKeyDown(uint8_t key, uint32_t) {
    CGameSettings* settings = CGameSettings::GetInstance();
    // Keys do anything only in cheat mode with a career and settings, and every key is reported as
    // handled.
    if (!TPlatform::IsEnabled("cheatmode") || !career_ || !settings) return true;
    if (key >= '1' && key <= '5') {
        // The keys '1' to '5' pick shop index 0 to 4, which is unlocked together with all its
        // levels.
        const int shop = key - '1';
        career_->SetShopUnlocked(shop, true);
        for (int level = 0; level < kLevels; ++level) career_->SetLevelUnlocked(shop, level, true);
        career_->currentShop = shop;
        // One past the shop's last level, as the cheat has always left it.
        career_->currentLevel = 11;
        // Saved as the map's highlighted pair before the map's modal window closes.
        SetCurrentUserInt("Hi_Store", career_->currentShop);
        SetCurrentUserInt("Hi_Level", career_->currentLevel);
        Velox::CBaseGame::CloseModalWindow(kModalName);
    } else if (key == 'e') {
        // Gives every level the top state, then closes the map's modal window.
        settings->SetAllLevelsTopState();
        Velox::CBaseGame::CloseModalWindow(kModalName);
    }
    return true;
}
