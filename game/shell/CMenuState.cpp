#include "game/shell/CMenuState.h"

#include <cctype>

#include "engine/CBaseGame.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"

namespace {

constexpr int kMenuTimer = 5;

// A whole number from 1 to `last`, written in digits and nothing else; 0 otherwise.
int CountedFromOne(const TString& text, int last) {
    const char* p = text.CStr();
    if (!*p) return 0;
    for (const char* c = p; *c; ++c)
        if (!std::isdigit(uint8_t(*c))) return 0;
    const int value = text.ToInt();
    return value >= 1 && value <= last ? value : 0;
}

}  // namespace

std::optional<PlayStateParams> CMenuState::DirectStart(const TString& shop, const TString& level) {
    if (shop.IsEmpty()) return std::nullopt;
    const int shopNumber = CountedFromOne(shop, kShopCount);
    const int levelNumber = CountedFromOne(level, kLevelsPerShop);
    if (shopNumber == 0 || levelNumber == 0) {
        DebugLog("Direct start refused: shop \"%s\" (1 to %d) and level \"%s\" (1 to %d)", shop.CStr(), kShopCount,
                 level.CStr(), kLevelsPerShop);
        return std::nullopt;
    }
    PlayStateParams params;
    params.shopIndex = shopNumber - 1;
    params.levelIndex = levelNumber - 1;
    return params;
}

CMenuState::CMenuState() {
    // Coming back to the menu while its music plays must not start it again.
    if (!(Velox::CBaseGame::GetMusicName() == kMusic)) Velox::CBaseGame::PlayMusic(kMusic);
    TWindowManager* manager = TWindowManager::GetInstance();
    if (TWindowScript* script = manager ? manager->GetScript() : nullptr)
        bindings_.Bind(script->GetState(), "SetWelcomeName", this, &CMenuState::SetWelcomeName);
    directStart_ = DirectStart(TPlatform::GetConfig("shop", ""), TPlatform::GetConfig("level", ""));
    if (std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance()) metrics->StartTimer(kMenuTimer);
}

CMenuState::~CMenuState() {
    if (std::shared_ptr<CMetrics> metrics = CMetrics::GetInstance()) metrics->StopTimer(kMenuTimer);
}

void CMenuState::PostCreate(TWindowStyle& style) {
    SetWelcomeName();
    TWindow::PostCreate(style);
    if (directStart_) {
        // The day is the career's, as one chosen on the map: its board names it, and its results
        // are kept for it.
        if (CGameSettings* settings = CGameSettings::GetInstance()) {
            settings->GetCareer().currentShop = directStart_->shopIndex;
            settings->GetCareer().currentLevel = directStart_->levelIndex;
        }
        Velox::CBaseGame::OpenModalWindow(kPlayScript, PlayStateParams::kHandOverSize, *directStart_);
    }
    if (!FileExists(kCrossSellScript)) ShowChild("moregames", false);
}

void CMenuState::SetWelcomeName() {
    CGameSettings* settings = CGameSettings::GetInstance();
    const bool hasPlayers = settings && settings->GetUserCount() > 0;
    ShowChild("welcome", hasPlayers);
    ShowChild("changeplayer", hasPlayers);
    if (!hasPlayers) return;
    TText* welcome = TText::Cast(FindChild("welcome"));
    const TStringTable* strings = TWindowScript::FindStrings();
    if (!welcome || !strings) return;
    // A name is shown as typed: a "<" or "\" in it must not start mark-up.
    welcome->SetText(strings->GetString("welcome", EscapeMarkup(settings->GetCurrentUserName())));
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

void CMenuState::ShowChild(const char* name, bool show) {
    TWindow* child = FindChild(name);
    if (!child) return;
    const uint32_t flags = child->GetWindowFlags();
    // Setting the flags also tells the modal window whether the child still covers it.
    child->SetWindowFlags(show ? flags | kWindowVisible : flags & ~kWindowVisible);
}
