// The game's store of player profiles and progress: the preferences store with one map shared by
// every player (user -1) and one per player, the hiscore service, the current player and their
// career record, sound and display settings, the game mode, medals, and the profile operations
// the menu and option scripts call.
//
// Players are numbered from 0 in the order they were created; "curuser" in the shared map names
// the current one (-1: none). Every write is saved at once, and every write of a player's value
// goes through one guarded path: with no current player it writes nothing, so that no value lands
// in the shared map or makes a nameless player.
//
// A start repairs what a damaged profile file left: players of whom nothing was read are dropped,
// a player without a usable name gets a stand-in name, volumes and mute are brought into range and
// "curuser" names a player whenever players exist. The repairs are logged in one line with the
// damage the store found, and the file as found is kept beside it.
#pragma once

#include <memory>

#include "framework/core/TPrefs.h"
#include "framework/core/TString.h"
#include "framework/online/TNgHiscores.h"
#include "framework/script/LuaBinding.h"
#include "game/shell/CareerRecord.h"

class TScript;

class CGameSettings {
public:
    static constexpr int kStoryMode = 0;
    static constexpr int kModeCount = 4;
    // The player list shows ten players; no more are made.
    static constexpr int kMaxPlayers = 10;

    // Replaces the instance: binds the script functions in the script's state (none without one),
    // opens the preferences store and the hiscore service (the setting "encryptionkey" must be
    // set) and switches to the player stored as current.
    static void Create(TScript* script);
    // Saves the current career and closes the store and the hiscore service; the script functions
    // are unbound.
    static void Destroy();
    static CGameSettings* GetInstance();

    ~CGameSettings();
    CGameSettings(const CGameSettings&) = delete;
    CGameSettings& operator=(const CGameSettings&) = delete;

    TPrefs* GetPrefs() { return prefs_.get(); }
    // What the player is told at the start when the profile or the saved scores could not be read
    // and are left as they were: that this session's progress will not be kept, and why. Empty
    // when both are in use.
    TString GetSavingNote() const;
    // Knows the current player and the current mode's score table.
    TNgHiscores* GetHiscores() { return hiscores_.get(); }

    // Players.
    int GetCurrentUser() const;
    int GetUserCount() const;
    TString GetUserName(int user) const;
    TString GetCurrentUserName() const;
    // A name as the player typed it, without the blanks before and after it: the name players
    // are known by. A name of blanks only is empty.
    static TString TrimmedName(const TString& name);
    // Names are compared trimmed.
    bool IsNameInUse(TString name) const;
    // Indexes outside -1 .. count - 1 are ignored. With -1 (no player) the career is a fresh one
    // and the hiscore service knows no player.
    void SwitchUser(int user);
    void ChangeUsers(int user);
    // The name is trimmed first; one that is then empty, longer than 255 bytes or holds a control
    // byte is refused, and so is an eleventh player.
    void CreateNewUser(TString name);
    void ChangeCurrentUserName(TString name);
    // Removes the player's profile and everything the hiscore service kept under their name.
    void DeleteUser(int user);

    // The current player's values. With no current player reads give the fallback and writes
    // store nothing (false).
    int GetPlayerInt(const TString& key, int fallback) const;
    bool SetPlayerInt(const TString& key, int value);

    // The current player's career.
    CareerRecord& GetCareer() { return career_; }
    void ResetCareer();
    void LoadCareer();
    void SaveCareer();

    // Sound and display.
    void ApplyVolumes();
    void ApplyDisplayAndVolumes();
    bool ToggleFullScreen();
    void SaveFullScreen();
    bool IsFullScreen();
    void ToggleSoundMute();

    // Game mode: 0 story, 1 to 3 the endless difficulties.
    void SetCurrentGameMode(int mode);
    int GetCurrentGameMode() const { return gameMode_; }

    // Medals and levels.
    bool HasMedal(TString key) const;
    void AwardMedal(TString key);
    void SetMedalsAvailable(bool available);
    bool AreMedalsAvailForSubmit() const;
    // One "<medal .../>" line per medal the current player has, for the medal submission.
    TString GetMedalsXml() const;
    bool AreAllLevelsTopState() const;
    void SetAllLevelsTopState();
    // Whether the current player owns the upgrade in the current mode and shop.
    bool HasUpgrade(TString key) const;
    // Marks the upgrade owned in the current mode and shop, then saves the career (the money
    // spent on it).
    void BuyUpgrade(TString key);
    // Every upgrade of the current mode and shop is no longer owned; the endless money is 0.
    void ResetShopUpgrades();
    // The money of the current mode: the story money in story mode, else the endless money.
    int GetModeMoney() const;
    void SetModeMoney(int money);

    // Closes the modal windows down to the bottom one.
    void QuitToMainMenu();
    bool SkipSplashScreens() const;
    // Opens the address in the setting "privacyurl".
    void LaunchPrivacyPolicy();

private:
    explicit CGameSettings(TScript* script);

    void BindScriptFunctions(TScript* script);
    // Start repairs of what the profile file left (see above); each is noted with the store.
    void RepairProfiles();
    void DropEmptyPlayers(int& current);
    void RepairName(int user);
    void RepairLevel(int user, const char* key, int low, int high, int fallback);
    // True while the current player is one of the players (not -1, not a stale index).
    bool HasCurrentUser() const;
    // The one way a player's value is written: only to an existing player, saved at once unless
    // `save` is false (the next save takes it).
    bool WritePlayerData(int user, const TString& key, const void* data, int length, bool save = true);
    void StoreCareer(int user, bool save = true);
    void ApplyMasterVolume(int soundOff);
    // The preference that holds whether the upgrade is owned in the current mode and shop.
    TString UpgradePreference(const TString& key) const;

    std::unique_ptr<TPrefs> prefs_;
    std::unique_ptr<TNgHiscores> hiscores_;
    CareerRecord career_ = CareerRecord::Fresh();
    int gameMode_ = kStoryMode;
    // Last: its globals are cleared before anything they reach is gone.
    TLuaBindingSet bindings_;
};
