/*
 * Runs the comic screen's small phase machine. The constructor reads the hand-over: below 2, it
 * binds the script functions and loads the level's comic; otherwise it only requests the start
 * phase. Update copies the requested phase into the current one on each step. It starts play on
 * the step the start phase arrives; when there is no comic, it ends the screen once no play screen
 * is open. EndComic and StartPlay close this screen's modal window, then open the next screens,
 * reading and moving the career held by the game settings.
 */
#include "game/shell/CComicState.h"

#include <memory>
#include <vector>

#include "engine/CBaseGame.h"
#include "framework/core/DebugLog.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shell/ComicCatalogue.h"
#include "game/shell/ShellScreenSupport.h"
#include "game/shopfloor/PlayStateParams.h"

namespace {

constexpr const char* kModalName = "ComicModalWindow";
constexpr const char* kPlayModalName = "PlayStateModalWindow";
constexpr int kComicTimer = 3;
constexpr uint32_t kBeforeLevel = 1;
constexpr uint32_t kReplayLevel = 5;
constexpr uint32_t kRestartShop = 6;
// Phases are requested by the constructor and consumed by Update. Phase 0 is idle, and the screen
// returns to it after ending itself.
constexpr int kStartPhase = 1;
constexpr int kNoComicPhase = 2;
// The tenth level, index 9, ends a shop, so EndComic goes to the map instead of the upgrades.
constexpr int kLastLevelIndex = 9;

// A play screen lives while its modal window is open.
bool PlayStateExists() {
    const TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return false;
    for (const TWindow* modal : manager->GetModals())
        if (modal->GetName() == TString(kPlayModalName) && !manager->IsClosed(modal)) return true;
    return false;
}

void OpenPlay(const PlayStateParams& params) {
    // The parameters travel with the play script as its hand-over, sized by
    // PlayStateParams::kHandOverSize.
    Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, params);
}

// Queues a one-time dialog for the main script, whose coroutine can wait for it, with the new
// screen as its window. The text holds only numbers of ours.
void QueueDialog(TWindow* screen, const TString& display) {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !screen) return;
    // gTempFunction is one global, overwritten by each call; the function value inserted into
    // gCommandQueue is what keeps each dialog.
    manager->DoLuaString(screen, TString("gTempFunction = function() ") + display +
                                     " end; table.insert( gCommandQueue,gTempFunction );");
}

}  // namespace

CComicState::CComicState() {
    // The hand-over value is the size of the window's init parameter, not its contents.
    handOver_ = GetInitParameter().size;
    // Values of 2 and above have no comic, so nothing is bound and the comic timer is not started.
    if (handOver_ >= 2) {
        requestedPhase_ = kStartPhase;
        return;
    }
    if (TWindowScript* script = ShellUiScript()) {
        lua_State* state = script->GetState();
        bindings_.Bind(state, "EndComic", this, &CComicState::EndComic);
        bindings_.Bind(state, "RePopulateWindow", this, &CComicState::RePopulateWindow);
    }
    if (CGameSettings* settings = CGameSettings::GetInstance()) {
        const CareerRecord& career = settings->GetCareer();
        // Only 1 picks the before-level comic; 0 picks the after-level one.
        comicName_ = LoadComic(handOver_ == kBeforeLevel ? ComicMoment::kBeforeLevel : ComicMoment::kAfterLevel,
                               career.currentShop, career.currentLevel);
    }
    // A level without a comic requests the no-comic phase, so Update ends the screen once no play
    // screen remains open.
    if (comicName_.IsEmpty()) requestedPhase_ = kNoComicPhase;
    if (std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance()) metrics->StartTimer(kComicTimer);
}

CComicState::~CComicState() {
    if (std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance()) metrics->StopTimer(kComicTimer);
}

void CComicState::PostCreate(TWindowStyle& style) {
    Velox::CBaseState::PostCreate(style);
    if (!comicName_.IsEmpty()) RePopulateWindow(comicName_);
    // No page to turn: buttons that did nothing would be all the screen showed.
    if (handOver_ >= 2) {
        ShowChild(this, "comic_skip", false);
        ShowChild(this, "comic_next", false);
    }
}

void CComicState::RePopulateWindow(TString name) {
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* page = FindChild("ComicWindow");
    if (!manager || !page) {
        DebugLog("RePopulateWindow: the comic screen has no ComicWindow for %s", name.CStr());
        return;
    }
    // The page shown before goes the way closed windows go: a button of it may be the caller.
    const std::vector<TWindow*> previous(page->GetChildren().begin(), page->GetChildren().end());
    // The children were copied first because RemoveChild changes the list being walked.
    for (TWindow* child : previous) {
        page->RemoveChild(child);
        manager->CloseWindow(child);
    }
    if (!manager->RunScript(page, name.CStr())) DebugLog("RePopulateWindow: the comic page %s did not run", name.CStr());
}

void CComicState::Update() {
    Velox::CBaseState::Update();
    // changed is taken before the copy, so play starts only on the step the phase first differs;
    // later steps in the same phase do nothing.
    const bool changed = requestedPhase_ != currentPhase_;
    currentPhase_ = requestedPhase_;
    if (currentPhase_ == kStartPhase && changed) {
        StartPlay();
    } else if (currentPhase_ == kNoComicPhase && !PlayStateExists()) {
        EndComic();
        // Going back to phase 0 stops Update from reaching the end again on later steps.
        requestedPhase_ = 0;
    }
}

void CComicState::EndComic() {
    // Both the script's EndComic and Update can end the screen; the flag lets only the first call
    // act.
    if (ended_) return;
    ended_ = true;
    CGameSettings* settings = CGameSettings::GetInstance();
    Velox::CBaseGame::CloseModalWindow(kModalName);
    // Outside story mode the screen only closes, and nothing is opened after it.
    if (!settings || settings->GetCurrentGameMode() != CGameSettings::kStoryMode) return;
    CareerRecord& career = settings->GetCareer();
    if (handOver_ == kBeforeLevel) {
        PlayStateParams params;
        params.shopIndex = career.currentShop;
        params.levelIndex = career.currentLevel;
        // Before a level, the play screen is opened first and the intro after it.
        OpenPlay(params);
        Velox::CBaseGame::OpenModalWindow("scripts/introstate.lua", 0);
        return;
    }
    if (career.currentLevel == kLastLevelIndex) {
        // The shop just finished: the map preselects the player's furthest level as it opens, which
        // moves the career on to the next shop.
        const int shop = career.currentShop + 1;
        TModalWindow* map = Velox::CBaseGame::OpenModalWindow("scripts/mapstate.lua", 0);
        // Shop 2 gives the key "Unlocked_Shop_2". The flag is kept per user, so the completion
        // dialog is queued only on the first unlock.
        const TString key = TString::Format("%s_%d", "Unlocked_Shop", shop);
        if (CurrentUserInt(key, 0) == 0) {
            SetCurrentUserInt(key, 1);
            QueueDialog(map, TString::Format("DisplayDialog { \"scripts/ok.lua\", body =\"shop%d_complete_body\",title = "
                                             "\"shop%d_complete_title\"};",
                                             shop, shop));
        }
        return;
    }
    TModalWindow* upgrades = Velox::CBaseGame::OpenModalWindow("scripts/upgradestate.lua", 0);
    // The upgrade hint is shown once for each user, through the same per-user flag pattern.
    if (CurrentUserInt("Upgrade_Popup_Shown", 0) == 0) {
        SetCurrentUserInt("Upgrade_Popup_Shown", 1);
        QueueDialog(upgrades, "DisplayDialog { \"scripts/ok.lua\", body =\"upgrade_body\",title = \"\"};");
    }
}

void CComicState::StartPlay() {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!settings) return;
    Velox::CBaseGame::CloseModalWindow(kModalName);
    CareerRecord& career = settings->GetCareer();
    PlayStateParams params;
    // A replay keeps the career's shop and level as they are.
    if (handOver_ == kReplayLevel) {
        params.shopIndex = career.currentShop;
        params.levelIndex = career.currentLevel;
        OpenPlay(params);
        return;
    }
    if (handOver_ == kRestartShop) {
        career.currentLevel = 0;
        // A restart is an endless game's: story upgrades are bought for good and never reset.
        if (settings->GetCurrentGameMode() != CGameSettings::kStoryMode) settings->ResetShopUpgrades();
        params.shopIndex = career.currentShop;
        // The difficulty is the game mode less one, so mode 1 plays at difficulty 0.
        params.difficulty = settings->GetCurrentGameMode() - 1;
        OpenPlay(params);
        return;
    }
    if (handOver_ > kRestartShop) {
        // Nothing hands over more; such a value must not become a game mode or a difficulty.
        DebugLog("CComicState: hand-over %u names no start; the map opens instead", unsigned(handOver_));
        Velox::CBaseGame::OpenModalWindow("scripts/mapstate.lua", 0);
        return;
    }
    // Hand-over 3 sets game mode 2 and difficulty 1. The shop and level stay at the parameters'
    // defaults, and the shop upgrades are reset for every such start.
    settings->SetCurrentGameMode(int(handOver_) - 1);
    settings->ResetShopUpgrades();
    params.difficulty = int(handOver_) - 2;
    OpenPlay(params);
    Velox::CBaseGame::OpenModalWindow("scripts/introstate.lua", 0);
}
