/*
 * Keeps preference values per installation and player in an encrypted file. The constructor loads
 * at once: the file is read either in an older XML form, rewritten straight away when saving is
 * enabled, or in chunks; a missing key, an unreadable file or one written with another key sets a
 * refusal after which Save writes nothing. Damaged or incomplete data is taken back from the
 * keeper's previous copy when that copy belongs to this file. installs_ maps each lower-case
 * install key to a list of value maps, where user -1 is slot 0 and player n is slot n + 1;
 * currentUsers_ points at this installation's list and every getter and setter works through it.
 * Save writes the chunk image through the keeper and makes it the new previous copy.
 */
#include "framework/core/TPrefs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "framework/core/DamagedFileCopy.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/FileNames.h"
#include "framework/core/PrefsTakeBack.h"
#include "framework/core/TSettingsMap.h"
#include "framework/core/TXmlNode.h"
#include "framework/core/WholeFileRead.h"

namespace {

// The read loop stops once this many bytes are collected, so up to 255 more can come from the last
// read.
constexpr int kInstallFileMaxBytes = 4096;

TString Lower(TString text) {
    text.ToLower();
    return text;
}

// The text of bytes up to their first NUL.
TString TextOf(const std::string& bytes) { return TString(bytes.c_str()); }

// The older XML form's checksum: each byte, as a signed 8-bit value, shifted by 8 x (index mod 4)
// and XORed together.
std::int32_t XmlChecksum(const std::string& text) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Sign extension matters: "A" then byte 0x80 gives 0x41, then 0xFFFFFF80 shifted by 8 is
        // 0xFFFF8000, for a sum of 0xFFFF8041.
        const auto widened = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(text[i])));
        sum ^= widened << (8 * (i % 4));
    }
    return static_cast<std::int32_t>(sum);
}

}  // namespace

TPrefs::TPrefs(bool savingEnabled, std::vector<TString> playerKeys)
    : cipher_(TSettingsMap::Get("encryptionkey", "")),
      playerKeys_(std::move(playerKeys)),
      keyText_(TSettingsMap::Get("encryptionkey", "")),
      savingEnabled_(savingEnabled) {
    installKey_ = TSettingsMap::Get("installkey", "");
    // An empty setting is replaced by "unknown", which UseInstallKey then uses as the map key.
    if (installKey_.Length() == 0) installKey_ = "unknown";
    Load();
}

void TPrefs::Refuse(const StoreRefusal& refusal, const std::string& why) {
    // Once set, Save returns true without writing, so the file found stays as it is.
    refusal_ = refusal;
    const TString path = ResolvePath(fileName_, false);
    DebugLog("%s (%s) %s: the game starts without its players, and nothing is written over it this session",
             fileName_.CStr(), path.CStr(), why.c_str());
}

void TPrefs::UseInstallKey(TString key) {
    installKey_ = Lower(key);
    // Creates an empty list for a new key; must be called again whenever installs_ is cleared,
    // since currentUsers_ points into it.
    currentUsers_ = &installs_[installKey_];
}

// True when install.txt is missing or empty, meaning Load may adopt the first key the preference
// file holds; false when the file supplied the key.
bool TPrefs::ReadInstallFile() {
    TFile* file = FileOpen("install.txt", kFileModeReadText);
    if (!file) return false;
    std::string text;
    char buffer[256];
    while (text.size() < kInstallFileMaxBytes) {
        const unsigned got = FileRead(file, buffer, sizeof buffer);
        if (got == 0) break;
        text.append(buffer, got);
    }
    FileClose(file);
    if (text.empty()) return true;
    // Taken up to its first NUL byte; UseInstallKey lower-cases it.
    installKey_ = text.c_str();
    return false;
}

void TPrefs::Load() {
    const bool adoptInstallKey = ReadInstallFile();
    // Done before any early return, so currentUsers_ is valid even for a refused load.
    UseInstallKey(installKey_);

    // Without the key nothing can be told apart from damage, and a save would make every player's
    // records unreadable once the key is back.
    if (keyText_.IsEmpty()) {
        Refuse({StoreRefusal::Cause::kNoKey, 0},
               "cannot be read: there is no encryption key (settings.xml is damaged or lacks \"encryptionkey\")");
        return;
    }
    WholeFile file = ReadWholeFile(fileName_, kMaxFileBytes);
    if (file.Refused()) {
        Refuse(StoreRefusal::Of(file), file.Why());
        return;
    }
    const bool present = file.outcome == WholeFile::Outcome::kRead;
    found_ = std::move(file.bytes);
    // The older form begins with the two bytes "<>".
    const bool xmlForm = found_.size() >= 2 && found_[0] == '<' && found_[1] == '>';
    if (xmlForm) {
        if (!LoadXml(adoptInstallKey)) loadDamage_.push_back("its older form could not be read");
        // The older form is always rewritten at once; Save first runs ReportRepairs, which passes
        // the found bytes to KeepDamagedCopy when reading failed and saving is enabled.
        Save();
        return;
    }
    prefs_chunks::ReadResult result = prefs_chunks::ReadChunks(
        found_, cipher_, prefs_chunks::ReadOptions{Lower(installKey_), playerKeys_}, installs_);
    if (result.keyMismatch) {
        // Everything read is dropped and currentUsers_ re-pointed, and the refusal keeps the file
        // untouched.
        installs_.clear();
        found_.clear();
        UseInstallKey(installKey_);
        Refuse({StoreRefusal::Cause::kOtherKey, 0},
               "was written with another key: nothing in it deciphers with this installation's \"encryptionkey\"");
        return;
    }
    loadDamage_ = std::move(result.damage);
    lost_ = std::move(result.lost);
    // The file's first key is adopted only when install.txt gave none.
    if (adoptInstallKey && !result.firstKey.IsEmpty()) installKey_ = result.firstKey;
    UseInstallKey(installKey_);
    if (result.adopted)
        DebugLog("%s: the players from byte %zu on had lost their install key, and nothing tells whose they are: "
                 "this installation (%s) has no players of its own and takes them",
                 fileName_.CStr(), *result.adopted, installKey_.CStr());
    const bool lostNow = std::any_of(lost_.begin(), lost_.end(),
                                     [](const prefs_chunks::LostInstall& run) { return !run.keptEarlier; });
    // The clean case: the bytes go to keeper_.FileReadWhole and the previous copy is taken to be
    // the current content, without reading the older copy.
    if (loadDamage_.empty() && result.sealed && !lostNow) {
        keeper_.FileReadWhole(found_);
        previous_ = Content{installs_, lost_};
        return;
    }
    guessed_ = std::move(result.guessed);
    previous_ = ReadPrevious();
    // A file cut to nothing (what a crash leaves of a file that was never flushed) holds no damage
    // to keep, but no player either.
    if (previous_ && (!loadDamage_.empty() || lostNow || (present && found_.empty())) && !TakeBackFrom(*previous_))
        previous_.reset();
    for (std::string& note : prefs_chunks::KeptApartNotes(lost_)) loadDamage_.push_back(std::move(note));
}

std::optional<TPrefs::Content> TPrefs::ReadPrevious() {
    const WholeFile file = keeper_.ReadPrevious(kMaxFileBytes);
    if (file.outcome != WholeFile::Outcome::kRead) return std::nullopt;
    Content previous;
    prefs_chunks::ReadResult result = prefs_chunks::ReadChunks(
        file.bytes, cipher_, prefs_chunks::ReadOptions{Lower(installKey_), playerKeys_}, previous.installs);
    // Only a copy with the same key, sealed and without damage, is used.
    if (result.keyMismatch || !result.sealed || !result.damage.empty()) {
        DebugLog("%s is not whole either, so nothing is taken from it", keeper_.PreviousName().CStr());
        return std::nullopt;
    }
    previous.lost = std::move(result.lost);
    return previous;
}

// The first player key names a player; "name" when none is given.
TString TPrefs::NameKey() const { return playerKeys_.empty() ? TString("name") : playerKeys_.front(); }

TString TPrefs::NameOf(const ValueMap& values) const {
    const auto found = values.find(NameKey());
    // Stored strings hold a trailing NUL, so TextOf gives the text without it.
    return found == values.end() ? TString() : TextOf(found->second);
}

bool TPrefs::TakeBackFrom(const Content& previous) {
    const std::string time = keeper_.PreviousTime();
    const TString copy = keeper_.PreviousName();
    if (!prefs_chunks::PreviousBelongs(installs_, lost_, previous.installs, NameKey())) {
        DebugLog("%s, saved %s, shares no player and no shared values with %s: it is not this file's older copy, "
                 "and nothing is taken from it",
                 copy.CStr(), time.c_str(), fileName_.CStr());
        return false;
    }
    for (const prefs_chunks::GivenBack& back :
         prefs_chunks::TakeBackFromPrevious(installs_, lost_, guessed_, previous.installs, NameKey())) {
        const TString where =
            back.install == installKey_ ? TString() : TString::Format(" (installation %s)", back.install.CStr());
        if (back.players > 0) {
            DebugLog("%s: %zu players whose install key was lost went back to their installation (%s), whose players "
                     "they are in %s, saved %s",
                     fileName_.CStr(), back.players, back.install.CStr(), copy.CStr(), time.c_str());
        } else if (back.name) {
            DebugLog("%s: player \"%s\"%s was given back from %s, saved %s", fileName_.CStr(), back.name->CStr(),
                     where.CStr(), copy.CStr(), time.c_str());
        } else {
            DebugLog("%s: the shared settings%s were given back from %s, saved %s", fileName_.CStr(), where.CStr(),
                     copy.CStr(), time.c_str());
        }
    }
    return true;
}

void TPrefs::NoteRepair(const TString& what) { repairs_.push_back(what.CStr()); }

void TPrefs::ReportRepairs() {
    std::vector<std::string> all = loadDamage_;
    all.insert(all.end(), repairs_.begin(), repairs_.end());
    // Until something is reported the bytes found stay: a save of the older form, made while
    // loading, comes before the repairs the store's user notes.
    if (reported_ || all.empty() || !savingEnabled_) return;
    // Reported at most once per object, so later saves keep no further copies.
    reported_ = true;
    std::string what = "was damaged and repaired at start (";
    for (std::size_t i = 0; i < all.size(); ++i) what += (i ? "; " : "") + all[i];
    what += ")";
    ::KeepDamagedCopy(fileName_, found_.data(), found_.size(), 0644, what.c_str());
    found_.clear();
    found_.shrink_to_fit();
}

bool TPrefs::LoadXml(bool adoptInstallKey) {
    TXmlNode document;
    TXmlNode file;
    if (keyText_.Length() > 0) {
        file.Load(fileName_.CStr());
        const TXmlNode* data1 = file.FindChild("data1");
        const TXmlNode* data2 = file.FindChild("data2");
        // A file without both parts counts as unreadable, as does a checksum mismatch.
        if (!data1 || !data2) return false;
        const TString inner = cipher_.DecryptToString(data1->GetAttribute("data"));
        if (XmlChecksum(inner.CStr()) != data2->GetAttribute("data").ToInt()) return false;
        document.LoadFromString(inner.CStr(), inner.Length());
    } else {
        document.Load(fileName_.CStr());
    }

    std::vector<TXmlNode*> installs;
    TString name;
    TXmlNode* child = nullptr;
    document.ResetChildIterator();
    while (document.GetNextChild(name, child)) {
        // Installs are gathered from the top level and one level below.
        if (name == TString("install")) installs.push_back(child);
        TString innerName;
        TXmlNode* grandChild = nullptr;
        child->ResetChildIterator();
        while (child->GetNextChild(innerName, grandChild))
            if (innerName == TString("install")) installs.push_back(grandChild);
    }
    if (adoptInstallKey && !installs.empty()) installKey_ = installs.front()->GetAttribute("nginstallkey");

    for (TXmlNode* install : installs) {
        Users& users = installs_[Lower(install->GetAttribute("nginstallkey"))];
        // A later install with the same lower-case key replaces an earlier one's players.
        users.clear();
        TXmlNode* element = nullptr;
        install->ResetChildIterator();
        while (install->GetNextChild(name, element)) {
            ValueMap values;
            TString key, value;
            element->ResetAttributeIterator();
            while (element->GetNextAttribute(key, value)) values[key] = std::string(value.CStr(), value.Length() + 1);
            users.push_back(values);
        }
    }
    UseInstallKey(installKey_);
    return true;
}

const TPrefs::ValueMap* TPrefs::FindUser(int user) const {
    // user -1 is slot 0; anything below, or beyond the list, finds nothing.
    if (user < -1) return nullptr;
    const std::size_t index = static_cast<std::size_t>(user + 1);
    return index < currentUsers_->size() ? &(*currentUsers_)[index] : nullptr;
}

TPrefs::ValueMap* TPrefs::GrowToUser(int user) {
    if (user < -1 || user >= static_cast<int>(prefs_chunks::kMaxUserIndex)) return nullptr;
    const std::size_t index = static_cast<std::size_t>(user + 1);
    // Pads with empty maps: asking for user 3 on a two-slot list grows it to five slots.
    if (currentUsers_->size() < index + 1) currentUsers_->resize(index + 1);
    return &(*currentUsers_)[index];
}

void TPrefs::GetString(TString& out, TString key, TString fallback, int user) const {
    const ValueMap* values = FindUser(user);
    const auto found = values ? values->find(key) : ValueMap::const_iterator();
    out = values && found != values->end() ? TextOf(found->second) : fallback;
}

int TPrefs::GetInt(TString key, int fallback, int user) const {
    TString text;
    // The fallback goes through text, so GetInt returns what ToInt makes of whichever value is
    // found.
    GetString(text, key, TString::Format("%d", fallback), user);
    return text.ToInt();
}

// Returns 0 with no such user, -1 with no such key, the needed length when buffer is null or too
// small, and 0 after copying.
int TPrefs::GetData(TString key, void* buffer, int size, int user) const {
    const ValueMap* values = FindUser(user);
    if (!values) return 0;
    const auto found = values->find(key);
    if (found == values->end()) return -1;
    const int length = static_cast<int>(found->second.size());
    if (!buffer || size < length) return length;
    std::memcpy(buffer, found->second.data(), found->second.size());
    return 0;
}

bool TPrefs::SetString(TString key, TString value, int user, bool save) {
    return SetData(key, value.CStr(), static_cast<int>(value.Length() + 1), user, save);
}

bool TPrefs::SetInt(TString key, int value, int user, bool save) {
    return SetString(key, TString::Format("%d", value), user, save);
}

bool TPrefs::SetData(TString key, const void* data, int length, int user, bool save) {
    // A record the loader would refuse must never be written: it would hide every record after it.
    const std::size_t record = 2 + key.Length() + 1 + static_cast<std::size_t>(length < 0 ? 0 : length);
    if (key.Length() + 1 > prefs_chunks::kMaxKeyLength ||
        (record & ~std::size_t(7)) + 8 > prefs_chunks::kMaxChunkLength) {
        DebugLog("Preference %s not stored: %d bytes is too large", key.CStr(), length);
        return false;
    }
    ValueMap* values = GrowToUser(user);
    // A negative length passed the size check as 0 and is refused here.
    if (!values || length < 0) {
        DebugLog("Preference %s not stored for user %d", key.CStr(), user);
        return false;
    }
    (*values)[key] = std::string(static_cast<const char*>(data), static_cast<std::size_t>(length));
    // With save false the change stays in memory until a later Save.
    return save ? Save() : true;
}

std::vector<TString> TPrefs::GetKeys(int user) const {
    std::vector<TString> keys;
    if (const ValueMap* values = FindUser(user))
        for (const auto& [key, value] : *values) keys.push_back(key);
    return keys;
}

// Slot 0 is not a player, so a one-slot list gives 0 players.
int TPrefs::GetUserCount() const { return currentUsers_->empty() ? 0 : static_cast<int>(currentUsers_->size()) - 1; }

void TPrefs::DeleteUser(int user) {
    // The unsigned cast turns -1 and all negatives into huge values, so the shared slot cannot be
    // deleted.
    if (static_cast<unsigned>(user) >= static_cast<unsigned>(GetUserCount())) return;
    ForgetInPrevious((*currentUsers_)[static_cast<std::size_t>(user) + 1], user);
    currentUsers_->erase(currentUsers_->begin() + user + 1);
}

void TPrefs::ForgetInPrevious(const ValueMap& leaving, int user) {
    if (!previous_) return;
    // The same player in the previous copy: by name, or at the same place when neither has one;
    // or among players it kept apart, by name.
    const TString name = NameOf(leaving);
    auto forget = [&](Users& users, std::optional<std::size_t> place) {
        // Starts at 1 so the shared slot is never matched; only the first match is erased.
        for (std::size_t at = 1; at < users.size(); ++at) {
            const TString there = NameOf(users[at]);
            // An unnamed player matches only by place, which lost runs never pass, so there only
            // named players are found.
            if (name.IsEmpty() ? there.IsEmpty() && at == place : there == name) {
                users.erase(users.begin() + static_cast<long>(at));
                return true;
            }
        }
        return false;
    };
    const auto install = previous_->installs.find(installKey_);
    bool found = install != previous_->installs.end() && forget(install->second, static_cast<std::size_t>(user) + 1);
    for (auto run = previous_->lost.begin(); !found && run != previous_->lost.end(); ++run)
        found = forget(run->users, std::nullopt);
    // The previous copy is rewritten only when something was removed, so it no longer holds the
    // deleted player.
    if (found)
        keeper_.ReplacePrevious(prefs_chunks::WriteChunks(cipher_, previous_->installs, installKey_, previous_->lost));
}

bool TPrefs::Save() {
    // Disabled or refused: reports success and writes nothing.
    if (!savingEnabled_ || refusal_.IsSet()) return true;
    ReportRepairs();
    const std::string image = prefs_chunks::WriteChunks(cipher_, installs_, installKey_, lost_);
    if (!keeper_.Save(image.data(), image.size())) return false;
    // Only after a successful write does the saved content become the previous copy.
    previous_ = Content{installs_, lost_};
    return true;
}
