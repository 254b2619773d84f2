// The saved local scores, "user:hiscore.dat": the remembered accounts and the local tables as an
// XML text, enciphered as raw bytes (text and its terminating NUL), followed by one enciphered
// 8-byte block holding a checksum of the enciphered text.
#pragma once

#include <cstdint>
#include <map>
#include <string>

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
