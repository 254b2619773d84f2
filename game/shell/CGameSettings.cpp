/*
 * Keeps the one settings instance, which owns the preferences store, the hiscore service and the
 * current player's career. The constructor binds the script functions, opens the store and the
 * hiscores, repairs what a damaged profile file left and then switches to the stored current
 * player. Every write of a player's value goes through WritePlayerData, which refuses any index
 * outside the player list. A career is loaded on each switch to a player, and it is saved before a
 * change of player and in the destructor. The repair helpers run once at start: each notes what it
 * changed, and the store reports all the notes together at the end.
 */
#include "game/shell/CGameSettings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "framework/audio/TSoundManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/ui/TWindow.h"
#include "framework/ui/TWindowManager.h"
#include "game/shell/SavingNote.h"
#include "game/shell/ShellScreenSupport.h"

namespace {

// Create resets this before building the next instance, so the old one is destroyed and its career
// saved before a second instance opens the store.
std::unique_ptr<CGameSettings> gInstance;

// The user index of the map shared by every player; kNoUser is the "curuser" value that means no
// player.
constexpr int kSharedMap = -1;
constexpr int kNoUser = -1;
// Volumes are stored in thousandths: ApplyVolumes divides by 1000, so the default 750 gives a gain
// of 0.75.
constexpr int kDefaultVolume = 750;
constexpr int kMaxVolume = 1000;
// The level state that AreAllLevelsTopState requires of every level and that SetAllLevelsTopState
// writes.
constexpr int kTopLevelState = 2;
// Sound groups; ApplyVolumes gives the default group the effects volume too.
constexpr int kEffectsGroup = 1000;
constexpr int kMusicGroup = 1001;
constexpr int kDefaultGroup = 0;
// Counted in bytes, not characters, so a name of multi-byte characters reaches the limit sooner.
constexpr unsigned kMaxNameBytes = 255;
constexpr int kDisplayWidth = 800;
constexpr int kDisplayHeight = 600;
// What the hiscore service is told: the current player's name and the current mode's table.
constexpr int kHiscorePlayer = 1;
// Parameter ids for TNgHiscores::SetParameter; the table is set to kModeTables[mode].
constexpr int kHiscoreTable = 2;

// Indexed by game mode; SetCurrentGameMode checks the range before indexing.
constexpr const char* kModeTables[CGameSettings::kModeCount] = {
    "ribbonrush_story_mode", "ribbonrush_endless_easy", "ribbonrush_endless_medium", "ribbonrush_endless_hard"};

// In the order the medal submission lists them.
constexpr const char* kMedalKeys[] = {"ribbonrush_maplecross", "ribbonrush_rodeohills", "ribbonrush_britlon",
                                      "ribbonrush_parisioo",   "ribbonrush_malianoo",   "ribbonrush_completed",
                                      "ribbonrush_completed_expert"};

// For example, shop 1 and level 3 give "Level_Score_1_3_state".
TString LevelStateKey(int shop, int level) { return TString::Format("%s_%d_%d_state", "Level_Score", shop, level); }

// Names are shown on screens and sent to the hiscore server; control bytes would garble both.
bool IsAcceptableName(const TString& name) {
    if (name.IsEmpty() || name.Length() > kMaxNameBytes) return false;
    for (unsigned i = 0; i < name.Length(); ++i) {
        const auto byte = static_cast<unsigned char>(name.GetAt(i));
        // Bytes 0 to 31 and 127 are refused; bytes from 128 up pass, so UTF-8 names are accepted.
        if (byte < 32 || byte == 127) return false;
    }
    return true;
}

// A name as the name dialog would take it: control bytes dropped, cut to the longest name.
TString CleanedName(const TString& name) {
    TString cleaned;
    // Copying stops once 255 bytes are kept, so the result never breaks the length rule; "A\tB"
    // becomes "AB".
    for (unsigned i = 0; i < name.Length() && cleaned.Length() < kMaxNameBytes; ++i) {
        const char c = name.GetAt(i);
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127) cleaned.Append(&c, 1);
    }
    return cleaned;
}

// An integer as the store writes one ("%d"): digits after an optional minus sign, nothing else.
// Values beyond the 64-bit range saturate.
std::optional<long long> ParseStoredInt(const TString& text) {
    // The minus sign is skipped for the digit check but kept for strtoll. "-" alone is refused, so
    // are "12a" and "+5", while "-12" gives -12.
    const char* digits = text.CStr() + (text.GetAt(0) == '-' ? 1 : 0);
    if (*digits == '\0') return std::nullopt;
    for (const char* c = digits; *c; ++c)
        if (*c < '0' || *c > '9') return std::nullopt;
    // strtoll returns LLONG_MAX or LLONG_MIN for values out of range, which is the saturation
    // promised above.
    return std::strtoll(text.CStr(), nullptr, 10);
}

}  // namespace

void CGameSettings::Create(TScript* script) {
    gInstance.reset();
    gInstance.reset(new CGameSettings(script));
}

void CGameSettings::Destroy() { gInstance.reset(); }

CGameSettings* CGameSettings::GetInstance() { return gInstance.get(); }

// The repairs run before SwitchUser, so the switch reads a "curuser" and volumes already in range.
// The table is set to story mode to match gameMode_'s starting value.
CGameSettings::CGameSettings(TScript* script) {
    BindScriptFunctions(script);
    // A player's name and career are never the shared values, however damaged the file.
    prefs_ = std::make_unique<TPrefs>(true, std::vector<TString>{"name", "CareerData"});
    hiscores_ = std::make_unique<TNgHiscores>(true);
    hiscores_->SetParameter(kHiscoreTable, kModeTables[kStoryMode]);
    RepairProfiles();
    SwitchUser(GetCurrentUser());
}

void CGameSettings::RepairProfiles() {
    TString stored;
    // Read as text so that a stored value that is not a plain integer can be told apart and
    // rewritten.
    prefs_->GetString(stored, "curuser", TString::Format("%d", kNoUser), kSharedMap);
    const std::optional<long long> named = ParseStoredInt(stored);
    // With 3 players, "1" gives 1, while "5", "-4" and "abc" give -1.
    int current = named && *named >= 0 && *named < GetUserCount() ? static_cast<int>(*named) : kNoUser;
    // Dropping players shifts the indexes after them, so current is adjusted through the
    // reference.
    DropEmptyPlayers(current);
    for (int user = 0; user < GetUserCount(); ++user) {
        RepairName(user);
        RepairLevel(user, "soundlevel", 0, kMaxVolume, kDefaultVolume);
        RepairLevel(user, "musiclevel", 0, kMaxVolume, kDefaultVolume);
        RepairLevel(user, "soundoff", 0, 1, 0);
    }
    // Whoever plays next must be a player when there are any: the last one made is the likeliest.
    if (current == kNoUser && GetUserCount() > 0) current = GetUserCount() - 1;
    // For example, "abc" with 2 players becomes 1 and is noted. Like the other repairs it is
    // written with save false.
    if (!named || *named != current) {
        prefs_->SetInt("curuser", current, kSharedMap, false);
        prefs_->NoteRepair(TString::Format("\"curuser\" was \"%.16s\", now %d", stored.CStr(), current));
    }
    prefs_->ReportRepairs();
}

void CGameSettings::DropEmptyPlayers(int& current) {
    // Walks from the last player down, so a deletion never shifts a player not yet checked. If
    // current is 3 and player 1 is dropped, current becomes 2.
    for (int user = GetUserCount() - 1; user >= 0; --user) {
        if (!prefs_->GetKeys(user).empty()) continue;
        prefs_->DeleteUser(user);
        prefs_->NoteRepair(TString::Format("player %d held nothing and was dropped", user + 1));
        if (current == user) {
            current = kNoUser;
        } else if (current > user) {
            --current;
        }
    }
}

void CGameSettings::RepairName(int user) {
    const TString name = GetUserName(user);
    // Only the trimmed form is judged, so a name with blanks around it is left as stored.
    if (IsAcceptableName(TrimmedName(name))) return;
    TString repaired = TrimmedName(CleanedName(name));
    if (repaired.IsEmpty()) {
        // Whatever was read of the player is kept under a name no one has.
        for (int number = user + 1; repaired.IsEmpty() || IsNameInUse(repaired); ++number) {
            const TString digits = TString::Format("%d", number);
            repaired = ShellString("player_standin", digits);
            if (repaired.Find(digits.CStr()) < 0) repaired += TString(" ") + digits;
        }
        prefs_->NoteRepair(TString::Format("player %d had no name and is now \"%s\"", user + 1, repaired.CStr()));
    } else {
        prefs_->NoteRepair(
            TString::Format("player %d's name was unusable and is now \"%s\"", user + 1, repaired.CStr()));
    }
    prefs_->SetString("name", repaired, user, false);
}

void CGameSettings::RepairLevel(int user, const char* key, int low, int high, int fallback) {
    // A key the player never stored (negative length) stays absent, so readers fall back to their
    // defaults.
    if (prefs_->GetData(key, nullptr, 0, user) < 0) return;
    TString stored;
    prefs_->GetString(stored, key, "", user);
    const std::optional<long long> value = ParseStoredInt(stored);
    // "1500" for a volume gives 1000, "x" gives the fallback 750, and "-3" for "soundoff" gives 0.
    const int repaired = value ? static_cast<int>(std::clamp<long long>(*value, low, high)) : fallback;
    // A value already in range is not rewritten and not noted.
    if (value && *value == repaired) return;
    prefs_->SetInt(key, repaired, user, false);
    prefs_->NoteRepair(TString::Format("player %d's \"%s\" was out of range, now %d", user + 1, key, repaired));
}

// Destroy relies on this to keep the current career.
CGameSettings::~CGameSettings() { SaveCareer(); }

TString CGameSettings::GetSavingNote() const { return SavingNote(prefs_->GetRefusal(), hiscores_->GetRefusal()); }

// The stored index is not checked here; HasCurrentUser compares it with the player count.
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

// Only spaces are trimmed, not tabs: "  Ann " gives "Ann".
TString CGameSettings::TrimmedName(const TString& name) {
    unsigned first = 0, end = name.Length();
    while (first < end && name.GetAt(first) == ' ') ++first;
    while (end > first && name.GetAt(end - 1) == ' ') --end;
    return name.Substring(first, end - first);
}

bool CGameSettings::IsNameInUse(TString name) const {
    const TString trimmed = TrimmedName(name);
    for (int user = 0; user < GetUserCount(); ++user)
        if (TrimmedName(GetUserName(user)) == trimmed) return true;
    return false;
}

void CGameSettings::SwitchUser(int user) {
    // -1 is accepted as "no player"; every other out-of-range index is ignored.
    if (user < kNoUser || user >= GetUserCount()) return;
    prefs_->SetInt("curuser", user, kSharedMap, true);
    if (user < 0) {
        // Nothing of the player who was current may reach the next one or a hiscore table.
        ResetCareer();
        hiscores_->SetParameter(kHiscorePlayer, "");
        return;
    }
    // The new player's volumes and career replace those of the one before.
    hiscores_->SetParameter(kHiscorePlayer, GetUserName(user).CStr());
    ApplyVolumes();
    LoadCareer();
}

void CGameSettings::ChangeUsers(int user) {
    // Saves the outgoing career first; SwitchUser alone would discard it by loading the new one.
    SaveCareer();
    SwitchUser(user);
}

void CGameSettings::CreateNewUser(TString name) {
    name = TrimmedName(name);
    if (!IsAcceptableName(name)) {
        DebugLog("Player name refused: empty, blank, too long or holding a control character");
        return;
    }
    const int user = GetUserCount();
    if (user >= kMaxPlayers) {
        DebugLog("No new player: there are %d already", user);
        return;
    }
    // The one write that makes a player.
    if (!prefs_->SetString("name", name, user, true)) {
        DebugLog("New player %d could not be stored", user);
        return;
    }
    for (const char* key : {"soundlevel", "musiclevel", "soundoff"}) {
        // A new player inherits the previous current player's levels, or the defaults when there
        // is none. The length includes the terminating zero byte.
        const TString value = TString::Format("%d", GetPlayerInt(key, key == TString("soundoff") ? 0 : kDefaultVolume));
        WritePlayerData(user, key, value.CStr(), static_cast<int>(value.Length() + 1));
    }
    // Saves the previous career and loads the new player's; ResetCareer then ensures a fresh
    // record whatever LoadCareer found.
    ChangeUsers(user);
    ResetCareer();
}

void CGameSettings::ChangeCurrentUserName(TString name) {
    name = TrimmedName(name);
    if (!IsAcceptableName(name)) {
        DebugLog("Player name refused: empty, blank, too long or holding a control character");
        return;
    }
    WritePlayerData(GetCurrentUser(), "name", name.CStr(), static_cast<int>(name.Length() + 1));
}

void CGameSettings::DeleteUser(int user) {
    const int count = GetUserCount();
    if (user < 0 || user >= count) {
        DebugLog("DeleteUser: there is no player %d", user);
        return;
    }
    const int current = GetCurrentUser();
    // Worked out before the deletion, since the deletion shifts the indexes.
    const bool keepCurrentCareer = HasCurrentUser() && current != user;
    // A later player of the same name must find no account and no scores of this one.
    hiscores_->ForgetPlayer(GetUserName(user).CStr());
    prefs_->DeleteUser(user);
    // The current player moved down when an earlier one left; their career goes with them. The
    // shortened list is saved once, with the player who plays next: a file with one but not the
    // other would read as damaged.
    if (keepCurrentCareer) StoreCareer(current > user ? current - 1 : current, false);
    // Deleting player 1 switches to player 0; deleting player 0 switches to the last remaining
    // player, or to -1 when none remain. SwitchUser saves "curuser" at once, and the file is
    // stored then.
    SwitchUser(user - 1 >= 0 ? user - 1 : GetUserCount() - 1);
}

int CGameSettings::GetPlayerInt(const TString& key, int fallback) const {
    return HasCurrentUser() ? prefs_->GetInt(key, fallback, GetCurrentUser()) : fallback;
}

bool CGameSettings::SetPlayerInt(const TString& key, int value) {
    const TString text = TString::Format("%d", value);
    return WritePlayerData(GetCurrentUser(), key, text.CStr(), static_cast<int>(text.Length() + 1));
}

bool CGameSettings::WritePlayerData(int user, const TString& key, const void* data, int length, bool save) {
    // Index count is refused too, so only CreateNewUser's name write can make a player.
    if (user < 0 || user >= GetUserCount()) {
        DebugLog("No player %d: %s is not stored", user, key.CStr());
        return false;
    }
    return prefs_->SetData(key, data, length, user, save);
}

void CGameSettings::ResetCareer() { career_ = CareerRecord::Fresh(); }

void CGameSettings::LoadCareer() {
    const int user = GetCurrentUser();
    // The stored length: -1 when absent; a record of any other length than ours is refused below.
    const int length = prefs_->GetData("CareerData", nullptr, 0, user);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    // A failed read leaves an empty buffer, which Decode is given like an absent record; any
    // record Decode refuses becomes a fresh career.
    if (length > 0 && prefs_->GetData("CareerData", bytes.data(), length, user) != 0) bytes.clear();
    const auto record = CareerRecord::Decode(bytes);
    career_ = record ? *record : CareerRecord::Fresh();
}

void CGameSettings::SaveCareer() {
    // With no player the record would land in the shared map or create a player.
    if (HasCurrentUser()) StoreCareer(GetCurrentUser());
}

void CGameSettings::StoreCareer(int user, bool save) {
    const std::string bytes = career_.Encode();
    WritePlayerData(user, "CareerData", bytes.data(), static_cast<int>(bytes.size()), save);
}

void CGameSettings::ApplyMasterVolume(int soundOff) {
    // Mute is all or nothing; the group volumes stay as they are.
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
    // The choice is stored only after the platform accepts it, so a failed switch leaves the
    // preference unchanged.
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
    // Flips what is heard: any value but 0 is muted.
    const int soundOff = GetPlayerInt("soundoff", 0) == 0 ? 1 : 0;
    SetPlayerInt("soundoff", soundOff);
    ApplyMasterVolume(soundOff);
}

void CGameSettings::SetCurrentGameMode(int mode) {
    if (mode < 0 || mode >= kModeCount) return;
    gameMode_ = mode;
    hiscores_->SetParameter(kHiscoreTable, kModeTables[mode]);
}

bool CGameSettings::HasMedal(TString key) const { return GetPlayerInt(key, 0) == 1; }

void CGameSettings::AwardMedal(TString key) {
    if (HasMedal(key)) return;
    // "Medals_Avail" is set only when a new medal was actually written.
    if (SetPlayerInt(key, 1)) SetMedalsAvailable(true);
}

void CGameSettings::SetMedalsAvailable(bool available) { SetPlayerInt("Medals_Avail", available ? 1 : 0); }

bool CGameSettings::AreMedalsAvailForSubmit() const { return GetPlayerInt("Medals_Avail", 0) == 1; }

TString CGameSettings::GetMedalsXml() const {
    TString xml;
    // Follows kMedalKeys' order.
    for (const char* key : kMedalKeys)
        if (HasMedal(key)) xml += TString::Format("<medal name=\"%s\" per=\"game\"/>\n", key);
    return xml;
}

bool CGameSettings::AreAllLevelsTopState() const {
    for (int shop = 0; shop < CareerRecord::kShops; ++shop)
        for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level)
            if (GetPlayerInt(LevelStateKey(shop, level), 0) != kTopLevelState) return false;
    return true;
}

void CGameSettings::SetAllLevelsTopState() {
    for (int shop = 0; shop < CareerRecord::kShops; ++shop)
        for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level) {
            // This level is left as it is, so the map keeps one level to finish by playing.
            if (shop == 2 && level == 2) continue;
            SetPlayerInt(LevelStateKey(shop, level), kTopLevelState);
        }
}

bool CGameSettings::HasUpgrade(TString key) const { return GetPlayerInt(UpgradePreference(key), 0) != 0; }

void CGameSettings::QuitToMainMenu() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) return;
    // Stops at a modal window without a parent, the bottom one; each pass pops the window now on
    // top.
    for (TWindow* top = manager->GetTopModal(); top && top->GetParent(); top = manager->GetTopModal()) {
        manager->DoPopModal(top->GetIdString());
        // A window the manager would not close would hold the loop for ever.
        if (manager->GetTopModal() == top) {
            DebugLog("QuitToMainMenu: window %s stays open", top->GetIdString().CStr());
            return;
        }
    }
}

// Any non-empty "shop" setting skips the splash screens.
bool CGameSettings::SkipSplashScreens() const { return !TPlatform::GetConfig("shop", "").IsEmpty(); }

void CGameSettings::LaunchPrivacyPolicy() {
    const TString address = TPlatform::GetConfig("privacyurl", "");
    if (address.IsEmpty()) {
        DebugLog("No privacy policy address is set (privacyurl)");
        return;
    }
    if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenURL(address.CStr());
}
