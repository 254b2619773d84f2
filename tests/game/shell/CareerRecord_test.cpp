/*
 * Checks the 92-byte career record. It tests a fresh record's bytes, where Encode places each
 * field and unlock flag, and that Decode reads back what Encode wrote. It also tests which altered
 * byte strings Decode refuses, and that the unlock accessors ignore indexes outside the table.
 * Tests that alter bytes start from Fresh().Encode() and change it in place, so every case begins
 * from the same valid record.
 */
#include "game/shell/CareerRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every test that alters bytes starts from this encoding, so a refusal can be traced to the one
// change a case makes.
std::string FreshBytes() { return CareerRecord::Fresh().Encode(); }

// Writes value little-endian at byte offset at, as Encode lays out its integers: -1 becomes FF FF
// FF FF and 250 becomes FA 00 00 00. The caller must keep at + 4 within the string.
void PutInt32(std::string& bytes, std::size_t at, std::int32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

TEST(CareerRecord, FreshRecordOpensOnlyTheFirstShopAndLevel) {
    const std::string bytes = FreshBytes();
    // Only three of the 92 bytes are set: the version text's first byte, and the two flags that
    // open shop 0 and its level 0.
    std::string expected(92, '\0');
    expected[0] = '1';
    expected[36] = 1;  // shop 0
    expected[37] = 1;  // shop 0, level 0
    EXPECT_EQ(bytes, expected);
}

// Each field at its offset, little-endian, whatever the host; the unlock bytes at 36 + 11 x shop.
TEST(CareerRecord, EncodesFieldByFieldAtFixedOffsets) {
    CareerRecord record = CareerRecord::Fresh();
    record.storyTips = 0x01020304;
    record.endlessTips = -2;
    record.storyScore = 70000;
    record.currentShop = 4;
    record.currentLevel = 9;
    record.SetShopUnlocked(3, true);
    record.SetLevelUnlocked(3, 7, true);
    record.SetLevelUnlocked(4, 9, true);
    const std::string bytes = record.Encode();
    ASSERT_EQ(bytes.size(), 92u);
    EXPECT_EQ(std::string(bytes.data(), 16), std::string("1") + std::string(15, '\0'));
    EXPECT_EQ(bytes.substr(16, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(bytes.substr(20, 4), std::string("\xFE\xFF\xFF\xFF", 4));
    // 70000 is 0x00011170, so its low byte 0x70 comes first.
    EXPECT_EQ(bytes.substr(24, 4), std::string("\x70\x11\x01\x00", 4));
    EXPECT_EQ(bytes.substr(28, 4), std::string("\x04\x00\x00\x00", 4));
    EXPECT_EQ(bytes.substr(32, 4), std::string("\x09\x00\x00\x00", 4));
    // Collects every nonzero byte of the unlock table. With 11 bytes per shop, shop 3's level 7
    // lands at 36 + 33 + 1 + 7 = 77, and shop 4's level 9 lands at 36 + 44 + 1 + 9 = 90.
    std::vector<int> set;
    for (int i = 36; i < 92; ++i)
        if (bytes[i] != 0) set.push_back(i);
    EXPECT_EQ(set, (std::vector<int>{36, 37, 36 + 11 * 3, 36 + 11 * 3 + 1 + 7, 36 + 11 * 4 + 1 + 9}));
    EXPECT_EQ(bytes[91], 0);

    const auto back = CareerRecord::Decode(bytes);
    ASSERT_TRUE(back);
    // Re-encoding the decoded record must give the same bytes, which shows Decode keeps every byte
    // Encode writes.
    EXPECT_EQ(back->Encode(), bytes);
    EXPECT_EQ(back->storyTips, 0x01020304);
    EXPECT_EQ(back->endlessTips, -2);
    EXPECT_TRUE(back->IsLevelUnlocked(3, 7));
    EXPECT_FALSE(back->IsLevelUnlocked(3, 6));
}

TEST(CareerRecord, RecordsThatCannotBePlayedAreRefused) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        bool accepted;
    };
    // Each case alters a fresh encoding, and accepted says whether Decode must return a value.
    // Shop 4 passes but 7 and -1 fail; level 250 passes but -1 fails; a byte after the version
    // text's terminator is ignored.
    const std::vector<Case> cases = {
        {"as written", [](std::string&) {}, true},
        {"91 bytes", [](std::string& b) { b.resize(91); }, false},
        {"93 bytes", [](std::string& b) { b.push_back('\0'); }, false},
        {"empty", [](std::string& b) { b.clear(); }, false},
        {"version 2", [](std::string& b) { b[0] = '2'; }, false},
        {"version 10", [](std::string& b) { b[1] = '0'; }, false},
        {"unterminated version", [](std::string& b) { std::memset(b.data(), '1', 16); }, false},
        {"shop 4", [](std::string& b) { PutInt32(b, 28, 4); }, true},
        {"shop 7", [](std::string& b) { PutInt32(b, 28, 7); }, false},
        {"shop -1", [](std::string& b) { PutInt32(b, 28, -1); }, false},
        {"endless level 250", [](std::string& b) { PutInt32(b, 32, 250); }, true},
        {"level -1", [](std::string& b) { PutInt32(b, 32, -1); }, false},
        {"a byte behind the version text", [](std::string& b) { b[5] = 'x'; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = FreshBytes();
        c.change(bytes);
        EXPECT_EQ(CareerRecord::Decode(bytes).has_value(), c.accepted);
    }
}

TEST(CareerRecord, UnlockAccessorsStayInsideTheTable) {
    CareerRecord record = CareerRecord::Fresh();
    const std::string before = record.Encode();
    // Each pair is out of range on one side: shop -1 or 5, level -1 or 10, or level 11 of shop 4.
    const std::pair<int, int> outside[] = {{-1, 0}, {5, 0}, {0, -1}, {0, 10}, {4, 11}};
    for (const auto& [shop, level] : outside) {
        record.SetLevelUnlocked(shop, level, true);
        EXPECT_FALSE(record.IsLevelUnlocked(shop, level)) << shop << "/" << level;
    }
    record.SetShopUnlocked(5, true);
    record.SetShopUnlocked(-1, true);
    EXPECT_FALSE(record.IsShopUnlocked(5));
    EXPECT_FALSE(record.IsShopUnlocked(-1));
    // Sets that are out of range must leave the encoding untouched, while the first shop and its
    // first level stay open.
    EXPECT_EQ(record.Encode(), before);
    EXPECT_TRUE(record.IsShopUnlocked(0));
    EXPECT_TRUE(record.IsLevelUnlocked(0, 0));
    EXPECT_FALSE(record.IsLevelUnlocked(0, 1));
}

}  // namespace
