// The tokens of the XML reader: markup characters, quoted values and words, with entities
// decoded. Reads a block of memory in place, or any other byte source one byte at a time. A token
// of a block points into the block unless entities had to be decoded, so reading costs no
// allocation but the strings the document keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/core/TGetChar.h"
#include "framework/core/TString.h"

struct XmlToken {
    const char* text = "";  // valid until the next token is read
    std::size_t length = 0;
    bool quoted = false;
    bool fromEntity = false;  // an entity stood at its start
    bool atEnd = false;

    // "<", ">" or "=" standing as markup, not as data that spelled them.
    bool Is(char markup) const { return !quoted && !fromEntity && length == 1 && text[0] == markup; }
};

class XmlTokenReader {
public:
    XmlTokenReader(const char* data, std::size_t length) : data_(data), length_(length) {}
    explicit XmlTokenReader(TGetChar& source) : source_(&source) {}
    XmlTokenReader(const XmlTokenReader&) = delete;
    XmlTokenReader& operator=(const XmlTokenReader&) = delete;

    // Reads the next token. A token's text ends at its first NUL byte, as a string's does.
    const XmlToken& Read();
    // The token's text as a string. Short texts seen lately share one block.
    TString MakeString(const XmlToken& token);

    // Decodes "&#n;" (kept modulo 256) and the five named entities of bytes[0..length) in place;
    // returns the new length. Sets entityAtStart when an entity stood at position 0.
    static std::size_t DecodeEntities(char* bytes, std::size_t length, bool* entityAtStart);

private:
    class MemoryCursor;
    class SourceCursor;
    template <class Cursor>
    void Scan(Cursor& cursor);
    void Finish(const char* text, std::size_t length);

    static constexpr std::size_t kInternedLength = 32;
    static constexpr std::size_t kInternSlots = 256;

    const char* data_ = nullptr;
    std::size_t length_ = 0;
    std::size_t position_ = 0;
    TGetChar* source_ = nullptr;

    std::string buffer_;  // the bytes of a token being decoded, or read from a source
    XmlToken token_;
    std::array<TString, kInternSlots> interned_;
};
