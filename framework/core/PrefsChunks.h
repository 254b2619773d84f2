// The chunk form of the preferences file: a run of chunks (4-letter tag, 32-bit length, payload),
// "IKEY" an install key, "USER" a 16-bit user index, "KVPR" a key and its value, every payload but
// "USER" enciphered. The first chunk is the current install key alone; then each install key in
// order with its users, from the shared values (index 0) up, each user's pairs in key order.
//
// The first chunk also carries a seal after its key's NUL (which readers that take the key as text
// never look at): the file's length and a CRC-32 of every later chunk. A reader can so tell a file
// cut at a chunk boundary, and a chunk whose bytes changed, from a sound one; files without a seal
// (written before it existed) are read by the structure of their chunks alone.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/TCipher.h"
#include "framework/core/TString.h"

namespace prefs_chunks {

// Element 0 holds the shared values, element n + 1 user n.
using ValueMap = std::map<TString, std::string>;
using Users = std::vector<ValueMap>;
using Installs = std::map<TString, Users>;

// The reader stops at this user index: a larger one is damage, never a reason to grow.
inline constexpr unsigned kMaxUserIndex = 1024;
inline constexpr std::uint32_t kMaxChunkLength = 4194304;
inline constexpr std::size_t kMaxKeyLength = 0xFFFF;

// The players of an installation whose install key was lost: they are kept apart, shown in no
// list and written back as they were found, at the place they were found.
struct LostInstall {
    // The install key whose players came before them in the file; none when they came first.
    std::optional<TString> after;
    // The payload of the install key chunk written before them: one that deciphers to no key (a
    // NUL first), so that no reader takes them for an installation's, holding the mark below.
    std::string keyPayload;
    Users users;
    // Where they begin in the file read, when known.
    std::optional<std::size_t> at;
    // An earlier start kept them apart and wrote them so: nothing of them was lost now.
    bool keptEarlier = false;
};

// For the report of a damaged file: one phrase for each run of players this read found without
// their install key and that is still kept apart.
std::vector<std::string> KeptApartNotes(const std::vector<LostInstall>& lost);

struct ReadOptions {
    // The installation being loaded: players whose install key was lost are taken as its when
    // they can be no other's.
    TString loadingKey;
    // Keys only a player's record holds ("name"): a record with one is never the shared values.
    std::vector<TString> playerKeys;
};

struct ReadResult {
    // The first chunk's install key, lower-cased; else the first install key read; empty when none
    // was read.
    TString firstKey;
    // One short phrase per thing found wrong ("a damaged record at byte 332 was skipped"); empty
    // when the file was read whole.
    std::vector<std::string> damage;
    // Nothing after the first chunk deciphers: the file was written with another key, or the key
    // is wrong. It is not damage, and nothing was read.
    bool keyMismatch = false;
    // The first chunk's seal is sound: with no damage, every chunk was checked.
    bool sealed = false;
    // Installations whose players were taken for theirs by their place in the file alone, their
    // install key lost.
    std::vector<TString> guessed;
    std::vector<LostInstall> lost;
    // Where the players begin that the loading installation took, having none of its own, when
    // their install key was lost and no installation the file names fits them (their key is also
    // in `guessed`).
    std::optional<std::size_t> adopted;
};

// Reads every install key's users from a file image into `installs`. Damage costs only the damaged
// chunks:
// - a refused chunk is skipped and reading goes on at the next sound chunk;
// - a sealed file shows which chunks were lost, and a lost user record keeps its place, so that
//   the records after it keep their index and the pairs that survive it stay its own;
// - in a file without a seal, a user index out of order is read as the next user, unless chunks
//   were lost just before it and the index is one they could have held;
// - pairs are never given to a user whose record they cannot belong to;
// - the users of an installation whose install key was lost are taken as the loading one's only
//   when they can be no other's, else kept apart; but an installation with no players of its own
//   takes one such run that no installation the file names fits, so that no player whose bytes
//   are whole is hidden for good.
// A file whose first chunk is readable but no "IKEY" is not read at all.
ReadResult ReadChunks(const std::string& file, TCipher& cipher, const ReadOptions& options, Installs& installs);

// What the install key chunk before players whose key was lost holds, so that a start of their own
// installation knows them again: the sum their key chunk had as written, when the seal told it;
// and the last bytes lost before them (up to 4 KiB), which end with their key chunk's payload
// when only its header was hit, and hold a damaged key chunk's payload as found.
struct LostKeyMark {
    std::optional<std::uint32_t> keySum;
    std::string found;
};
std::string LostKeyPayload(TCipher& cipher, const LostKeyMark& mark);
// The mark such a payload holds; none when it is not one.
std::optional<LostKeyMark> ReadLostKeyPayload(TCipher& cipher, const std::string& payload);
// The sum of the install key chunk the writer makes for a key.
std::uint32_t InstallKeyChunkSum(TCipher& cipher, const TString& key);

// The file image of every install key's users, the current key first, sealed; the players of
// lost installations at their places.
std::string WriteChunks(TCipher& cipher, const Installs& installs, const TString& currentKey,
                        const std::vector<LostInstall>& lost = {});

}  // namespace prefs_chunks
