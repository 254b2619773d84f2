/*
 * Sets up one shop day. The constructor makes the level current, takes the mode and career from
 * the settings, resets the day's metrics and binds the script function. Load reads the shop file
 * into the definition, and Populate has the builder make each floor object in a fixed order, then
 * gives the scoreboard its starting numbers. The destructor stops the music, records outcome 2
 * when no result was set, and unsets the current level only if it is still this one. A level made
 * without a builder uses the shared base builder, which makes nothing.
 */
#include "game/shopfloor/CLevel.h"

#include <algorithm>

#include "engine/CBaseGame.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CScoreBoardObject.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorServices.h"
#include "game/shopfloor/LiveTipCount.h"
#include "game/shopfloor/MetricsCounters.h"
#include "game/shopfloor/ShopFile.h"

namespace {

// Set by each constructor; the destructor clears it only while it still points at that level, so a
// newer level stays current.
CLevel* currentLevel = nullptr;

// A single base builder, whose methods all do nothing, is shared by every level made without a
// builder.
CFloorBuilder& NoObjects() {
    static CFloorBuilder builder;
    return builder;
}

}  // namespace

CLevel::CLevel(CFloorBuilder* builder) : builder_(builder ? *builder : NoObjects()) {
    currentLevel = this;
    if (CGameSettings* settings = CGameSettings::GetInstance()) {
        gameMode_ = settings->GetCurrentGameMode();
        career_ = &settings->GetCareer();
    } else {
        DebugLog("Level: no game settings; playing story mode on a fresh career");
    }
    // Story days start with the career's story tips and endless days with none. Without settings,
    // career_ still points at the level's own fresh record.
    tips_ = IsEndless() ? 0 : career_->storyTips;
    if (const auto metrics = CMetrics::GetInstance()) {
        metrics->SetCounter(kMetricsLevelOutcome, -1);
        for (int counter = kFirstDayCounter; counter <= kLastDayCounter; ++counter) metrics->SetCounter(counter, 0);
    }
    if (lua_State* script = FloorScriptState()) {
        bindings_.Bind(script, "CheckEndlessUpgrades", this, &CLevel::CheckEndlessUpgrades);
    }
    ClearLiveTipCount();
}

CLevel::~CLevel() {
    Velox::CBaseGame::StopMusic(def_.musicName);
    if (const auto metrics = CMetrics::GetInstance()) {
        if (metrics->GetCounter(kMetricsLevelOutcome) == -1) metrics->SetCounter(kMetricsLevelOutcome, 2);
        metrics->WriteLevelRecord(IsEndless() ? "LevelCompleteEndless" : "LevelCompleteStory");
    }
    if (currentLevel == this) currentLevel = nullptr;
}

CLevel* CLevel::GetInstance() { return currentLevel; }

bool CLevel::IsEndless() const { return gameMode_ != CGameSettings::kStoryMode; }

bool CLevel::OwnsUpgrade(const TString& key) {
    const CGameSettings* settings = CGameSettings::GetInstance();
    return settings != nullptr && settings->HasUpgrade(key);
}

int CLevel::GetStarCount() const {
    // The difficulty is clamped before indexing. Difficulty 7 reads index 2 (3 stars), and -1
    // reads index 0 (5 stars).
    constexpr int kLast = static_cast<int>(std::size(kStarsByDifficulty)) - 1;
    return kStarsByDifficulty[std::clamp(difficulty_, 0, kLast)];
}

bool CLevel::Load(const PlayStateParams& params) {
    endToComic_ = params.endToComic != 0;
    comicCode_ = params.comicCode;
    difficulty_ = params.difficulty;
    // An out-of-range difficulty is only logged and kept as given; GetStarCount clamps it when
    // reading.
    if (difficulty_ < 0 || difficulty_ >= static_cast<int>(std::size(kStarsByDifficulty))) {
        DebugLog("Level: difficulty %d has no star count; the nearest is used", difficulty_);
    }
    levelIndex_ = params.levelIndex;
    const TString fileName = ShopFileName(IsEndless(), params.shopIndex);
    if (!FileExists(fileName)) {
        DebugLog("Level: %s is missing; the floor is built from defaults", fileName.CStr());
        return false;
    }
    TXmlNode document;
    document.Load(fileName.CStr());
    TXmlNode* shop = document.FindChild("shop");
    if (shop == nullptr) {
        DebugLog("Level: %s has no <shop>; the floor is built from defaults", fileName.CStr());
        return false;
    }
    // The shop-wide furniture is read before the level element, and owned upgrades are checked
    // through OwnsUpgrade.
    ReadShop(*shop, IsEndless(), &CLevel::OwnsUpgrade, def_);
    TXmlNode* level = FindLevel(*shop, levelIndex_);
    // Level indices are zero-based, so index 0 is logged as level 1. A missing level still goes to
    // ParseLevel, which reads nothing for null.
    if (level == nullptr) DebugLog("Level: %s has no level %d; its values stay at their defaults", fileName.CStr(), levelIndex_ + 1);
    ParseLevel(level);
    return true;
}

void CLevel::ParseLevel(TXmlNode* level) {
    if (level != nullptr) ReadLevel(*level, def_);
}

void CLevel::GetCustomerTimers(int& spawn, int& heartDecrease, int& browseCatalog, int& requestAccessory) const {
    spawn = def_.spawnTimerAdjust;
    heartDecrease = def_.heartDecreaseAdjust;
    browseCatalog = def_.browseCatalogAdjust;
    requestAccessory = def_.requestAccessoryAdjust;
}

void CLevel::Populate() {
    builder_.MakePlayer(*this);
    builder_.MakeScoreboard(*this);
    // Only when the builder registered a scoreboard: it shows the goal, zero money and the day's
    // starting tips.
    if (CScoreBoardObject* scoreboard = floor_.scoreboard) {
        scoreboard->SetGoal(def_.goal, false);
        scoreboard->SetMoney(0);
        scoreboard->SetTips(tips_);
    }
    builder_.MakeCustomerQueue(*this);
    // Each machine definition keeps the station made for it, which is null when its type names no
    // machine.
    for (MachineDef& machine : def_.machineDefs) machine.object = CreateMachine(machine);
    for (const ClientDockDef& dock : def_.clientDockDefs) builder_.MakeClientDock(*this, dock);
    builder_.MakeRecyclingBin(*this);
    // An id of -1 means the shop has none of that furniture; a treats time of zero or less means
    // no treat counter.
    if (def_.mannequinId != -1) builder_.MakeMannequin(*this);
    if (def_.rackId != -1) builder_.MakeRack(*this);
    if (def_.accessoryStandId != -1) builder_.MakeAccessoryStand(*this);
    if (def_.clockId != -1) builder_.MakeClock(*this);
    if (def_.treatsTime > 0) builder_.MakeTreatCounter(*this);
    if (IsEndless()) {
        ShowEndlessPopup();
        // Stars are laid out from starStart in steps of starOffset. With 3 stars they sit at
        // start, start+offset and start+2×offset.
        for (int star = 0; star < GetStarCount(); ++star) {
            builder_.MakeStar(*this, def_.starStart + def_.starOffset * static_cast<float>(star));
        }
    }
    Velox::CBaseGame::PlayMusic(def_.musicName);
}

// The definition is taken by value, so the builder receives a copy.
Velox::CObject* CLevel::CreateMachine(MachineDef def) { return builder_.MakeMachine(*this, def); }

void CLevel::ShowEndlessPopup() {
    // The string key uses the career's shop index plus one, so shop 0 looks up
    // "endless_popup_shop1".
    ShowBigText(LookUpFloorString(TString::Format("endless_popup_shop%d", career_->currentShop + 1)), {400.0f, 300.0f},
                floating_ink::kDeepBlue, floating_ink::kOutline);
}
