#include "game/shell/CGameSettings.h"

#include "framework/audio/TSoundManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowManager.h"

namespace {

std::unique_ptr<CGameSettings> gInstance;

constexpr int kSharedMap = -1;
constexpr int kNoUser = -1;
constexpr int kDefaultVolume = 750;
constexpr int kTopLevelState = 2;
constexpr int kEffectsGroup = 1000;
constexpr int kMusicGroup = 1001;
constexpr int kDefaultGroup = 0;
constexpr unsigned kMaxNameBytes = 255;
constexpr int kDisplayWidth = 800;
constexpr int kDisplayHeight = 600;
// What the hiscore service is told: the current player's name and the current mode's table.
constexpr int kHiscorePlayer = 1;
constexpr int kHiscoreTable = 2;

constexpr const char* kModeTables[CGameSettings::kModeCount] = {
    "ribbonrush_story_mode", "ribbonrush_endless_easy", "ribbonrush_endless_medium", "ribbonrush_endless_hard"};

// In the order the medal submission lists them.
constexpr const char* kMedalKeys[] = {"ribbonrush_maplecross", "ribbonrush_rodeohills", "ribbonrush_britlon",
                                      "ribbonrush_parisioo",   "ribbonrush_malianoo",   "ribbonrush_completed",
                                      "ribbonrush_completed_expert"};

TString LevelStateKey(int shop, int level) { return TString::Format("%s_%d_%d_state", "Level_Score", shop, level); }

// Names are shown on screens and sent to the hiscore server; control bytes would garble both.
bool IsAcceptableName(const TString& name) {
    if (name.IsEmpty() || name.Length() > kMaxNameBytes) return false;
    for (unsigned i = 0; i < name.Length(); ++i) {
        const auto byte = static_cast<unsigned char>(name.GetAt(i));
        if (byte < 32 || byte == 127) return false;
    }
    return true;
}

}  // namespace

void CGameSettings::Create(TScript* script) {
    gInstance.reset();
    gInstance.reset(new CGameSettings(script));
}

void CGameSettings::Destroy() { gInstance.reset(); }

CGameSettings* CGameSettings::GetInstance() { return gInstance.get(); }

CGameSettings::CGameSettings(TScript* script) {
    BindScriptFunctions(script);
    prefs_ = std::make_unique<TPrefs>(true);
    hiscores_ = std::make_unique<TNgHiscores>(true);
    hiscores_->SetParameter(kHiscoreTable, kModeTables[kStoryMode]);
    SwitchUser(GetCurrentUser());
}

CGameSettings::~CGameSettings() { SaveCareer(); }

int CGameSettings::GetCurrentUser() const { return prefs_->GetInt("curuser", kNoUser, kSharedMap); }

int CGameSettings::GetUserCount() const { return prefs_->GetUserCount(); }

bool CGameSettings::HasCurrentUser() const {
    const int user = GetCurrentUser();
    return user >= 0 && user < GetUserCount();
}

TString CGameSettings::GetUserName(int user) const {
    TString name;
    prefs_->GetString(name, "name", "", user);
    return name;
}

TString CGameSettings::GetCurrentUserName() const { return GetUserName(GetCurrentUser()); }

bool CGameSettings::IsNameInUse(TString name) const {
    for (int user = 0; user < GetUserCount(); ++user)
        if (GetUserName(user) == name) return true;
    return false;
}

void CGameSettings::SwitchUser(int user) {
    if (user < kNoUser || user >= GetUserCount()) return;
    prefs_->SetInt("curuser", user, kSharedMap, true);
    if (user < 0) return;
    hiscores_->SetParameter(kHiscorePlayer, GetUserName(user).CStr());
    ApplyVolumes();
    LoadCareer();
}

void CGameSettings::ChangeUsers(int user) {
    SaveCareer();
    SwitchUser(user);
}

void CGameSettings::CreateNewUser(TString name) {
    if (!IsAcceptableName(name)) {
        DebugLog("Player name refused: empty, too long or holding a control character");
        return;
    }
    const int user = GetUserCount();
    if (!prefs_->SetString("name", name, user, true)) {
        DebugLog("New player %d could not be stored", user);
        return;
    }
    const int current = GetCurrentUser();
    prefs_->SetInt("soundlevel", prefs_->GetInt("soundlevel", kDefaultVolume, current), user, true);
    prefs_->SetInt("musiclevel", prefs_->GetInt("musiclevel", kDefaultVolume, current), user, true);
    prefs_->SetInt("soundoff", prefs_->GetInt("soundoff", 0, current), user, true);
    ChangeUsers(user);
    ResetCareer();
}

void CGameSettings::ChangeCurrentUserName(TString name) {
    if (!IsAcceptableName(name)) {
        DebugLog("Player name refused: empty, too long or holding a control character");
        return;
    }
    prefs_->SetString("name", name, GetCurrentUser(), true);
}

void CGameSettings::DeleteUser(int user) {
    const int count = GetUserCount();
    if (user < 0 || user >= count) {
        DebugLog("DeleteUser: there is no player %d", user);
        return;
    }
    const int current = GetCurrentUser();
    const bool keepCurrentCareer = HasCurrentUser() && current != user;
    prefs_->DeleteUser(user);
    if (keepCurrentCareer) {
        // The current player moved down when an earlier one left; their career goes with them.
        StoreCareer(current > user ? current - 1 : current);
    }
    SwitchUser(user - 1 >= 0 ? user - 1 : GetUserCount() - 1);
}

void CGameSettings::ResetCareer() { career_ = CareerRecord::Fresh(); }

void CGameSettings::LoadCareer() {
    const int user = GetCurrentUser();
    // The stored length: -1 when absent; a record of any other length than ours is refused below.
    const int length = prefs_->GetData("CareerData", nullptr, 0, user);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0 && prefs_->GetData("CareerData", bytes.data(), length, user) != 0) bytes.clear();
    const auto record = CareerRecord::Decode(bytes);
    career_ = record ? *record : CareerRecord::Fresh();
}

void CGameSettings::SaveCareer() {
    // With no player the record would land in the shared map or create a player.
    if (HasCurrentUser()) StoreCareer(GetCurrentUser());
}

void CGameSettings::StoreCareer(int user) {
    const std::string bytes = career_.Encode();
    prefs_->SetData("CareerData", bytes.data(), static_cast<int>(bytes.size()), user, true);
}

void CGameSettings::ApplyMasterVolume(int soundOff) {
    if (TSoundManager* sound = TSoundManager::Instance()) sound->SetMasterVolume(soundOff == 0 ? 1.0f : 0.0f);
}

void CGameSettings::ApplyVolumes() {
    const int user = GetCurrentUser();
    const float effects = static_cast<float>(prefs_->GetInt("soundlevel", kDefaultVolume, user)) / 1000.0f;
    const float music = static_cast<float>(prefs_->GetInt("musiclevel", kDefaultVolume, user)) / 1000.0f;
    if (TSoundManager* sound = TSoundManager::Instance()) {
        sound->SetGroupVolume(kEffectsGroup, effects);
        sound->SetGroupVolume(kDefaultGroup, effects);
        sound->SetGroupVolume(kMusicGroup, music);
    }
    ApplyMasterVolume(prefs_->GetInt("soundoff", 0, user));
}

void CGameSettings::ApplyDisplayAndVolumes() {
    if (TPlatform* platform = TPlatform::GetInstance())
        platform->SetDisplay(kDisplayWidth, kDisplayHeight, prefs_->GetInt("fullscreen", 1, kSharedMap) == 1);
    ApplyVolumes();
}

bool CGameSettings::ToggleFullScreen() {
    TPlatform* platform = TPlatform::GetInstance();
    if (!platform) return false;
    const bool fullScreen = !platform->IsFullScreen();
    if (!platform->SetFullScreen(fullScreen)) return false;
    prefs_->SetInt("fullscreen", fullScreen ? 1 : 0, kSharedMap, true);
    return true;
}

void CGameSettings::SaveFullScreen() { prefs_->SetInt("fullscreen", IsFullScreen() ? 1 : 0, kSharedMap, true); }

bool CGameSettings::IsFullScreen() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->IsFullScreen();
}

void CGameSettings::ToggleSoundMute() {
    const int user = GetCurrentUser();
    const int soundOff = (prefs_->GetInt("soundoff", 0, user) + 1) % 2;
    prefs_->SetInt("soundoff", soundOff, user, true);
    ApplyMasterVolume(soundOff);
}

void CGameSettings::SetCurrentGameMode(int mode) {
    if (mode < 0 || mode >= kModeCount) return;
    gameMode_ = mode;
    hiscores_->SetParameter(kHiscoreTable, kModeTables[mode]);
}

bool CGameSettings::HasMedal(TString key) const { return prefs_->GetInt(key, 0, GetCurrentUser()) == 1; }

void CGameSettings::AwardMedal(TString key) {
    if (HasMedal(key)) return;
    prefs_->SetInt(key, 1, GetCurrentUser(), true);
    SetMedalsAvailable(true);
}

void CGameSettings::SetMedalsAvailable(bool available) {
    prefs_->SetInt("Medals_Avail", available ? 1 : 0, GetCurrentUser(), true);
}

bool CGameSettings::AreMedalsAvailForSubmit() const { return prefs_->GetInt("Medals_Avail", 0, GetCurrentUser()) == 1; }

TString CGameSettings::GetMedalsXml() const {
    TString xml;
    for (const char* key : kMedalKeys)
        if (HasMedal(key)) xml += TString::Format("<medal name=\"%s\" per=\"game\"/>\n", key);
    return xml;
}

bool CGameSettings::AreAllLevelsTopState() const {
    for (int shop = 0; shop < CareerRecord::kShops; ++shop)
        for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level)
            if (prefs_->GetInt(LevelStateKey(shop, level), 0, GetCurrentUser()) != kTopLevelState) return false;
    return true;
}

void CGameSettings::SetAllLevelsTopState() {
    for (int shop = 0; shop < CareerRecord::kShops; ++shop)
        for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level) {
            // This level is left as it is, so the map keeps one level to finish by playing.
            if (shop == 2 && level == 2) continue;
            prefs_->SetInt(LevelStateKey(shop, level), kTopLevelState, GetCurrentUser(), true);
        }
}

bool CGameSettings::HasUpgrade(TString key) const {
    return prefs_->GetInt(UpgradePreference(key), 0, GetCurrentUser()) != 0;
}

void CGameSettings::QuitToMainMenu() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return;
    for (TWindow* top = manager->GetTopModal(); top && top->GetParent(); top = manager->GetTopModal()) {
        manager->DoPopModal(top->GetIdString());
        // A window the manager would not close would hold the loop for ever.
        if (manager->GetTopModal() == top) {
            DebugLog("QuitToMainMenu: window %s stays open", top->GetIdString().CStr());
            return;
        }
    }
}

bool CGameSettings::SkipSplashScreens() const { return !TPlatform::GetConfig("shop", "").IsEmpty(); }

void CGameSettings::LaunchPrivacyPolicy() {
    const TString address = TPlatform::GetConfig("privacyurl", "");
    if (address.IsEmpty()) {
        DebugLog("No privacy policy address is set (privacyurl)");
        return;
    }
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenURL(address.CStr());
}
