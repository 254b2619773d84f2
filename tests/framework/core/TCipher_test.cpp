/*
 * Tests TCipher, which encrypts with a key text and gives binary or base64 text output. Encrypt
 * and Decrypt return 0 on success and -1 for refused input. A null or too-small destination gets
 * back the size needed, with nothing written. GetLastLength gives the count of bytes written by
 * the last call that succeeded. The tests cover sizes, round trips, how key texts are cut or
 * completed, damaged data, work in place, and ciphertexts whose bytes are fixed so that stored
 * data keeps decrypting.
 */
#include "framework/core/TCipher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kKeyText[] = "Test4Key9QzA";

// The first call passes no destination and gets the size needed. The second must write exactly
// that many bytes and return 0.
std::vector<std::uint8_t> EncryptBinary(TCipher& cipher, const std::string& plain) {
    const int needed = cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), nullptr, 0, false);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(needed));
    EXPECT_EQ(cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), out.data(), needed, false), 0);
    return out;
}

TEST(TCipher, OutputSizes) {
    TCipher cipher(kKeyText);
    const struct {
        int in, binary, base64;
    } sizes[] = {{0, 8, 13}, {7, 8, 13}, {8, 16, 25}, {15, 16, 25}, {16, 24, 33}};
    const std::string data(16, 'x');
    for (const auto& s : sizes) {
        EXPECT_EQ(cipher.Encrypt(data.data(), s.in, nullptr, 0, false), s.binary) << s.in;
        EXPECT_EQ(cipher.Encrypt(data.data(), s.in, nullptr, 0, true), s.base64) << s.in;
    }
}

TEST(TCipher, RoundTripsInBothForms) {
    TCipher cipher(kKeyText);
    // The last plain text holds an embedded NUL within its 12 bytes, so binary lengths must not
    // stop at a NUL.
    for (const std::string& plain : {std::string(""), std::string("a"), std::string("exactly8"), std::string("player one\0x", 12)}) {
        const auto encrypted = EncryptBinary(cipher, plain);
        EXPECT_EQ(cipher.GetLastLength(), static_cast<int>(encrypted.size()));
        std::vector<char> back(encrypted.size());
        ASSERT_EQ(cipher.Decrypt(encrypted.data(), static_cast<int>(encrypted.size()), back.data(),
                                 static_cast<int>(back.size()), false), 0);
        // After a decryption, GetLastLength is the plain length, not the padded one.
        EXPECT_EQ(std::string(back.data(), static_cast<std::size_t>(cipher.GetLastLength())), plain);

        char text[64];
        ASSERT_EQ(cipher.Encrypt(plain.data(), static_cast<int>(plain.size()), text, sizeof text, true), 0);
        // In the text form the length counted includes the terminating NUL.
        EXPECT_EQ(std::strlen(text) + 1, static_cast<std::size_t>(cipher.GetLastLength()));
        std::vector<char> fromText(64);
        // The text goes in without its NUL; its length is given by strlen.
        ASSERT_EQ(cipher.Decrypt(text, static_cast<int>(std::strlen(text)), fromText.data(), 64, true), 0);
        EXPECT_EQ(std::string(fromText.data(), static_cast<std::size_t>(cipher.GetLastLength())), plain);
    }
}

TEST(TCipher, SixteenByteCiphertextIsTwentyFourCharacters) {
    TCipher cipher(kKeyText);
    const std::string plain = "twelve bytes";
    // Twelve bytes pad to 16, which is 24 base64 characters plus the NUL, so 25 bytes is just
    // enough.
    char text[25];
    ASSERT_EQ(cipher.Encrypt(plain.data(), 12, text, 25, true), 0);
    EXPECT_EQ(std::strlen(text), 24u);
    EXPECT_EQ(cipher.DecryptToString(text), TString("twelve bytes"));
}

TEST(TCipher, SmallBuffersGetTheSizeAndNothingIsWritten) {
    TCipher cipher(kKeyText);
    char dst[8];
    std::memset(dst, '#', sizeof dst);
    // A null destination gets the size whatever capacity is passed, and since nothing was written
    // GetLastLength is 0.
    EXPECT_EQ(cipher.Encrypt("abc", 3, nullptr, 100, false), 8);
    EXPECT_EQ(cipher.GetLastLength(), 0);
    // A capacity of 7 is one short of the 8 needed: the size comes back and dst keeps its '#'
    // bytes.
    EXPECT_EQ(cipher.Encrypt("abc", 3, dst, 7, false), 8);
    EXPECT_EQ(std::string(dst, 8), "########");
    EXPECT_EQ(cipher.GetLastLength(), 0);
}

// The test expects a key text longer than 12 characters to be cut to 12 and a shorter one to be
// completed with 'A'. It also expects characters 10 to 12 to leave the ciphertext unchanged.
TEST(TCipher, KeyTextsAreCutOrCompletedAndTheirLastThreeCharactersIgnored) {
    const std::string plain = "same key?";
    TCipher reference("ABCDEFGHIAAA");
    const auto expected = EncryptBinary(reference, plain);
    for (const char* keyText : {"ABCDEFGHIJKL", "ABCDEFGHIxyz", "ABCDEFGHIJKLM", "ABCDEFGHI"}) {
        TCipher cipher(keyText);
        EXPECT_EQ(EncryptBinary(cipher, plain), expected) << keyText;
    }
    TCipher shortKey("ABCDE");
    TCipher completed("ABCDEAAAAAAA");
    EXPECT_EQ(EncryptBinary(shortKey, plain), EncryptBinary(completed, plain));
    TCipher empty("");
    TCipher allA("AAAAAAAAAAAA");
    EXPECT_EQ(EncryptBinary(empty, plain), EncryptBinary(allA, plain));
    // Changing the first character does change the output, so the equalities above do not hold
    // just because the key text is ignored.
    TCipher other("ZBCDEFGHIAAA");
    EXPECT_NE(EncryptBinary(other, plain), expected);
}

TEST(TCipher, DamagedDataIsAnErrorNotAWrongLength) {
    TCipher cipher(kKeyText);
    auto encrypted = EncryptBinary(cipher, "some saved value");
    char out[64];
    // Zero bytes and 12 bytes (not a whole number of blocks) are both refused.
    EXPECT_EQ(cipher.Decrypt(encrypted.data(), 0, out, sizeof out, false), -1);
    EXPECT_EQ(cipher.Decrypt(encrypted.data(), 12, out, sizeof out, false), -1);
    // Flips one bit of the last block, which holds the padding of this 16-byte plain text.
    encrypted.back() ^= 0x40;
    EXPECT_EQ(cipher.Decrypt(encrypted.data(), static_cast<int>(encrypted.size()), out, sizeof out, false), -1);
    // Still 24, from the last successful Encrypt: the refused calls do not update it.
    EXPECT_EQ(cipher.GetLastLength(), static_cast<int>(encrypted.size())) << "unchanged by the failures";

    TCipher wrongKey("WrongKey1234");
    const auto good = EncryptBinary(cipher, "some saved value");
    EXPECT_EQ(wrongKey.Decrypt(good.data(), static_cast<int>(good.size()), out, sizeof out, false), -1);
    // Text that is not valid base64 decrypts to an empty string rather than to garbage.
    EXPECT_EQ(cipher.DecryptToString("not base64 of anything!"), TString(""));
    EXPECT_EQ(cipher.DecryptToString(""), TString(""));
}

// Binary output goes straight into the caller's buffer, which may hold the input; a refused input
// still leaves the buffer as it was.
TEST(TCipher, BinaryDataIsEncipheredAndDecipheredInPlace) {
    TCipher cipher(kKeyText);
    const std::string plain = "in place, twenty-nine bytes!";
    std::vector<std::uint8_t> buffer(plain.begin(), plain.end());
    // The NUL makes the plain text 29 bytes, so needed is 32.
    buffer.push_back(0);
    const int plainSize = static_cast<int>(buffer.size());
    const int needed = cipher.Encrypt(buffer.data(), plainSize, nullptr, 0, false);
    // Grown to 32 so the padded output fits where the input lies.
    buffer.resize(static_cast<std::size_t>(needed));
    ASSERT_EQ(cipher.Encrypt(buffer.data(), plainSize, buffer.data(), needed, false), 0);
    const std::vector<std::uint8_t> reference(plain.c_str(), plain.c_str() + plain.size() + 1);
    // In-place output must equal the output of an ordinary encryption of the same 29 bytes.
    EXPECT_EQ(buffer, EncryptBinary(cipher, std::string(reference.begin(), reference.end())));

    std::vector<std::uint8_t> damaged = buffer;
    damaged.back() ^= 0x10;
    const std::vector<std::uint8_t> before = damaged;
    // Even with the destination equal to the source, a refused input leaves the buffer untouched.
    EXPECT_EQ(cipher.Decrypt(damaged.data(), needed, damaged.data(), needed, false), -1);
    EXPECT_EQ(damaged, before);

    ASSERT_EQ(cipher.Decrypt(buffer.data(), needed, buffer.data(), needed, false), 0);
    // 29 counts the NUL, which lets STREQ read the result as a C string.
    EXPECT_EQ(cipher.GetLastLength(), plainSize);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer.data()), plain.c_str());
}

// Ciphertexts made by a separate Blowfish (the 9 key bytes from the key text, ECB, pad bytes of the
// pad count): data saved by earlier runs holds exactly these bytes and must keep decrypting.
TEST(TCipher, MatchesCiphertextsOfStoredData) {
    const struct {
        const char* keyText;
        const char* plain;
        const char* hex;
        const char* base64;
    } cases[] = {
        {"Test4Key9QzA", "player one", "914da0f980c1531f5e311e09295a09cc", "kU2g+YDBUx9eMR4JKVoJzA=="},
        {"Test4Key9AAA", "exactly8", "66b3de1dcf7815fed1f0a54a246012ce", nullptr},
        {"", "abc", "52b2d7365c9c84fe", nullptr},
        // "=" in a fourth position still leaves nine key bytes (the padded group decodes as zeros).
        {"abc=", "", "61ca7acee61cbcfb", nullptr},
        {"abcdefg=", "", "37de848038ac0be7", nullptr},
    };
    for (const auto& c : cases) {
        TCipher cipher(c.keyText);
        std::string hex;
        for (std::uint8_t byte : EncryptBinary(cipher, c.plain)) {
            char two[3];
            // Two lower-case hex digits per byte, to compare with the fixed strings.
            std::snprintf(two, sizeof two, "%02x", byte);
            hex += two;
        }
        EXPECT_EQ(hex, c.hex) << c.keyText;
        // Only some cases carry a fixed base64 form to check.
        if (!c.base64) continue;
        char text[64];
        ASSERT_EQ(cipher.Encrypt(c.plain, static_cast<int>(std::strlen(c.plain)), text, sizeof text, true), 0);
        EXPECT_STREQ(text, c.base64);
        // The fixed base64 text must also decrypt back to the plain text.
        EXPECT_EQ(cipher.DecryptToString(c.base64), TString(c.plain));
    }
}

}  // namespace
