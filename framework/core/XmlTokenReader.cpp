#include "framework/core/XmlTokenReader.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsXmlSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsMarkup(int c) { return c == '<' || c == '>' || c == '='; }

// A UTF-8 lead byte takes the bytes after it into its character, whatever they are, so that a
// sequence is never split.
int FollowingBytes(int lead) { return lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0; }

}  // namespace

// The two ways of reading characters the scanner is written over. Next reads one character and
// returns its first byte (-1 at the end); the scanner then keeps it in the token's text or steps
// back over it. Markup is never part of a longer character, so only single bytes are stepped back.

// A block in memory: the token's text is a range of the block.
class XmlTokenReader::MemoryCursor {
public:
    MemoryCursor(const char* data, std::size_t length, std::size_t& position)
        : data_(data), length_(length), position_(position) {}

    int Next() {
        if (position_ >= length_) return -1;
        last_ = position_;
        const int lead = static_cast<unsigned char>(data_[position_++]);
        if (lead >= 0xC0) position_ = std::min(position_ + static_cast<std::size_t>(FollowingBytes(lead)), length_);
        return lead;
    }
    void BeginWithLast() {
        start_ = last_;
        end_ = position_;
    }
    void BeginAfterLast() { start_ = end_ = position_; }
    void Keep() { end_ = position_; }
    void Unget(int) { position_ = last_; }
    bool EndsWithSlash() const { return end_ - start_ >= 2 && data_[end_ - 1] == '/'; }
    // The text kept so far ends just before the byte stepped back over.
    void UngetSlash() {
        --end_;
        --position_;
    }
    const char* Text() const { return data_ + start_; }
    std::size_t TextLength() const { return end_ - start_; }

private:
    const char* data_;
    std::size_t length_;
    std::size_t& position_;
    std::size_t last_ = 0;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

// Any byte source: the token's text is gathered in a buffer.
class XmlTokenReader::SourceCursor {
public:
    SourceCursor(TGetChar& source, std::string& text) : source_(source), text_(text) {}

    int Next() {
        count_ = source_.GetUtf8Char(bytes_);
        return count_ > 0 ? static_cast<unsigned char>(bytes_[0]) : -1;
    }
    void BeginWithLast() { text_.assign(bytes_, static_cast<std::size_t>(count_)); }
    void BeginAfterLast() { text_.clear(); }
    void Keep() { text_.append(bytes_, static_cast<std::size_t>(count_)); }
    void Unget(int byte) { source_.Unget(byte); }
    bool EndsWithSlash() const { return text_.size() >= 2 && text_.back() == '/'; }
    void UngetSlash() {
        text_.pop_back();
        source_.Unget('/');
    }
    const char* Text() const { return text_.data(); }
    std::size_t TextLength() const { return text_.size(); }

private:
    TGetChar& source_;
    std::string& text_;
    char bytes_[4] = {};
    int count_ = 0;
};

template <class Cursor>
void XmlTokenReader::Scan(Cursor& cursor) {
    int c = cursor.Next();
    while (c >= 0 && IsXmlSpace(c)) c = cursor.Next();
    if (c < 0) {
        token_.atEnd = true;
        return;
    }
    if (IsMarkup(c)) {
        cursor.BeginWithLast();
    } else if (c == '"') {
        token_.quoted = true;
        cursor.BeginAfterLast();
        while ((c = cursor.Next()) >= 0 && c != '"') cursor.Keep();
    } else {
        cursor.BeginWithLast();
        while ((c = cursor.Next()) >= 0) {
            if (IsXmlSpace(c) || IsMarkup(c)) {
                cursor.Unget(c);
                // "name/>" yields "name" and then "/", so the tag parser sees an empty element.
                if (c == '>' && cursor.EndsWithSlash()) cursor.UngetSlash();
                break;
            }
            cursor.Keep();
        }
    }
    Finish(cursor.Text(), cursor.TextLength());
}

void XmlTokenReader::Finish(const char* text, std::size_t length) {
    if (const void* nul = std::memchr(text, 0, length)) length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    if (std::memchr(text, '&', length)) {
        // Decoded in the buffer, where a source's text already is; a block is never written.
        if (text != buffer_.data()) buffer_.assign(text, length);
        length = DecodeEntities(buffer_.data(), length, &token_.fromEntity);
        text = buffer_.data();
        if (const void* nul = std::memchr(text, 0, length))
            length = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
    }
    token_.text = text;
    token_.length = length;
}

const XmlToken& XmlTokenReader::Read() {
    token_ = XmlToken();
    if (source_) {
        SourceCursor cursor(*source_, buffer_);
        Scan(cursor);
    } else {
        MemoryCursor cursor(data_, length_, position_);
        Scan(cursor);
    }
    return token_;
}

TString XmlTokenReader::MakeString(const XmlToken& token) {
    if (token.length > kInternedLength) return TString(token.text, static_cast<unsigned>(token.length));
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < token.length; ++i) hash = (hash ^ static_cast<unsigned char>(token.text[i])) * 16777619u;
    TString& slot = interned_[hash % kInternSlots];
    if (slot.Capacity() == 0 || slot.Length() != token.length || std::memcmp(slot.CStr(), token.text, token.length) != 0)
        slot = TString(token.text, static_cast<unsigned>(token.length));
    return slot;
}

std::size_t XmlTokenReader::DecodeEntities(char* bytes, std::size_t length, bool* entityAtStart) {
    static const struct {
        const char* name;
        std::size_t length;
        char value;
    } kNamed[] = {{"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''}};

    *entityAtStart = false;
    // The text never grows, so it is rewritten in place behind the reading position.
    std::size_t out = 0;
    for (std::size_t i = 0; i < length;) {
        if (bytes[i] != '&') {
            bytes[out++] = bytes[i++];
            continue;
        }
        std::size_t used = 0;
        char value = 0;
        if (i + 1 < length && bytes[i + 1] == '#') {
            std::size_t end = i + 2;
            while (end < length && bytes[end] >= '0' && bytes[end] <= '9') ++end;
            if (end > i + 2 && end < length && bytes[end] == ';') {
                unsigned number = 0;
                for (std::size_t d = i + 2; d < end; ++d) number = (number * 10 + unsigned(bytes[d] - '0')) % 256;
                value = static_cast<char>(number);
                used = end + 1 - i;
            }
        } else {
            for (const auto& named : kNamed) {
                if (named.length <= length - i && std::memcmp(bytes + i, named.name, named.length) == 0) {
                    value = named.value;
                    used = named.length;
                    break;
                }
            }
        }
        if (used == 0) {
            bytes[out++] = bytes[i++];
            continue;
        }
        if (i == 0) *entityAtStart = true;
        bytes[out++] = value;
        i += used;
    }
    return out;
}
