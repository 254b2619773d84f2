/*
 * Wraps TBlowfish with a key made from a 12-character Base64 text and a size-query calling
 * convention: a call with no buffer, or one too small, returns the bytes needed and writes
 * nothing. Base64 output goes through a temporary buffer, while binary output is enciphered
 * straight into the caller's memory.
 */
#include "framework/core/TCipher.h"

#include <cstring>
#include <optional>
#include <vector>

#include "framework/core/Base64.h"

namespace {

constexpr unsigned kKeyTextLength = 12;
constexpr const char kKeyFiller[] = "AAAAAAAAAAAA";

// Returns the size when dst cannot take the bytes; lastLength is set only when they are copied.
int CopyOut(const std::vector<std::uint8_t>& bytes, void* dst, int dstSize, int& lastLength) {
    const int needed = static_cast<int>(bytes.size());
    if (!dst || dstSize < needed) return needed;
    if (needed > 0) std::memcpy(dst, bytes.data(), bytes.size());
    lastLength = needed;
    return 0;
}

}  // namespace

TCipher::TCipher(TString keyText) {
    TString text = keyText;
    // A short text is filled with "A" and a long one cut: "abc" becomes "abc" and nine "A".
    if (text.Length() != kKeyTextLength) text = (text + kKeyFiller).Substring(0, kKeyTextLength);
    // Whatever the text, its last three characters are "AAA": "ABCDEFGHIJKL" becomes
    // "ABCDEFGHIAAA".
    if (text.Substring(kKeyTextLength - 3) != TString("AAA")) text = text.Substring(0, kKeyTextLength - 3) + "AAA";
    // Always the nine bytes decoded: the decoder counts fewer for a group ending in "=", but it
    // writes all nine, and the key is those nine.
    std::uint8_t key[kKeyTextLength * 3 / 4];
    Base64Decode(key, text.CStr(), kKeyTextLength);
    blowfish_.SetKey(key, sizeof key);
}

int TCipher::Encrypt(const void* src, int length, void* dst, int dstSize, bool asBase64) {
    // A negative length counts as empty input, which still encrypts to one block of pad bytes.
    if (length < 0) length = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(src);
    if (!asBase64) {
        // Straight into the caller's buffer: saved files run to hundreds of kilobytes.
        const int needed = static_cast<int>(TBlowfish::EncryptedSize(static_cast<std::size_t>(length)));
        if (!dst || dstSize < needed) return needed;
        blowfish_.EncryptInto(bytes, static_cast<std::size_t>(length), static_cast<std::uint8_t*>(dst));
        lastLength_ = needed;
        return 0;
    }
    const std::vector<std::uint8_t> encrypted = blowfish_.EncryptBuffer(bytes, static_cast<std::size_t>(length));
    // One byte more than the encoded text, zeroed, so the NUL is part of the output and of the
    // size returned.
    std::vector<std::uint8_t> text(Base64EncodedLength(encrypted.size()) + 1, 0);
    Base64Encode(reinterpret_cast<char*>(text.data()), encrypted.data(), encrypted.size());
    return CopyOut(text, dst, dstSize, lastLength_);
}

int TCipher::Decrypt(const void* src, int length, void* dst, int dstSize, bool fromBase64) {
    // A null source is accepted only for a zero length.
    if (length < 0 || (length > 0 && !src)) return -1;
    const auto* bytes = static_cast<const std::uint8_t*>(src);
    std::vector<std::uint8_t> decoded;
    std::size_t count = static_cast<std::size_t>(length);
    if (fromBase64) {
        decoded.resize(Base64DecodedLength(count));
        // The count becomes the bytes actually decoded, which can be fewer than the buffer holds.
        count = Base64Decode(decoded.data(), static_cast<const char*>(src), count);
        bytes = decoded.data();
    }
    // The padding, in the last block, decides first whether anything is written.
    const std::optional<std::size_t> size = blowfish_.DecryptedSize(bytes, count);
    if (!size) return -1;
    const int needed = static_cast<int>(*size);
    // With a valid input the size needed is known here, before any deciphering into dst.
    if (!dst || dstSize < needed) return needed;
    blowfish_.DecryptInto(bytes, count, static_cast<std::uint8_t*>(dst));
    lastLength_ = needed;
    return 0;
}

TString TCipher::DecryptToString(TString base64Text) {
    // First call, with no buffer, only asks for the size; -1 for damaged text and 0 for empty data
    // both give "".
    const int needed = Decrypt(base64Text.CStr(), static_cast<int>(base64Text.Length()), nullptr, 0, true);
    if (needed <= 0) return "";
    // The extra zeroed byte ends the text even when the data holds no NUL.
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1, '\0');
    if (Decrypt(base64Text.CStr(), static_cast<int>(base64Text.Length()), buffer.data(), needed, true) != 0) return "";
    return buffer.data();
}
