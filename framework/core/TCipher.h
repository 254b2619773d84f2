#pragma once

#include "framework/core/TBlowfish.h"
#include "framework/core/TString.h"

// The program's one symmetric cipher: Blowfish (ECB, big-endian words, 1-8 pad bytes), optionally
// wrapped in Base64 text. The key comes from a 12-character Base64 key text, held in the setting
// "encryptionkey". Stored preferences, saved hiscores and cheat codes depend on every byte rule here.
class TCipher {
public:
    // Derives the key: the text is cut or completed with "A" to 12 characters, its last three become
    // "AAA", and the 12 characters are Base64-decoded into the 9 key bytes.
    explicit TCipher(TString keyText);

    // 0 when the output was written to dst; otherwise (dst null or dstSize too small) the bytes
    // needed, and nothing is written. Binary output is length + 1..8 pad bytes; Base64 output is the
    // text of the encrypted bytes and a NUL, counted in the size. Binary output may be written over
    // the input (dst == src).
    int Encrypt(const void* src, int length, void* dst, int dstSize, bool asBase64);

    // The reverse, with the same result convention; with fromBase64 the input is `length` characters
    // of Base64 text. -1 when the input is not what Encrypt writes (a damaged block, wrong padding,
    // a wrong key); nothing is written then. Binary input may be deciphered where it stands.
    int Decrypt(const void* src, int length, void* dst, int dstSize, bool fromBase64);

    // The length of the last output written into a caller's buffer.
    int GetLastLength() const { return lastLength_; }

    // Decrypts Base64 text and returns it up to its first NUL; "" for damaged input.
    TString DecryptToString(TString base64Text);

private:
    TBlowfish blowfish_;
    int lastLength_ = 0;
};
