/*
 * Tests the comma-list parsers, each fed a string and compared with the pieces it reads. Points,
 * four-number lists and rectangles skip empty pieces, and a piece they cannot read gives 0. Values
 * past the int range come out clamped to INT_MAX and INT_MIN. Each parser reads only a fixed
 * prefix of its text (31, 127 or 1023 characters), so a long input is cut before it is split.
 */
#include "game/shopfloor/CommaLists.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

struct PointCase {
    std::string text;
    TVec2 expected;
};

TEST(CommaLists, PointsReadAsAtoiReadsEachPiece) {
    // 29 zeros plus "12" fill the 31 characters read, so x is 12. The comma is cut off, so y is 0.
    const std::string longZeros(29, '0');
    const std::vector<PointCase> cases = {
        {"15,-20", {15.0f, -20.0f}},
        {"7", {7.0f, 0.0f}},
        {"", {0.0f, 0.0f}},
        {"1.9,2.9", {1.0f, 2.0f}},
        {"3,,4", {3.0f, 4.0f}},
        {",5", {5.0f, 0.0f}},
        {" 12, -3", {12.0f, -3.0f}},
        {"-", {0.0f, 0.0f}},
        {"x,9", {0.0f, 9.0f}},
        {"99999999999,-99999999999", {float(INT_MAX), float(INT_MIN)}},
        // 40 characters: only the first 31 are read, which cut "12,34" after "12".
        {longZeros + "12,34567890", {12.0f, 0.0f}},
    };
    for (const PointCase& c : cases) {
        const TVec2 point = ParsePoint(c.text.c_str());
        EXPECT_EQ(point, c.expected) << '"' << c.text << '"';
    }
}

TEST(CommaLists, FourNumbersAndRectanglesTakeTheirPiecesInOrder) {
    const auto channels = ParseFourInts("255,128,0,255");
    EXPECT_EQ(channels[0], 255.0f);
    EXPECT_EQ(channels[1], 128.0f);
    EXPECT_EQ(channels[2], 0.0f);
    EXPECT_EQ(channels[3], 255.0f);
    const auto partial = ParseFourInts("9,8");
    EXPECT_EQ(partial[2], 0.0f);
    EXPECT_EQ(partial[3], 0.0f);
    EXPECT_EQ(ParseRect("10,20,30,40"), TRect(10, 20, 30, 40));
    // The empty piece is skipped, so 6 becomes the second value, not the third.
    EXPECT_EQ(ParseRect("-5,,6"), TRect(-5, 6, 0, 0));
}

TEST(CommaLists, NumberListsKeepOrderSkipEmptyPiecesAndStopAt127Characters) {
    EXPECT_EQ(ParseIntList("3,1,2"), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(ParseIntList(""), std::vector<int>{});
    EXPECT_EQ(ParseIntList(",,8,,"), std::vector<int>{8});

    // 126 characters of "1," pieces, then "23": the cut at 127 leaves the last piece as "2".
    std::string text;
    while (text.size() < 126) text += "1,";
    text += "23";
    const std::vector<int> numbers = ParseIntList(text.c_str());
    ASSERT_EQ(numbers.size(), 64u);
    EXPECT_EQ(numbers.back(), 2);
}

TEST(CommaLists, NameListsKeepNonEmptyPiecesOfTheFirst1023Characters) {
    const std::vector<TString> pieces = SplitCommaList("a,,b,");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_STREQ(pieces[0].CStr(), "a");
    EXPECT_STREQ(pieces[1].CStr(), "b");
    EXPECT_TRUE(SplitCommaList("").empty());

    // 1,100 characters: 1,020 of "abc," then "wxyz" and more; the cut leaves "abc" x 255 and "wxy".
    std::string text;
    while (text.size() < 1020) text += "abc,";
    text += "wxyz";
    while (text.size() < 1100) text += ",q";
    const std::vector<TString> cut = SplitCommaList(text.c_str());
    ASSERT_EQ(cut.size(), 256u);
    EXPECT_STREQ(cut.back().CStr(), "wxy");
}

}  // namespace
