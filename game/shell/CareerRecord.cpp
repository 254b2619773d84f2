/*
 * Holds one player's career and converts it to and from the fixed 92-byte stored form. Encode lays
 * out the 16-byte version text at offset 0, five little-endian 32-bit fields at 16, and the unlock
 * table at 36 (5 shops of 11 bytes), leaving the last byte zero. Decode reads the same layout back
 * and refuses bytes whose size, version, shop or level cannot be used. The unlock accessors check
 * both indexes before touching the table.
 */
#include "game/shell/CareerRecord.h"

#include <cstring>

#include "framework/core/DebugLog.h"

namespace {

constexpr std::size_t kFieldsOffset = CareerRecord::kVersionSize;
// The five 4-byte fields end here: 16 + 20 = 36.
constexpr std::size_t kUnlocksOffset = kFieldsOffset + 5 * 4;

void PutInt32(std::string& out, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Little-endian: byte i holds bits 8i to 8i+7, so 300 (0x12C) is stored as 2C 01 00 00.
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

std::int32_t GetInt32(const std::string& bytes, std::size_t at) {
    std::uint32_t bits = 0;
    // Each byte passes through uint8_t first. A plain char may be signed, and 0xFF would otherwise
    // widen to 0xFFFFFFFF and spoil the upper bits.
    for (int i = 0; i < 4; ++i) bits |= std::uint32_t(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

bool IsShop(int shop) { return shop >= 0 && shop < CareerRecord::kShops; }
bool IsLevel(int level) { return level >= 0 && level < CareerRecord::kLevelsPerShop; }

}  // namespace

CareerRecord CareerRecord::Fresh() {
    CareerRecord record;
    // Copies the text with its terminator (two bytes for "1"); the rest of the version array is
    // already zero.
    std::memcpy(record.version.data(), kVersion, std::strlen(kVersion) + 1);
    record.unlocked[0][0] = 1;
    record.unlocked[0][1] = 1;
    return record;
}

std::string CareerRecord::Encode() const {
    std::string out(kStoredSize, '\0');
    std::memcpy(out.data(), version.data(), kVersionSize);
    const std::int32_t fields[] = {storyTips, endlessTips, storyScore, currentShop, currentLevel};
    for (std::size_t i = 0; i < 5; ++i) PutInt32(out, kFieldsOffset + 4 * i, fields[i]);
    // Shop n's 11 bytes go to 36 + 11n, so shop 4 ends at byte 90 and byte 91 stays zero.
    for (int shop = 0; shop < kShops; ++shop)
        std::memcpy(&out[kUnlocksOffset + shop * unlocked[shop].size()], unlocked[shop].data(), unlocked[shop].size());
    return out;
}

std::optional<CareerRecord> CareerRecord::Decode(const std::string& bytes) {
    if (bytes.size() != kStoredSize) return std::nullopt;
    // The version field must hold a terminated text: later code reads it as one.
    if (std::memchr(bytes.data(), '\0', kVersionSize) == nullptr) return std::nullopt;
    // The terminator found above keeps strcmp inside the version field.
    if (std::strcmp(bytes.data(), kVersion) != 0) return std::nullopt;
    CareerRecord record;
    std::memcpy(record.version.data(), bytes.data(), kVersionSize);
    record.storyTips = GetInt32(bytes, kFieldsOffset);
    record.endlessTips = GetInt32(bytes, kFieldsOffset + 4);
    record.storyScore = GetInt32(bytes, kFieldsOffset + 8);
    record.currentShop = GetInt32(bytes, kFieldsOffset + 12);
    record.currentLevel = GetInt32(bytes, kFieldsOffset + 16);
    // The shop picks the level file and indexes the unlock table; a level below zero has no file.
    if (!IsShop(record.currentShop) || record.currentLevel < 0) return std::nullopt;
    // Unlock bytes are copied as stored, and any nonzero byte reads as open; the final byte is not
    // checked.
    for (int shop = 0; shop < kShops; ++shop)
        std::memcpy(record.unlocked[shop].data(), &bytes[kUnlocksOffset + shop * record.unlocked[shop].size()],
                    record.unlocked[shop].size());
    return record;
}

bool CareerRecord::IsShopUnlocked(int shop) const {
    if (!IsShop(shop)) {
        DebugLog("Career: no shop %d", shop);
        return false;
    }
    return unlocked[shop][0] != 0;
}

void CareerRecord::SetShopUnlocked(int shop, bool open) {
    if (!IsShop(shop)) {
        DebugLog("Career: no shop %d", shop);
        return;
    }
    unlocked[shop][0] = open ? 1 : 0;
}

bool CareerRecord::IsLevelUnlocked(int shop, int level) const {
    if (!IsShop(shop) || !IsLevel(level)) {
        DebugLog("Career: no level %d in shop %d", level, shop);
        return false;
    }
    // Level n sits after the shop's own byte, so level 9 is index 10, the last of 11.
    return unlocked[shop][1 + level] != 0;
}

void CareerRecord::SetLevelUnlocked(int shop, int level, bool open) {
    if (!IsShop(shop) || !IsLevel(level)) {
        DebugLog("Career: no level %d in shop %d", level, shop);
        return;
    }
    unlocked[shop][1 + level] = open ? 1 : 0;
}
