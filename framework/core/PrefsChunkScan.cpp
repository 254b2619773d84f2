#include "framework/core/PrefsChunkScan.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <unordered_map>

#include "framework/core/PrefsChunks.h"

namespace prefs_chunks {
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kUserChunkSize = kHeaderSize + 2;
constexpr char kSealMagic[] = "SEAL";
// Magic, self CRC, file length, chunk count.
constexpr std::size_t kSealHeaderSize = 16;
// The last bytes of a loss kept as a trace of an install key: enough for any program folder's.
constexpr std::size_t kKeyTraceBytes = 4096 + 16;
// A place for a chunk that repeats is taken when this many chunks after it follow it in order.
constexpr std::size_t kConfirmingPieces = 8;
// A chunk repeated more often than this is looked for at the first places only.
constexpr std::size_t kMostPlacesTried = 64;
// With a wrong key a chunk deciphers by chance now and then; a file with a right key and damage
// deciphers nearly every chunk. Fewer than one in this many is a wrong key.
constexpr std::size_t kWrongKeyRatio = 8;

std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

unsigned ReadU16(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return unsigned(b[0]) | (unsigned(b[1]) << 8);
}

std::uint32_t Crc(const char* p, std::size_t n) { return Crc32(0, p, n); }

bool TagIs(const char* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

TString Lower(TString text) {
    text.ToLower();
    return text;
}

// Text of `length` bytes that ends in its only NUL.
bool IsText(const char* p, std::size_t length) {
    return length > 0 && p[length - 1] == '\0' && std::memchr(p, '\0', length - 1) == nullptr;
}

// Keys are names the program chose, never text from a player: printable ASCII and a NUL.
bool IsKeyText(const char* p, std::size_t length) {
    if (!IsText(p, length)) return false;
    return std::all_of(p, p + length - 1, [](char c) { return c >= 0x20 && c < 0x7F; });
}

std::optional<std::string> Decipher(TCipher& cipher, const char* p, std::uint32_t length) {
    const int size = cipher.Decrypt(p, static_cast<int>(length), nullptr, 0, false);
    if (size <= 0) return std::nullopt;
    std::string plain(static_cast<std::size_t>(size), '\0');
    if (cipher.Decrypt(p, static_cast<int>(length), plain.data(), size, false) != 0) return std::nullopt;
    return plain;
}

// The sum of every user record chunk the writer can make, and its index. User records are not
// enciphered, so the same for every key.
const std::unordered_map<std::uint32_t, unsigned>& UserRecordSums() {
    static const std::unordered_map<std::uint32_t, unsigned> sums = [] {
        std::unordered_map<std::uint32_t, unsigned> made;
        for (unsigned index = kMaxUserIndex + 1; index-- > 0;)
            made[ChunkSum(ChunkBytes("USER", UserChunkPayload(index)))] = index;
        return made;
    }();
    return sums;
}

struct Chunk {
    std::size_t start = 0;
    std::size_t size = 0;
    char tag[4] = {};
    // Deciphered, except for "USER" chunks.
    std::string plain;
};

// A sound chunk, or bytes that held none.
struct Piece {
    bool sound = false;
    // The install key of players an earlier start kept apart: sealed, but no key.
    bool apart = false;
    Chunk chunk;
    std::size_t start = 0;
    std::size_t end = 0;
    // A damaged install key chunk at the start of the bytes.
    std::string keyPayload;
    // What is known of an install key among lost bytes: their last bytes, which hold the payload of
    // the key chunk before the next sound chunk whole when only its header was hit, and a damaged
    // key chunk's payload as found.
    std::string KeyTrace(const std::string& file) const {
        const std::size_t kept = std::min(end - start, kKeyTraceBytes);
        return file.substr(end - kept, kept);
    }
};

class Scanner {
public:
    Scanner(const std::string& file, TCipher& cipher, const std::vector<TString>& knownKeys, DamageNotes& notes)
        : file_(file), cipher_(cipher), knownKeys_(knownKeys), notes_(notes) {}

    Scan Run() {
        Scan scan;
        if (file_.empty()) return scan;
        if (!ReadFirst(scan)) {
            scan.foreign = true;
            return scan;
        }
        std::vector<Piece> pieces = Pieces();
        if (!firstDeciphered_ && structural_ >= 2 && deciphered_ * kWrongKeyRatio < structural_) {
            scan.keyMismatch = true;
            return scan;
        }
        scan.sealed = sealed_;
        scan.steps = sealed_ ? AlignedSteps(pieces, scan.firstKey) : StructuralSteps(pieces);
        if (sealed_ && file_.size() < declaredLength_) {
            notes_.Add("the file ends at byte %zu of %zu", file_.size(), std::size_t(declaredLength_));
        } else if (sealed_ && file_.size() > declaredLength_) {
            notes_.Add("bytes follow its end at %zu", std::size_t(declaredLength_));
        }
        return scan;
    }

private:
    // The first chunk: the current install key, sealed or not. False when the file is in no form
    // this reader knows (its first chunk sound, but no install key).
    bool ReadFirst(Scan& scan) {
        Chunk chunk;
        if (file_.size() >= kHeaderSize && TagIs(file_.data(), "IKEY")) {
            const std::uint32_t length = ReadU32(file_.data() + 4);
            if (length <= kMaxChunkLength && kHeaderSize + length <= file_.size()) {
                if (const auto plain = Decipher(cipher_, file_.data() + kHeaderSize, length)) {
                    const std::size_t nul = plain->find('\0');
                    if (nul != std::string::npos) {
                        scan.firstKey = Lower(TString(plain->c_str()));
                        firstDeciphered_ = true;
                        pos_ = kHeaderSize + length;
                        if (nul + 1 < plain->size() && !ReadSeal(*plain, nul + 1) && !SealEndingEarlier(nul + 1))
                            notes_.Add("its seal is damaged, so its records are read unchecked");
                        return true;
                    }
                }
            }
        } else if (ChunkAt(0, chunk)) {
            notes_.Add("it does not begin with an install key");
            return false;
        }
        // A damaged first chunk: the reading starts at the next sound one.
        return true;
    }

    // A first chunk whose length was damaged to claim later chunks deciphers all the same, and
    // holds its key: what follows the key is then no sound seal. Where a chunk's tag stands inside
    // the claimed length, the chunk may end; it does when it holds a sound seal there.
    bool SealEndingEarlier(std::size_t sealAt) {
        for (std::size_t end = kHeaderSize + sealAt; end + 4 <= pos_; ++end) {
            const char* tag = file_.data() + end;
            if (!TagIs(tag, "IKEY") && !TagIs(tag, "USER") && !TagIs(tag, "KVPR")) continue;
            const auto plain = Decipher(cipher_, file_.data() + kHeaderSize, std::uint32_t(end - kHeaderSize));
            if (!plain || plain->size() <= sealAt || (*plain)[sealAt - 1] != '\0' || !ReadSeal(*plain, sealAt)) continue;
            notes_.Add("the first record's length is damaged");
            pos_ = end;
            return true;
        }
        return false;
    }

    // True when the seal is sound: the chunks' sums are then known.
    bool ReadSeal(const std::string& plain, std::size_t at) {
        const std::size_t size = plain.size() - at;
        const char* seal = plain.data() + at;
        const std::size_t count = size >= kSealHeaderSize ? ReadU32(seal + 12) : 0;
        const bool sound = size >= kSealHeaderSize && std::memcmp(seal, kSealMagic, 4) == 0 &&
                           count == (size - kSealHeaderSize) / 4 && size == kSealHeaderSize + 4 * count &&
                           ReadU32(seal + 4) == Crc32(Crc(plain.data(), at), seal + 8, size - 8);
        if (!sound) return false;
        sealed_ = true;
        declaredLength_ = ReadU32(seal + 8);
        for (std::size_t i = 0; i < count; ++i) sums_.push_back(ReadU32(seal + kSealHeaderSize + 4 * i));
        sortedSums_ = sums_;
        std::sort(sortedSums_.begin(), sortedSums_.end());
        return true;
    }

    bool Sealed(std::size_t start, std::size_t size) const {
        return std::binary_search(sortedSums_.begin(), sortedSums_.end(), Crc(file_.data() + start, size));
    }

    // Whether a sound chunk starts at `start`. A "USER" chunk is known by its tag alone, so that a
    // damaged index or length loses no user; its damage is judged when it is placed.
    bool ChunkAt(std::size_t start, Chunk& chunk) {
        if (start + kHeaderSize > file_.size()) return false;
        const char* header = file_.data() + start;
        std::memcpy(chunk.tag, header, 4);
        chunk.start = start;
        if (TagIs(header, "USER")) {
            if (start + kUserChunkSize > file_.size()) return false;
            chunk.size = kUserChunkSize;
            chunk.plain.assign(header + kHeaderSize, 2);
            return true;
        }
        const bool key = TagIs(header, "IKEY");
        if (!key && !TagIs(header, "KVPR")) return false;
        const std::uint32_t length = ReadU32(header + 4);
        if (length == 0 || length > kMaxChunkLength || start + kHeaderSize + length > file_.size()) return false;
        chunk.size = kHeaderSize + length;
        if (sealed_ && !Sealed(start, chunk.size)) return false;
        ++structural_;
        auto plain = Decipher(cipher_, header + kHeaderSize, length);
        if (!plain) return false;
        if (key) {
            if (!IsText(plain->data(), plain->size())) return false;
        } else {
            if (plain->size() < 2) return false;
            const std::size_t keyLength = ReadU16(plain->data());
            if (keyLength + 2 > plain->size() || !IsKeyText(plain->data() + 2, keyLength)) return false;
        }
        ++deciphered_;
        chunk.plain = std::move(*plain);
        return true;
    }

    // The payload of an install key chunk whose tag and length are whole but whose payload is not.
    std::string DamagedKeyPayloadAt(std::size_t start) const {
        if (start + kHeaderSize > file_.size() || !TagIs(file_.data() + start, "IKEY")) return "";
        const std::uint32_t length = ReadU32(file_.data() + start + 4);
        if (length == 0 || length > kMaxChunkLength || start + kHeaderSize + length > file_.size()) return "";
        return file_.substr(start + kHeaderSize, length);
    }

    // The writer's own install key chunk that holds no key: it heads players whose key was lost.
    bool ApartKeyAt(std::size_t start, Piece& piece) const {
        if (!sealed_) return false;
        piece.keyPayload = DamagedKeyPayloadAt(start);
        if (piece.keyPayload.empty() || !Sealed(start, kHeaderSize + piece.keyPayload.size())) return false;
        piece.apart = true;
        piece.start = start;
        piece.end = start + kHeaderSize + piece.keyPayload.size();
        return true;
    }

    std::vector<Piece> Pieces() {
        std::vector<Piece> pieces;
        while (pos_ < file_.size()) {
            Piece piece;
            if (ChunkAt(pos_, piece.chunk)) {
                piece.sound = true;
                piece.start = pos_;
                piece.end = pos_ + piece.chunk.size;
                pos_ = piece.end;
                pieces.push_back(std::move(piece));
                continue;
            }
            if (ApartKeyAt(pos_, piece)) {
                pos_ = piece.end;
                pieces.push_back(std::move(piece));
                continue;
            }
            piece.keyPayload.clear();
            std::size_t next = pos_ + 1;
            Chunk skipped;
            while (next < file_.size() && !ChunkAt(next, skipped)) ++next;
            notes_.Add(
                next < file_.size() ? "damaged bytes %zu to %zu were skipped" : "bytes %zu to %zu were damaged or cut",
                pos_, next - 1);
            piece.start = pos_;
            piece.end = next;
            piece.keyPayload = DamagedKeyPayloadAt(pos_);
            pos_ = next;
            pieces.push_back(std::move(piece));
        }
        return pieces;
    }

    static Step StepOf(const Chunk& chunk, bool sure) {
        Step step;
        step.at = chunk.start;
        if (TagIs(chunk.tag, "IKEY")) {
            step.kind = Step::Kind::kInstallKey;
            step.text = Lower(TString(chunk.plain.c_str()));
        } else if (TagIs(chunk.tag, "USER")) {
            step.kind = Step::Kind::kUser;
            step.index = ReadU16(chunk.plain.data());
            step.sure = sure;
        } else {
            const std::size_t keyLength = ReadU16(chunk.plain.data());
            step.kind = Step::Kind::kPair;
            step.text = TString(chunk.plain.c_str() + 2);
            step.value = chunk.plain.substr(2 + keyLength);
        }
        return step;
    }

    // Without a seal: the chunks as found, each run of lost bytes as one loss.
    std::vector<Step> StructuralSteps(const std::vector<Piece>& pieces) {
        std::vector<Step> steps;
        for (const Piece& piece : pieces) {
            if (piece.sound) {
                if (TagIs(piece.chunk.tag, "USER") && ReadU32(file_.data() + piece.start + 4) != 2)
                    notes_.Add("the user record at byte %zu is damaged", piece.start);
                steps.push_back(StepOf(piece.chunk, false));
                continue;
            }
            Step lost;
            lost.at = piece.start;
            lost.lostUsers = (piece.end - piece.start) / kUserChunkSize;
            lost.mark.found = piece.KeyTrace(file_);
            lost.startsInstall = !piece.keyPayload.empty();
            steps.push_back(std::move(lost));
        }
        return steps;
    }

    // With a seal: each sound chunk is matched, in order, to the chunk the seal lists at its
    // place; the ones between that were lost are recognised by their sums where the writer's
    // bytes can be made again (every user record, the known install keys).
    std::vector<Step> AlignedSteps(const std::vector<Piece>& pieces, const TString& firstKey) {
        std::unordered_map<std::uint32_t, std::vector<std::size_t>> places;
        for (std::size_t i = 0; i < sums_.size(); ++i) places[sums_[i]].push_back(i);
        const std::unordered_map<std::uint32_t, unsigned>& users = UserRecordSums();
        std::unordered_map<std::uint32_t, TString> keys;
        std::vector<TString> candidates = knownKeys_;
        candidates.push_back(firstKey);
        for (const TString& key : candidates)
            if (!key.IsEmpty()) keys[InstallKeyChunkSum(cipher_, key)] = key;

        std::vector<Step> steps;
        std::size_t next = 0;
        std::string keyPayload;
        bool gapSeen = false;
        // The chunks the seal lists from `next` up to `upTo`, none of which was found.
        auto lose = [&](std::size_t upTo, std::size_t at) {
            if (upTo > next && !gapSeen) notes_.Add("%zu records before byte %zu are missing", upTo - next, at);
            for (; next < upTo; ++next) {
                const std::uint32_t sum = sums_[next];
                if (const auto user = users.find(sum); user != users.end()) {
                    Step step;
                    step.kind = Step::Kind::kUser;
                    step.at = at;
                    step.index = user->second;
                    step.sure = true;
                    step.recovered = true;
                    steps.push_back(step);
                } else if (const auto key = keys.find(sum); key != keys.end()) {
                    Step step;
                    step.kind = Step::Kind::kInstallKey;
                    step.at = at;
                    step.text = key->second;
                    steps.push_back(step);
                } else {
                    if (steps.empty() || steps.back().kind != Step::Kind::kLost || steps.back().keptApart) {
                        Step step;
                        step.at = at;
                        step.mark.found = std::move(keyPayload);
                        keyPayload.clear();
                        steps.push_back(std::move(step));
                    }
                    // The last chunk of a loss before a user record 0 is its install key.
                    steps.back().mark.keySum = sum;
                }
            }
            gapSeen = false;
        };
        std::vector<std::uint32_t> pieceSums(pieces.size(), 0);
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (pieces[i].sound || pieces[i].apart)
                pieceSums[i] = Crc(file_.data() + pieces[i].start, pieces[i].end - pieces[i].start);
        // How many of the sound pieces after piece i stand in the seal's order after place `at`,
        // as far as kConfirmingPieces: each right after the one before, or anywhere later when
        // lost bytes lie between them.
        auto following = [&](std::size_t i, std::size_t at) {
            std::size_t count = 0;
            bool gap = false;
            for (std::size_t j = i + 1; j < pieces.size() && count < kConfirmingPieces; ++j) {
                if (!pieces[j].sound && !pieces[j].apart) {
                    gap = true;
                    continue;
                }
                if (!gap) {
                    if (at + 1 >= sums_.size()) break;
                    ++at;
                    // A user record whose index changed stands where the seal lists another user
                    // record: it keeps the order without confirming it.
                    if (sums_[at] != pieceSums[j]) {
                        if (pieces[j].sound && TagIs(pieces[j].chunk.tag, "USER") && users.count(sums_[at])) continue;
                        break;
                    }
                } else {
                    const auto found = places.find(pieceSums[j]);
                    if (found == places.end()) break;
                    const auto later = std::upper_bound(found->second.begin(), found->second.end(), at);
                    if (later == found->second.end()) break;
                    at = *later;
                    gap = false;
                }
                ++count;
            }
            return count;
        };
        // Chunks repeat: equal pairs are enciphered alike, and a user record whose index changed
        // reads as another user's. Of the places at or after `next` that the seal lists a piece's
        // sum at, the one the most following pieces confirm is taken; and none when the following
        // pieces go on from `next` as if this one had been the chunk there, damaged.
        auto placeOf = [&](std::size_t i) -> std::optional<std::size_t> {
            const auto found = places.find(pieceSums[i]);
            if (found == places.end()) return std::nullopt;
            std::optional<std::size_t> best;
            std::size_t bestCount = 0;
            std::size_t tried = 0;
            for (auto at = std::lower_bound(found->second.begin(), found->second.end(), next);
                 at != found->second.end() && tried < kMostPlacesTried; ++at, ++tried) {
                const std::size_t count = following(i, *at);
                if (!best || count > bestCount) {
                    best = *at;
                    bestCount = count;
                }
                if (bestCount == kConfirmingPieces) break;
            }
            if (best && *best != next && following(i, next) > bestCount) return std::nullopt;
            return best;
        };
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& piece = pieces[i];
            if (!piece.sound && !piece.apart) {
                gapSeen = true;
                keyPayload = piece.KeyTrace(file_);
                continue;
            }
            const std::optional<std::size_t> place = placeOf(i);
            if (!place) {
                // A user record whose index or length changed, or a chunk repeated out of place.
                notes_.Add("the record at byte %zu is damaged", piece.start);
                gapSeen = true;
                continue;
            }
            lose(*place, piece.start);
            if (piece.apart) {
                Step step;
                step.at = piece.start;
                const std::optional<LostKeyMark> mark = ReadLostKeyPayload(cipher_, piece.keyPayload);
                step.mark = mark ? *mark : LostKeyMark{std::nullopt, piece.keyPayload};
                step.startsInstall = true;
                step.keptApart = true;
                steps.push_back(std::move(step));
            } else {
                steps.push_back(StepOf(piece.chunk, true));
            }
            next = *place + 1;
        }
        gapSeen = true;
        lose(sums_.size(), file_.size());
        return steps;
    }

    const std::string& file_;
    TCipher& cipher_;
    const std::vector<TString>& knownKeys_;
    DamageNotes& notes_;
    std::size_t pos_ = 0;
    bool sealed_ = false;
    std::uint32_t declaredLength_ = 0;
    // In the order the chunks were written.
    std::vector<std::uint32_t> sums_;
    std::vector<std::uint32_t> sortedSums_;
    bool firstDeciphered_ = false;
    // Enciphered chunks whose tag and length are whole, and how many of them deciphered.
    std::size_t structural_ = 0;
    std::size_t deciphered_ = 0;
};

}  // namespace

std::string ChunkBytes(const char* tag, const std::string& payload) {
    std::string bytes(tag, 4);
    const auto size = static_cast<std::uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((size >> (8 * i)) & 0xFF);
    return bytes + payload;
}

std::string UserChunkPayload(std::size_t index) {
    return std::string{static_cast<char>(index & 0xFF), static_cast<char>((index >> 8) & 0xFF)};
}

std::string EncipheredPayload(TCipher& cipher, const std::string& plain) {
    const int size = cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), nullptr, 0, false);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), bytes.data(), size, false);
    return bytes;
}

std::uint32_t Crc32(std::uint32_t sum, const char* bytes, std::size_t size) {
    return static_cast<std::uint32_t>(crc32(sum, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size)));
}

std::uint32_t ChunkSum(const std::string& bytes) { return Crc(bytes.data(), bytes.size()); }

Scan ScanChunks(const std::string& file, TCipher& cipher, const std::vector<TString>& knownKeys, DamageNotes& notes) {
    return Scanner(file, cipher, knownKeys, notes).Run();
}

}  // namespace prefs_chunks
