// The saved local scores, "user:hiscore.dat": the remembered accounts and the local tables as an
// XML text, enciphered as raw bytes (text and its terminating NUL), followed by one enciphered
// 8-byte block holding a checksum of the enciphered text.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "framework/core/PreviousCopyKeeper.h"
#include "framework/core/StoreRefusal.h"
#include "framework/core/TCipher.h"
#include "framework/core/TString.h"
#include "framework/online/HiscoreTypes.h"

struct SavedHiscores {
    // Keyed by player name.
    std::map<TString, HiscoreAccount> accounts;
    // Keyed by table type.
    std::map<TString, HiscoreTable> tables;
};

// The checksum of the enciphered text: byte i XORed into byte i mod 4 of a little-endian word.
std::uint32_t SavedHiscoresChecksum(const std::uint8_t* bytes, std::size_t size);

// The plain XML text of the saved scores.
std::string SavedHiscoresText(const SavedHiscores& saved);
// The whole file.
std::string EncodeSavedHiscores(const SavedHiscores& saved, TCipher& cipher);
// The whole file around any text (its NUL is added).
std::string EncodeSavedHiscoresText(std::string text, TCipher& cipher);

enum class SavedHiscoresRead {
    kLoaded,
    kIgnored,  // too short to hold anything
    kDamaged,  // the checksum does not match or the text does not decipher
};
// Reads a whole file; `saved` is filled only when it is kLoaded. At most kMaxLocalScores rows of a
// table are read.
SavedHiscoresRead DecodeSavedHiscores(const std::string& bytes, TCipher& cipher, SavedHiscores& saved);

// Loads the file through the file layer. A file that is there but is not a regular file, is larger
// than 4 MiB or cannot be read is refused with one log line, and the refusal returned: nothing may
// be written over it this session. A damaged one is logged and, when keepDamagedCopy is set, kept
// beside it before any save can replace it.
StoreRefusal LoadSavedHiscores(const TString& fileName, TCipher& cipher, SavedHiscores& saved, bool keepDamagedCopy);
// Saves the file, readable by its owner only (it holds passwords). False when it failed (logged).
bool SaveSavedHiscores(const TString& fileName, TCipher& cipher, const SavedHiscores& saved);

// Removes the player's remembered account and, with `rows`, their rows (the tables ranked anew).
void ForgetPlayerIn(SavedHiscores& saved, const TString& player, bool rows);

// The file with its previous good copy beside it ("user:hiscore.dat.previous", see
// PreviousCopyKeeper): a damaged file costs at most the scores and accounts of its last save.
class SavedHiscoresFile {
public:
    explicit SavedHiscoresFile(TString fileName) : keeper_(std::move(fileName), 0600, "HiScores: ") {}

    // As LoadSavedHiscores; when the file is there but damaged, the scores and accounts are those
    // of the previous copy if it reads whole and is the file's own (one log line names it and its
    // time): what can still be read of the damaged file holds one of its scores or accounts, or no
    // score at all. Else, or when the copy cannot be read whole, one line says it was not used.
    StoreRefusal Load(TCipher& cipher, SavedHiscores& saved, bool keepDamagedCopy);
    bool Save(TCipher& cipher, const SavedHiscores& saved);
    // The player's account, and with `rows` their rows, leave the previous copy too (from the next
    // save on): what the player asked to be forgotten never comes back from it.
    void Forget(TCipher& cipher, const TString& player, bool rows);

private:
    PreviousCopyKeeper keeper_;
    // What the previous copy holds from the next save on; none when it is not known whole.
    std::optional<SavedHiscores> previous_;
};
