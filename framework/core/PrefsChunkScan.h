// The first step of reading a preferences file: its bytes become the run of steps the writer took
// (install keys, user records, pairs), with the places where chunks were lost marked. A sealed
// file tells which chunk each sound one is and what most lost ones were; a file without a seal is
// taken by the structure of its chunks alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/PrefsChunks.h"
#include "framework/core/TCipher.h"
#include "framework/core/TString.h"

namespace prefs_chunks {

// What a damaged file's report holds: the first few things found wrong, then how many more.
class DamageNotes {
public:
    template <typename... Args>
    void Add(const char* format, Args... args) {
        if (notes_.size() < kMostNotes) {
            notes_.push_back(TString::Format(format, args...).CStr());
        } else {
            ++dropped_;
        }
    }
    std::vector<std::string> Take() {
        std::vector<std::string> notes = std::move(notes_);
        if (dropped_ > 0) notes.push_back(TString::Format("%zu more", dropped_).CStr());
        return notes;
    }

private:
    static constexpr std::size_t kMostNotes = 6;
    std::vector<std::string> notes_;
    std::size_t dropped_ = 0;
};

struct Step {
    enum class Kind {
        kInstallKey,
        kUser,
        kPair,
        // One or more chunks that were refused, cut away or removed.
        kLost,
    };
    Kind kind = Kind::kLost;
    // Where in the file it was found (for a loss: where it begins, or the end of the file).
    std::size_t at = 0;
    // The install key, or the pair's key.
    TString text;
    std::string value;
    unsigned index = 0;
    // A user index as the writer wrote it (proved by the seal); else as read, maybe damaged.
    bool sure = false;
    // The user record's chunk itself was lost: the seal tells what it was.
    bool recovered = false;
    // How many user records the lost chunks could have started: none when the seal shows what
    // they were.
    std::size_t lostUsers = 0;
    // What is known of an install key chunk among the lost ones: the sum it had as written, the
    // damaged payload found; or the mark an earlier start wrote.
    LostKeyMark mark;
    // The loss is an install key chunk: what follows belongs to another installation.
    bool startsInstall = false;
    // An installation an earlier start kept apart (its key lost then): nothing was lost now.
    bool keptApart = false;
};

struct Scan {
    std::vector<Step> steps;
    // The first chunk's install key, lower-cased; empty when it could not be read.
    TString firstKey;
    // No chunk after the first deciphers (and the first does not): the key is not the file's.
    bool keyMismatch = false;
    // The first chunk is sound but no install key: the file is in no form this reader knows.
    bool foreign = false;
    bool sealed = false;
};

// `knownKeys` are install keys a lost install key chunk may be recognised as (the loading one).
Scan ScanChunks(const std::string& file, TCipher& cipher, const std::vector<TString>& knownKeys, DamageNotes& notes);

// A chunk's bytes as the writer makes them.
std::string ChunkBytes(const char* tag, const std::string& payload);
std::string UserChunkPayload(std::size_t index);
std::string EncipheredPayload(TCipher& cipher, const std::string& plain);
// CRC-32 of bytes, going on from `sum`; ChunkSum starts afresh.
std::uint32_t Crc32(std::uint32_t sum, const char* bytes, std::size_t size);
std::uint32_t ChunkSum(const std::string& bytes);

}  // namespace prefs_chunks
