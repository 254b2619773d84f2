/*
 * Tests the Base64 encoder and decoder against the standard examples. It also tests the length
 * helpers that size their buffers, and how the decoder treats missing padding and characters
 * outside the alphabet.
 */
#include "framework/core/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& text) {
    std::string out(Base64EncodedLength(text.size()), '?');
    const auto written = Base64Encode(out.data(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(written, out.size());
    return out;
}

// Base64DecodedLength is an upper bound, so the output is cut to the count that Base64Decode
// returns.
std::string Decode(const std::string& text) {
    std::vector<std::uint8_t> out(Base64DecodedLength(text.size()));
    const auto counted = Base64Decode(out.data(), text.data(), text.size());
    return std::string(out.begin(), out.begin() + counted);
}

TEST(Base64, StandardExamples) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.plain), c.encoded);
        EXPECT_EQ(Decode(c.encoded), c.plain);
    }
}

// The encoded length is four characters per started group of three bytes, so 16 bytes make 6
// groups and 24 characters. The decoded length is three bytes per started group of four
// characters, so 5 gives 6 and 24 gives 18.
TEST(Base64, Lengths) {
    EXPECT_EQ(Base64EncodedLength(16), 24u);
    EXPECT_EQ(Base64EncodedLength(0), 0u);
    EXPECT_EQ(Base64DecodedLength(24), 18u);
    EXPECT_EQ(Base64DecodedLength(5), 6u);
}

// Unpadded "Zm8" still decodes, and "!!!!" gives the same three bytes as "////", where each
// character is 63.
TEST(Base64, ShortInputIsPaddedAndStrangeCharactersReadAs63) {
    EXPECT_EQ(Decode("Zm8"), "fo");
    std::vector<std::uint8_t> out(3);
    EXPECT_EQ(Base64Decode(out.data(), "////", 4), 3u);
    std::vector<std::uint8_t> strange(3);
    EXPECT_EQ(Base64Decode(strange.data(), "!!!!", 4), 3u);
    EXPECT_EQ(out, strange);
}

}  // namespace
