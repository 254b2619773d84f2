// The career of one player: money and score totals, the shop and level being played, and which
// shops and levels are open. Kept per player as the 92-byte binary preference "CareerData".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct CareerRecord {
    static constexpr int kShops = 5;
    static constexpr int kLevelsPerShop = 10;
    static constexpr std::size_t kStoredSize = 92;
    static constexpr std::size_t kVersionSize = 16;
    static constexpr const char* kVersion = "1";

    // Version "1", everything zero, but the first shop and its first level open.
    static CareerRecord Fresh();

    // The stored bytes: the version text, five little-endian 32-bit fields, then per shop one byte
    // for the shop and one per level, then a zero byte.
    std::string Encode() const;
    // Empty for bytes that are not a record of this version whose shop and level can be played.
    static std::optional<CareerRecord> Decode(const std::string& bytes);

    // Out-of-range shops and levels read as closed and are not written; both are logged.
    bool IsShopUnlocked(int shop) const;
    void SetShopUnlocked(int shop, bool unlocked);
    bool IsLevelUnlocked(int shop, int level) const;
    void SetLevelUnlocked(int shop, int level, bool unlocked);

    std::array<char, kVersionSize> version{};
    std::int32_t storyTips = 0;
    std::int32_t endlessTips = 0;
    std::int32_t storyScore = 0;
    std::int32_t currentShop = 0;
    // Within the shop in story mode; the count of levels played in endless mode.
    std::int32_t currentLevel = 0;
    // Per shop: [0] the shop itself, [1 + n] its level n.
    std::array<std::array<std::uint8_t, 1 + kLevelsPerShop>, kShops> unlocked{};
};
