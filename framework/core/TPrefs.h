#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/PrefsChunks.h"
#include "framework/core/PreviousCopyKeeper.h"
#include "framework/core/StoreRefusal.h"
#include "framework/core/TCipher.h"
#include "framework/core/TString.h"

// The preferences store: string keys with string or binary values, one set shared by all players
// (user -1) and one per player, kept in memory and written whole to "user:prefs.dat".
//
// The file is a run of chunks (tag, 32-bit length, payload): "IKEY" an install key, "USER" a
// 16-bit user index, "KVPR" a key and its value; every payload but "USER" is enciphered with the
// key text of the setting "encryptionkey". Values are partitioned by install key, so one file can
// carry several installations; the store works on the current one ("install.txt", else the setting
// "installkey", else "unknown").
//
// Saving replaces the file through a temporary file, so a failed save keeps the old one, and keeps
// the last good file as "user:prefs.dat.previous" (see PreviousCopyKeeper). A damaged file loads
// every record that is sound, and what the repair could not keep comes back from the previous copy
// when that reads whole (one log line per player given back); the damage, with any repairs the
// store's user notes, is reported in one log line, and the file as found is kept as
// "user:prefs.dat.damaged" before any save can replace it.
//
// A file that is there but cannot be taken (not a regular file, over kMaxFileBytes, refused by the
// system, or written with another key), and any file while there is no key, is neither read nor
// written this session: the store starts empty and saves nothing, and says so once in the log.
class TPrefs {
public:
    // The writer makes a few hundred KiB at most; anything far beyond is not a profile.
    static constexpr std::uint64_t kMaxFileBytes = 16ull * 1024 * 1024;

    // `playerKeys` are keys only a player's record holds: a record with one of them is never taken
    // for the shared values. The first of them is the player's name, by which the previous copy's
    // record of a player is found.
    explicit TPrefs(bool savingEnabled, std::vector<TString> playerKeys = {});

    void GetString(TString& out, TString key, TString fallback, int user) const;
    int GetInt(TString key, int fallback, int user) const;
    // 0 when copied; the value's length when buffer is null or smaller; -1 when the key is absent;
    // 0 when the user does not exist.
    int GetData(TString key, void* buffer, int size, int user) const;

    // Each returns false when the value was not stored (a user outside -1..1023, a record too large
    // for the file) or when `save` was asked and saving failed; both are logged, and the old file stays.
    bool SetString(TString key, TString value, int user, bool save);
    bool SetInt(TString key, int value, int user, bool save);
    bool SetData(TString key, const void* data, int length, int user, bool save);

    // The keys the user has, in order; none when the user does not exist.
    std::vector<TString> GetKeys(int user) const;

    int GetUserCount() const;
    // Removes a user, from the previous copy too (at the next save); later users move down one
    // index. Does not save.
    void DeleteUser(int user);

    // Writes the whole store; true when written (or when saving is disabled).
    bool Save();

    const TString& GetInstallKey() const { return installKey_; }

    // Why the file is neither read nor written this session; none while it is used as asked.
    const StoreRefusal& GetRefusal() const { return refusal_; }

    // What the load found wrong with the file, one short phrase each; empty when it was read whole.
    const std::vector<std::string>& GetLoadDamage() const { return loadDamage_; }
    // Adds a repair the store's user made to what it read ("player 2 had no name") to the report.
    void NoteRepair(const TString& what);
    // When the load found damage or repairs were noted: one log line says what, and the file as
    // found is kept as "user:prefs.dat.damaged" (nothing with saving disabled). Reports once; every
    // save asks first, so the copy is kept before the file is replaced.
    void ReportRepairs();

private:
    using ValueMap = prefs_chunks::ValueMap;
    using Users = prefs_chunks::Users;
    // What one file holds.
    struct Content {
        prefs_chunks::Installs installs;
        std::vector<prefs_chunks::LostInstall> lost;
    };

    void Load();
    // Reading and writing stop for the session, with one log line saying why.
    void Refuse(const StoreRefusal& refusal, const std::string& why);
    // True when the whole file was read.
    bool LoadXml(bool adoptInstallKey);
    // The previous copy, when it reads whole.
    std::optional<Content> ReadPrevious();
    // After a damaged load: what the repair could not keep comes back from the previous copy, one
    // log line for each player given back. False, with a line, when the copy is not this file's.
    bool TakeBackFrom(const Content& previous);
    void ForgetInPrevious(const ValueMap& leaving, int user);
    TString NameKey() const;
    TString NameOf(const ValueMap& values) const;
    // Reads "install.txt": true when it exists and is empty (the install key then comes from the file).
    bool ReadInstallFile();
    void UseInstallKey(TString key);
    const ValueMap* FindUser(int user) const;
    ValueMap* GrowToUser(int user);

    TCipher cipher_;
    prefs_chunks::Installs installs_;
    std::vector<prefs_chunks::LostInstall> lost_;
    // Installations the reader gave players to by their place in a damaged file alone.
    std::vector<TString> guessed_;
    std::vector<TString> playerKeys_;
    StoreRefusal refusal_;
    Users* currentUsers_ = nullptr;
    TString keyText_;
    TString fileName_ = "user:prefs.dat";
    PreviousCopyKeeper keeper_{fileName_, 0644};
    // What the previous copy holds from the next save on: the file on disk when it is good, else
    // the previous copy as read; none when neither is known whole.
    std::optional<Content> previous_;
    TString installKey_;
    bool savingEnabled_;
    // The file's bytes as found, until the report keeps them.
    std::string found_;
    std::vector<std::string> loadDamage_;
    std::vector<std::string> repairs_;
    bool reported_ = false;
};
