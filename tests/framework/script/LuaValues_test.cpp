/*
 * Checks two helpers from LuaValues: IsLuaName, which decides whether a text may stand as a bare
 * Lua identifier, and the conversions of Lua numbers to int32_t and float. The number cases cover
 * fractions, NaN and values out of range, each of which must give a fixed result.
 */
#include "framework/script/LuaValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(LuaNames, OnlyPlainNamesMayStandInSource) {
    struct Case {
        const char* text;
        bool isName;
    };
    // Reserved words are rejected only as whole words, so "endless" passes while "end" fails. Any
    // character that is not a letter, digit or underscore makes the text fail, as does a leading
    // digit or an empty text.
    const std::vector<Case> cases = {
        {"WalkLeft", true},   {"_private", true},       {"walk2", true},     {"", false},
        {"2walk", false},     {"walk left", false},     {"walk()", false},   {"a.b", false},
        {"end", false},       {"continue", false},      {"nil", false},      {"endless", true},
        {"x;os=1", false},    {"caf\xc3\xa9", false},   {"Timer", true},     {"walk-left", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsLuaName(c.text), c.isName) << c.text;
}

TEST(LuaNumbers, ConvertWithoutUndefinedBehaviour) {
    struct Case {
        double number;
        int32_t whole;
    };
    // Fractions truncate toward zero, and NaN and ±1e300 give 0. 4294967297 is 2^32 + 1 and comes
    // back as 1, and 2147483648 (2^31) comes back as INT32_MIN, so values just past the 32-bit
    // range wrap.
    const std::vector<Case> cases = {{2.9, 2},   {-2.9, -2},      {NAN, 0},           {1e300, 0},
                                     {-1e300, 0}, {4294967297.0, 1}, {2147483648.0, INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(LuaNumberToInt(c.number), c.whole) << c.number;
    // Unlike the integer conversion, the float conversion lets values past float's range become
    // infinity with their sign.
    EXPECT_EQ(LuaNumberToFloat(1e300), INFINITY);
    EXPECT_EQ(LuaNumberToFloat(-1e300), -INFINITY);
    EXPECT_EQ(LuaNumberToFloat(0.5), 0.5f);
}

}  // namespace
