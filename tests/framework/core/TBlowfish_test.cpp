/*
 * Checks TBlowfish one block at a time against known key, plain and cipher triples, then its
 * buffer forms. A buffer is read as pairs of big-endian 32-bit words, one pair per 8-byte block,
 * and padded up to the next multiple of 8 above its size. Decryption refuses input that is empty,
 * not whole blocks, altered, or made with another key, rather than returning fewer bytes. The last
 * test checks that multi-block, in-place encryption gives exactly what Encipher gives block by
 * block.
 */
#include "framework/core/TBlowfish.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Most significant byte first, so 0x0102030405060708 gives the bytes 1, 2, ..., 8.
std::vector<std::uint8_t> Bytes(std::uint64_t value) {
    std::vector<std::uint8_t> out(8);
    for (int i = 0; i < 8; ++i) out[i] = std::uint8_t(value >> (56 - 8 * i));
    return out;
}

struct Vector {
    // The key, the plain block and the cipher block, each held as one 64-bit number.
    std::uint64_t key, plain, cipher;
};

// Published Blowfish test vectors (8-byte keys, one block each).
const Vector kPublishedVectors[] = {
    {0x0000000000000000, 0x0000000000000000, 0x4EF997456198DD78},
    {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
    {0x3000000000000000, 0x1000000000000001, 0x7D856F9A613063F2},
    {0x1111111111111111, 0x1111111111111111, 0x2466DD878B963C9D},
    {0x0123456789ABCDEF, 0x1111111111111111, 0x61F9C3802281B096},
    {0x1111111111111111, 0x0123456789ABCDEF, 0x7D0CC630AFDA1EC7},
    {0xFEDCBA9876543210, 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
    {0x7CA110454A1A6E57, 0x01A1D6D039776742, 0x59C68245EB05282B},
};

TEST(TBlowfish, PublishedVectorsEncipherAndDecipher) {
    for (const auto& v : kPublishedVectors) {
        TBlowfish blowfish;
        const auto key = Bytes(v.key);
        blowfish.SetKey(key.data(), key.size());
        // The high 32 bits form the left half and the low 32 bits the right half.
        std::uint32_t left = std::uint32_t(v.plain >> 32), right = std::uint32_t(v.plain);
        blowfish.Encipher(left, right);
        EXPECT_EQ((std::uint64_t(left) << 32) | right, v.cipher) << std::hex << v.key;
        blowfish.Decipher(left, right);
        EXPECT_EQ((std::uint64_t(left) << 32) | right, v.plain) << std::hex << v.key;
    }
}

TEST(TBlowfish, BuffersUseBigEndianWordsPerBlock) {
    const auto key = Bytes(0xFEDCBA9876543210);
    TBlowfish blowfish;
    blowfish.SetKey(key.data(), key.size());
    const auto plain = Bytes(0x0123456789ABCDEF);
    const auto encrypted = blowfish.EncryptBuffer(plain.data(), plain.size());
    // Eight bytes in give 16 out, because a whole block of padding is added. The first block must
    // equal the one-block result for the same key and plain, which shows that buffer bytes are
    // read big-endian.
    ASSERT_EQ(encrypted.size(), 16u);
    EXPECT_EQ(std::vector<std::uint8_t>(encrypted.begin(), encrypted.begin() + 8), Bytes(0x0ACEAB0FC6A0A28D));
}

TEST(TBlowfish, PaddingSizes) {
    const std::uint8_t key[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    TBlowfish blowfish;
    blowfish.SetKey(key, sizeof key);
    const std::vector<std::uint8_t> data(24, 0x5A);
    const struct {
        std::size_t in, out;
    } sizes[] = {{0, 8}, {1, 8}, {7, 8}, {8, 16}, {9, 16}, {23, 24}, {24, 32}};
    for (const auto& s : sizes) {
        const auto encrypted = blowfish.EncryptBuffer(data.data(), s.in);
        EXPECT_EQ(encrypted.size(), s.out) << s.in;
        // Decryption strips the padding and gives back exactly s.in bytes.
        const auto decrypted = blowfish.DecryptBuffer(encrypted.data(), encrypted.size());
        ASSERT_TRUE(decrypted.has_value()) << s.in;
        EXPECT_EQ(*decrypted, std::vector<std::uint8_t>(data.begin(), data.begin() + s.in));
    }
}

TEST(TBlowfish, DamagedInputIsRefusedNotCutShort) {
    const std::uint8_t key[9] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    TBlowfish blowfish;
    blowfish.SetKey(key, sizeof key);
    const std::vector<std::uint8_t> data = {'h', 'e', 'l', 'l', 'o'};
    auto encrypted = blowfish.EncryptBuffer(data.data(), data.size());

    // A length of 0, or 7 (not a whole block), is refused outright.
    EXPECT_FALSE(blowfish.DecryptBuffer(encrypted.data(), 0).has_value());
    EXPECT_FALSE(blowfish.DecryptBuffer(encrypted.data(), 7).has_value());

    // Five bytes encrypt to one 8-byte block. Flipping one bit of it is expected to be rejected
    // rather than cut short.
    encrypted[7] ^= 0x01;
    EXPECT_FALSE(blowfish.DecryptBuffer(encrypted.data(), encrypted.size()).has_value());

    TBlowfish otherKey;
    const std::uint8_t wrong[9] = {0};
    otherKey.SetKey(wrong, sizeof wrong);
    const auto good = blowfish.EncryptBuffer(data.data(), data.size());
    // Good ciphertext under a different key is refused as well.
    EXPECT_FALSE(otherKey.DecryptBuffer(good.data(), good.size()).has_value());
}

// Buffers are enciphered several blocks side by side; every block must still come out as the
// one-block function makes it, for every count of blocks and whether or not out is the input.
TEST(TBlowfish, BuffersMatchOneBlockAtATimeInPlaceOrNot) {
    const std::uint8_t key[9] = {3, 1, 4, 1, 5, 9, 2, 6, 5};
    TBlowfish blowfish;
    blowfish.SetKey(key, sizeof key);
    std::vector<std::uint8_t> plain(75);
    // Bytes i*37+11, truncated to 8 bits. Sizes from 0 to 75 cover every pad length from 1 to 8
    // and up to 10 blocks.
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = std::uint8_t(i * 37 + 11);
    for (std::size_t n = 0; n <= plain.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> expected(plain.begin(), plain.begin() + n);
        // Pads the way the buffer form does: each pad byte holds the pad count. For n = 75 the
        // size is 80, giving five bytes of value 5.
        expected.resize(TBlowfish::EncryptedSize(n), std::uint8_t(TBlowfish::EncryptedSize(n) - n));
        for (std::size_t at = 0; at < expected.size(); at += 8) {
            // Packs bytes at..at+3 big-endian into the left word, and the next four into the right
            // word.
            std::uint32_t left = std::uint32_t(expected[at]) << 24 | std::uint32_t(expected[at + 1]) << 16 |
                                 std::uint32_t(expected[at + 2]) << 8 | expected[at + 3];
            std::uint32_t right = std::uint32_t(expected[at + 4]) << 24 | std::uint32_t(expected[at + 5]) << 16 |
                                  std::uint32_t(expected[at + 6]) << 8 | expected[at + 7];
            blowfish.Encipher(left, right);
            // Writes both halves back big-endian, in place within expected.
            for (int b = 0; b < 4; ++b) {
                expected[at + b] = std::uint8_t(left >> (24 - 8 * b));
                expected[at + 4 + b] = std::uint8_t(right >> (24 - 8 * b));
            }
        }
        EXPECT_EQ(blowfish.EncryptBuffer(plain.data(), n), expected);

        std::vector<std::uint8_t> inPlace(plain.begin(), plain.begin() + n);
        // The buffer is grown to the padded size first, because EncryptInto writes the padding
        // where the input lay.
        inPlace.resize(TBlowfish::EncryptedSize(n));
        blowfish.EncryptInto(inPlace.data(), n, inPlace.data());
        EXPECT_EQ(inPlace, expected);

        // Reads the size back from the padding without decrypting into a new buffer.
        ASSERT_EQ(blowfish.DecryptedSize(inPlace.data(), inPlace.size()), n);
        blowfish.DecryptInto(inPlace.data(), inPlace.size(), inPlace.data());
        // Only the first n bytes are compared; the rest of the buffer still holds padding.
        EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + n, inPlace.begin()));
    }
}

}  // namespace
