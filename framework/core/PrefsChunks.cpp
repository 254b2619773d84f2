/*
 * Turns installations and their players into chunk bytes and reads such bytes back. WriteChunks
 * lays out the chunks after the first with ChunkRun, which keeps each chunk's CRC in write order;
 * it then puts those sums, the file length and a CRC into a seal after the current install key in
 * the first chunk. ReadChunks hands the bytes to ScanChunks, feeds its steps to RecordBuilder, and
 * places the resulting runs. Lost installations are written behind an install key chunk that
 * carries a lost-key mark; LostKeyPayload makes that payload and ReadLostKeyPayload reads it back.
 */
#include "framework/core/PrefsChunks.h"

#include <cstdint>

#include "framework/core/PrefsChunkScan.h"
#include "framework/core/PrefsRecordBuilder.h"

namespace prefs_chunks {
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr char kSealMagic[] = "SEAL";
// Magic, self CRC, file length and chunk count, four bytes each, as the scanner reads them.
constexpr std::size_t kSealHeaderSize = 16;
// Begins the install key chunk before the players of an installation whose key was lost: no key
// text begins with a NUL, so no reader takes them for an installation's.
constexpr char kLostKeyMark[] = "\0lost";

// Little-endian, the byte order the scanner's ReadU32 reads.
void AppendU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The chunks after the first, and the sum of each in order for the seal.
class ChunkRun {
public:
    // The sum covers the header and the payload, so it matches the CRC the scanner takes over a
    // chunk's bytes in the file.
    void Add(const char* tag, const std::string& payload) {
        const std::string bytes = ChunkBytes(tag, payload);
        sums_.push_back(ChunkSum(bytes));
        bytes_ += bytes;
    }
    void AddUsers(TCipher& cipher, const Users& users) {
        for (std::size_t u = 0; u < users.size(); ++u) {
            Add("USER", UserChunkPayload(u));
            for (const auto& [key, value] : users[u]) {
                // The key's length counts its NUL, so the scanner's IsKeyText sees the key and its
                // one NUL in that many bytes.
                const std::size_t keyLength = key.Length() + 1;
                std::string record{static_cast<char>(keyLength & 0xFF), static_cast<char>((keyLength >> 8) & 0xFF)};
                record.append(key.CStr(), keyLength);
                record += value;
                Add("KVPR", EncipheredPayload(cipher, record));
            }
        }
    }
    void AddLost(TCipher& cipher, const LostInstall& install) {
        // With no payload kept, the mark is empty. A payload that begins with a NUL is never text,
        // so the scanner refuses it as a key and finds it by its sealed sum.
        Add("IKEY", install.keyPayload.empty() ? LostKeyPayload(cipher, {}) : install.keyPayload);
        AddUsers(cipher, install.users);
    }

    const std::string& Bytes() const { return bytes_; }
    const std::vector<std::uint32_t>& Sums() const { return sums_; }

private:
    std::string bytes_;
    std::vector<std::uint32_t> sums_;
};

}  // namespace

std::string LostKeyPayload(TCipher& cipher, const LostKeyMark& mark) {
    // sizeof counts the literal's closing NUL, so the prefix is six bytes: NUL, "lost", NUL. Then
    // a flag byte, the sum if the flag is 1, and what was found. With a sum and no found bytes
    // that is 6 + 1 + 4 = 11 plain bytes.
    std::string plain(kLostKeyMark, sizeof kLostKeyMark);
    plain += mark.keySum ? '\1' : '\0';
    if (mark.keySum) AppendU32(plain, *mark.keySum);
    return EncipheredPayload(cipher, plain + mark.found);
}

std::optional<LostKeyMark> ReadLostKeyPayload(TCipher& cipher, const std::string& payload) {
    const std::string prefix(kLostKeyMark, sizeof kLostKeyMark);
    const int size = cipher.Decrypt(payload.data(), static_cast<int>(payload.size()), nullptr, 0, false);
    // At least one byte must follow the prefix for the flag.
    if (size <= static_cast<int>(prefix.size())) return std::nullopt;
    std::string plain(static_cast<std::size_t>(size), '\0');
    if (cipher.Decrypt(payload.data(), static_cast<int>(payload.size()), plain.data(), size, false) != 0 ||
        plain.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    LostKeyMark mark;
    std::size_t at = prefix.size() + 1;
    // Any flag byte other than 1 reads as no sum.
    if (plain[prefix.size()] == '\1') {
        if (plain.size() < at + 4) return std::nullopt;
        const auto* b = reinterpret_cast<const std::uint8_t*>(plain.data() + at);
        mark.keySum =
            std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
        at += 4;
    }
    mark.found = plain.substr(at);
    return mark;
}

std::vector<std::string> KeptApartNotes(const std::vector<LostInstall>& lost) {
    std::vector<std::string> notes;
    for (const LostInstall& install : lost) {
        if (install.keptEarlier) continue;
        notes.push_back(install.at ? TString::Format("the users from byte %zu on had lost their install key; they are "
                                                     "kept apart and shown in no list",
                                                     *install.at)
                                         .CStr()
                                   : "players whose install key was lost are kept apart and shown in no list");
    }
    return notes;
}

// These are the bytes WriteChunks makes for that key's chunk, so a lost chunk can be matched by
// its sum in the seal.
std::uint32_t InstallKeyChunkSum(TCipher& cipher, const TString& key) {
    return ChunkSum(ChunkBytes("IKEY", EncipheredPayload(cipher, std::string(key.CStr(), key.Length() + 1))));
}

ReadResult ReadChunks(const std::string& file, TCipher& cipher, const ReadOptions& options, Installs& installs) {
    ReadResult result;
    DamageNotes notes;
    Scan scan = ScanChunks(file, cipher, {options.loadingKey}, notes);
    result.keyMismatch = scan.keyMismatch;
    result.sealed = scan.sealed;
    if (!scan.keyMismatch && !scan.foreign) {
        RecordBuilder builder(scan.firstKey, options.playerKeys, notes);
        for (const Step& step : scan.steps) builder.Add(step);
        std::vector<Run> runs = builder.Finish();
        result.firstKey = scan.firstKey;
        // Without a readable first key, the first run that has a key supplies it.
        for (const Run& run : runs)
            if (result.firstKey.IsEmpty() && run.key) result.firstKey = *run.key;
        PlaceRuns(std::move(runs), scan.firstKey, options.loadingKey, cipher, notes, installs, result);
    }
    result.damage = notes.Take();
    return result;
}

std::string WriteChunks(TCipher& cipher, const Installs& installs, const TString& currentKey,
                        const std::vector<LostInstall>& lost) {
    ChunkRun rest;
    // Lost installations with no `after` go first. Those whose `after` names no current
    // installation go last, so none is dropped.
    for (const LostInstall& install : lost)
        if (!install.after) rest.AddLost(cipher, install);
    for (const auto& [installKey, users] : installs) {
        rest.Add("IKEY", EncipheredPayload(cipher, std::string(installKey.CStr(), installKey.Length() + 1)));
        rest.AddUsers(cipher, users);
        for (const LostInstall& install : lost)
            if (install.after == installKey) rest.AddLost(cipher, install);
    }
    for (const LostInstall& install : lost)
        if (install.after && !installs.count(*install.after)) rest.AddLost(cipher, install);

    const std::vector<std::uint32_t>& sums = rest.Sums();
    const std::string keyText(currentKey.CStr(), currentKey.Length() + 1);
    std::string sealBody;
    const std::size_t firstPlainSize = keyText.size() + kSealHeaderSize + 4 * sums.size();
    // The seal holds the file's length before the first chunk is enciphered. The cipher is asked
    // only for its output size for that many plain bytes.
    const int firstPayloadSize = cipher.Encrypt(nullptr, static_cast<int>(firstPlainSize), nullptr, 0, false);
    AppendU32(sealBody, static_cast<std::uint32_t>(kHeaderSize + std::size_t(firstPayloadSize) + rest.Bytes().size()));
    AppendU32(sealBody, static_cast<std::uint32_t>(sums.size()));
    for (std::uint32_t sum : sums) AppendU32(sealBody, sum);
    std::string first = keyText + std::string(kSealMagic, 4);
    // The CRC goes on from the key text over the seal body, as ReadSeal checks it: CRC of the key,
    // then of the bytes from the length field on.
    AppendU32(first, Crc32(Crc32(0, keyText.data(), keyText.size()), sealBody.data(), sealBody.size()));
    first += sealBody;

    // The first chunk is the only one whose sum is not in the seal, since the seal sits inside it.
    return ChunkBytes("IKEY", EncipheredPayload(cipher, first)) + rest.Bytes();
}

}  // namespace prefs_chunks
