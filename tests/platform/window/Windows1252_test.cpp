#include "platform/window/Windows1252.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Windows1252, NarrowsUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xE9"},               // e acute: Latin-1 range
        {"\xE2\x82\xAC" "5", "\x80" "5"},         // euro sign sits in 0x80-0x9F
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"}, // curly quotes
        {"\xE6\x97\xA5", "?"},                    // outside the code page
        {"\xF0\x9F\x98\x80", "?"},                // four-byte sequence
        {"a\xC3", "a?"},                          // cut sequence
        {"\x80x", "?x"},                          // stray continuation byte
    };
    for (const auto& [utf8, narrow] : cases) EXPECT_EQ(Utf8ToWindows1252(utf8), narrow) << utf8;
}

TEST(Windows1252, WidensEveryDefinedByteAndBack) {
    for (int byte = 1; byte < 256; ++byte) {
        std::string one(1, char(byte));
        std::string wide = Windows1252ToUtf8(one);
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) {
            EXPECT_EQ(wide, "\xEF\xBF\xBD") << byte;
            continue;
        }
        EXPECT_EQ(Utf8ToWindows1252(wide), one) << byte;
    }
}

}  // namespace
}  // namespace platform
