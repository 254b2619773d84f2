#include "framework/core/PrefsChunks.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace prefs_chunks {
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kUserChunkSize = kHeaderSize + 2;
constexpr char kSealMagic[] = "SEAL";
// Magic, self CRC, file length, chunk count.
constexpr std::size_t kSealHeaderSize = 16;
// Beyond this many, a damaged file's report names how many more things were wrong.
constexpr std::size_t kMaxDamageNotes = 6;

std::uint32_t ReadU32(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
}

unsigned ReadU16(const char* p) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return unsigned(b[0]) | (unsigned(b[1]) << 8);
}

void AppendU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t Crc(std::uint32_t crc, const char* p, std::size_t n) {
    return static_cast<std::uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(p), static_cast<uInt>(n)));
}

std::uint32_t Crc(const char* p, std::size_t n) { return Crc(static_cast<std::uint32_t>(crc32(0, nullptr, 0)), p, n); }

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

std::string Enciphered(TCipher& cipher, const std::string& plain) {
    const int size = cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), nullptr, 0, false);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), bytes.data(), size, false);
    return bytes;
}

void AppendChunk(std::string& image, const char* tag, const std::string& payload) {
    image.append(tag, 4);
    AppendU32(image, static_cast<std::uint32_t>(payload.size()));
    image += payload;
}

struct Chunk {
    std::size_t start = 0;
    std::size_t size = 0;
    char tag[4] = {};
    // Deciphered, except for "USER" chunks.
    std::string plain;
};

class Reader {
public:
    Reader(const std::string& file, TCipher& cipher, Installs& installs, ReadResult& result)
        : file_(file), cipher_(cipher), installs_(installs), result_(result) {}

    void Run() {
        if (file_.empty()) return;
        if (!ReadFirst()) return;
        while (pos_ < file_.size()) {
            Chunk chunk;
            if (ChunkAt(pos_, chunk)) {
                Apply(chunk);
                pos_ += chunk.size;
                continue;
            }
            std::size_t next = pos_ + 1;
            while (next < file_.size() && !ChunkAt(next, chunk)) ++next;
            Damage(
                next < file_.size() ? "damaged bytes %zu to %zu were skipped" : "bytes %zu to %zu were damaged or cut",
                pos_, next - 1);
            pos_ = next;
        }
        if (sealed_ && file_.size() < declaredLength_) {
            Damage("the file ends at byte %zu of %zu", file_.size(), std::size_t(declaredLength_));
        } else if (sealed_ && file_.size() > declaredLength_) {
            Damage("bytes follow its end at %zu", std::size_t(declaredLength_));
        }
        if (notesDropped_ > 0) result_.damage.push_back(TString::Format("%zu more", notesDropped_).CStr());
    }

private:
    template <typename... Args>
    void Damage(const char* format, Args... args) {
        if (result_.damage.size() < kMaxDamageNotes) {
            result_.damage.push_back(TString::Format(format, args...).CStr());
        } else {
            ++notesDropped_;
        }
    }

    // The first chunk: the current install key, sealed or not. False when the file is in no form
    // this reader knows (its first chunk sound, but no install key).
    bool ReadFirst() {
        Chunk chunk;
        if (file_.size() >= kHeaderSize && TagIs(file_.data(), "IKEY")) {
            const std::uint32_t length = ReadU32(file_.data() + 4);
            if (length <= kMaxChunkLength && kHeaderSize + length <= file_.size()) {
                if (const auto plain = Decipher(cipher_, file_.data() + kHeaderSize, length)) {
                    const std::size_t nul = plain->find('\0');
                    if (nul != std::string::npos) {
                        result_.firstKey = Lower(TString(plain->c_str()));
                        readerKey_ = result_.firstKey;
                        haveKey_ = true;
                        if (nul + 1 < plain->size()) ReadSeal(*plain, nul + 1);
                        pos_ = kHeaderSize + length;
                        return true;
                    }
                }
            }
        } else if (ChunkAt(0, chunk)) {
            Damage("it does not begin with an install key");
            return false;
        }
        // A damaged first chunk: the reading starts at the next sound one.
        return true;
    }

    void ReadSeal(const std::string& plain, std::size_t at) {
        const std::size_t size = plain.size() - at;
        const char* seal = plain.data() + at;
        const std::size_t count = size >= kSealHeaderSize ? ReadU32(seal + 12) : 0;
        const bool sound = size >= kSealHeaderSize && std::memcmp(seal, kSealMagic, 4) == 0 &&
                           count == (size - kSealHeaderSize) / 4 && size == kSealHeaderSize + 4 * count &&
                           ReadU32(seal + 4) == Crc(Crc(plain.data(), at), seal + 8, size - 8);
        if (!sound) {
            Damage("its seal is damaged, so its records are read unchecked");
            return;
        }
        sealed_ = true;
        declaredLength_ = ReadU32(seal + 8);
        for (std::size_t i = 0; i < count; ++i) sums_.push_back(ReadU32(seal + kSealHeaderSize + 4 * i));
        std::sort(sums_.begin(), sums_.end());
    }

    bool Sealed(std::size_t start, std::size_t size) const {
        return std::binary_search(sums_.begin(), sums_.end(), Crc(file_.data() + start, size));
    }

    // Whether a sound chunk starts at `start`. A "USER" chunk is known by its tag alone, so that a
    // damaged index or length loses no user; its damage is judged when it is applied.
    bool ChunkAt(std::size_t start, Chunk& chunk) const {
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
        auto plain = Decipher(cipher_, header + kHeaderSize, length);
        if (!plain) return false;
        if (key) {
            if (!IsText(plain->data(), plain->size())) return false;
        } else {
            if (plain->size() < 2) return false;
            const std::size_t keyLength = ReadU16(plain->data());
            if (keyLength + 2 > plain->size() || !IsKeyText(plain->data() + 2, keyLength)) return false;
        }
        chunk.plain = std::move(*plain);
        return true;
    }

    void Apply(const Chunk& chunk) {
        if (TagIs(chunk.tag, "IKEY")) {
            readerKey_ = Lower(TString(chunk.plain.c_str()));
            haveKey_ = true;
            if (result_.firstKey.IsEmpty()) result_.firstKey = readerKey_;
            element_.reset();
            dropping_ = false;
        } else if (TagIs(chunk.tag, "USER")) {
            ApplyUser(chunk);
        } else {
            ApplyPair(chunk);
        }
    }

    void ApplyUser(const Chunk& chunk) {
        if (!haveKey_) {
            Damage("a user at byte %zu has no install key", chunk.start);
            return;
        }
        Users& users = installs_[readerKey_];
        const std::size_t expected = users.size();
        const unsigned index = ReadU16(chunk.plain.data());
        const bool sound = ReadU32(file_.data() + chunk.start + 4) == 2 && index == expected &&
                           (!sealed_ || Sealed(chunk.start, chunk.size));
        if (expected > kMaxUserIndex) {
            Damage("a user at byte %zu is beyond the last one kept", chunk.start);
            element_.reset();
            dropping_ = true;
            return;
        }
        // The writer numbers users 0, 1, 2 ... after each install key: any other index is damage.
        if (!sound && expected == 0) {
            Damage("the damaged user record at byte %zu was taken to start the shared values", chunk.start);
        } else if (!sound) {
            Damage("the damaged user record at byte %zu was taken to start player %zu", chunk.start, expected);
        }
        users.emplace_back();
        element_ = expected;
        dropping_ = false;
        lastKey_.reset();
    }

    void ApplyPair(const Chunk& chunk) {
        if (dropping_) return;
        if (!element_) {
            Damage("the pair at byte %zu belongs to no user", chunk.start);
            return;
        }
        const std::size_t keyLength = ReadU16(chunk.plain.data());
        const TString key(chunk.plain.c_str() + 2);
        // Pairs come in key order: one that does not follow the last belongs to a user whose
        // record was lost, and must not be given to this one.
        if (lastKey_ && !(*lastKey_ < key)) {
            Damage("pairs from byte %zu on belong to a lost user record and were dropped", chunk.start);
            dropping_ = true;
            return;
        }
        installs_[readerKey_][*element_][key] = chunk.plain.substr(2 + keyLength);
        lastKey_ = key;
    }

    const std::string& file_;
    TCipher& cipher_;
    Installs& installs_;
    ReadResult& result_;
    std::size_t pos_ = 0;
    bool sealed_ = false;
    std::uint32_t declaredLength_ = 0;
    std::vector<std::uint32_t> sums_;
    bool haveKey_ = false;
    TString readerKey_;
    std::optional<std::size_t> element_;
    std::optional<TString> lastKey_;
    bool dropping_ = false;
    std::size_t notesDropped_ = 0;
};

}  // namespace

ReadResult ReadChunks(const std::string& file, TCipher& cipher, Installs& installs) {
    ReadResult result;
    Reader(file, cipher, installs, result).Run();
    return result;
}

std::string WriteChunks(TCipher& cipher, const Installs& installs, const TString& currentKey) {
    std::string rest;
    std::vector<std::uint32_t> sums;
    auto add = [&](const char* tag, const std::string& payload) {
        const std::size_t start = rest.size();
        AppendChunk(rest, tag, payload);
        sums.push_back(Crc(rest.data() + start, rest.size() - start));
    };
    for (const auto& [installKey, users] : installs) {
        add("IKEY", Enciphered(cipher, std::string(installKey.CStr(), installKey.Length() + 1)));
        for (std::size_t u = 0; u < users.size(); ++u) {
            add("USER", std::string{static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF)});
            for (const auto& [key, value] : users[u]) {
                const std::size_t keyLength = key.Length() + 1;
                std::string record{static_cast<char>(keyLength & 0xFF), static_cast<char>((keyLength >> 8) & 0xFF)};
                record.append(key.CStr(), keyLength);
                record += value;
                add("KVPR", Enciphered(cipher, record));
            }
        }
    }

    const std::string keyText(currentKey.CStr(), currentKey.Length() + 1);
    std::string sealBody;
    const std::size_t firstPlainSize = keyText.size() + kSealHeaderSize + 4 * sums.size();
    const int firstPayloadSize = cipher.Encrypt(nullptr, static_cast<int>(firstPlainSize), nullptr, 0, false);
    AppendU32(sealBody, static_cast<std::uint32_t>(kHeaderSize + std::size_t(firstPayloadSize) + rest.size()));
    AppendU32(sealBody, static_cast<std::uint32_t>(sums.size()));
    for (std::uint32_t sum : sums) AppendU32(sealBody, sum);
    std::string first = keyText + std::string(kSealMagic, 4);
    AppendU32(first, Crc(Crc(keyText.data(), keyText.size()), sealBody.data(), sealBody.size()));
    first += sealBody;

    std::string image;
    AppendChunk(image, "IKEY", Enciphered(cipher, first));
    return image + rest;
}

}  // namespace prefs_chunks
