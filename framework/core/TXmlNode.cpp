#include "framework/core/TXmlNode.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/ZxmlBlock.h"

namespace {

struct Token {
    TString text;
    bool quoted = false;
    bool fromEntity = false;
    bool atEnd = false;

    // "<", ">" or "=" standing as markup, not as data that spelled them.
    bool Is(char markup) const {
        return !quoted && !fromEntity && text.Length() == 1 && text.GetAt(0) == markup;
    }
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsMarkup(char c) { return c == '<' || c == '>' || c == '='; }

Token ReadToken(TGetChar& source) {
    Token token;
    std::string text;
    text.reserve(256);
    char ch[4];
    int count = source.GetUtf8Char(ch);
    while (count == 1 && IsXmlSpace(ch[0])) count = source.GetUtf8Char(ch);
    if (count == 0) {
        token.atEnd = true;
        return token;
    }
    if (count == 1 && IsMarkup(ch[0])) {
        text.assign(1, ch[0]);
    } else if (count == 1 && ch[0] == '"') {
        token.quoted = true;
        while ((count = source.GetUtf8Char(ch)) > 0 && !(count == 1 && ch[0] == '"')) text.append(ch, count);
    } else {
        text.append(ch, count);
        while ((count = source.GetUtf8Char(ch)) > 0) {
            if (count == 1 && (IsXmlSpace(ch[0]) || IsMarkup(ch[0]))) {
                source.UngetUtf8Char(ch, count);
                // "name/>" yields "name" and then "/", so the tag parser sees an empty element.
                if (ch[0] == '>' && text.size() >= 2 && text.back() == '/') {
                    text.pop_back();
                    source.Unget('/');
                }
                break;
            }
            text.append(ch, count);
        }
    }
    token.text = TString(text.c_str(), static_cast<unsigned>(text.size()));
    int length = static_cast<int>(token.text.Length());
    std::uint8_t startsWithEntity = 0;
    TXmlNode::DecodeEntities(token.text, length, &startsWithEntity);
    token.fromEntity = startsWithEntity != 0;
    return token;
}

bool StartsWith(const TString& text, const char* prefix) {
    return std::strncmp(text.CStr(), prefix, std::strlen(prefix)) == 0;
}

}  // namespace

TXmlNode* TXmlNode::AddChild(const TString& name) {
    auto child = std::make_unique<TXmlNode>();
    child->name_ = name;
    return AdoptChild(std::move(child));
}

TXmlNode* TXmlNode::AdoptChild(std::unique_ptr<TXmlNode> child) {
    children_.push_back(std::move(child));
    return children_.back().get();
}

void TXmlNode::EndElement(const TString&) {}

void TXmlNode::AddText(const TString& text, int length) {
    if (text_.Length() > 0) text_.Append(" ", 1);
    text_.Append(text.CStr(), static_cast<unsigned>(length));
}

void TXmlNode::AddAttribute(const TString& name, const TString& value, std::uint8_t quoted) {
    attributes_.push_back(TXmlAttribute{name, value, quoted});
}

void TXmlNode::Load(const char* fileName) {
    TGetCharFile source(fileName);
    if (!source.IsOpen()) return;
    char magic[4];
    int got = 0;
    for (; got < 4; ++got) {
        const int c = source.GetChar();
        if (c < 0) break;
        magic[got] = static_cast<char>(c);
    }
    if (HasZxmlMagic(magic, static_cast<std::size_t>(got))) {
        source.ReopenBinary();
        TFile* file = source.GetFile();
        const unsigned long length = file ? file->GetLength() : 0;
        if (length > kZxmlHeaderSize + std::size_t(kMaxZxmlUncompressedSize)) {
            DebugLog("ZXML file %s refused: %lu bytes", fileName, length);
            return;
        }
        std::vector<std::uint8_t> block(length);
        const unsigned read = FileRead(file, block.data(), static_cast<unsigned>(length));
        ParseCompressed(block.data(), read);
        return;
    }
    source.Rewind();
    Parse(source);
}

void TXmlNode::LoadFromString(const char* text) {
    if (!text) return;
    const std::size_t length = std::strlen(text);
    // The header's size fields hold NUL bytes, so a block is measured by its header; the checks
    // of the sized form still hold it to what deflate can make and to the size cap.
    if (HasZxmlMagic(text, length)) {
        const std::size_t stated = ZxmlStatedBlockSize(reinterpret_cast<const std::uint8_t*>(text));
        LoadFromString(text, std::min(stated, kZxmlHeaderSize + std::size_t(kMaxZxmlUncompressedSize)));
        return;
    }
    LoadFromString(text, length);
}

void TXmlNode::LoadFromString(const char* data, std::size_t length) {
    if (!data) return;
    if (HasZxmlMagic(data, length)) {
        ParseCompressed(reinterpret_cast<const std::uint8_t*>(data), length);
        return;
    }
    TGetCharString source(data, length);
    Parse(source);
}

void TXmlNode::ParseCompressed(const std::uint8_t* block, std::size_t size) {
    const std::optional<std::string> text = InflateZxml(block, size);
    if (!text) return;
    TGetCharString source(text->data(), text->size());
    Parse(source);
}

void TXmlNode::Parse(TGetChar& source) { ParseContent(source, 0); }

// Returns false when the document nested too deeply; every level then stops reading.
bool TXmlNode::ParseContent(TGetChar& source, int depth) {
    if (depth > kMaxDepth) {
        DebugLog("XML nesting deeper than %d levels; the rest of the document is ignored", kMaxDepth);
        return false;
    }
    for (;;) {
        Token token = ReadToken(source);
        if (token.atEnd) return true;
        if (!token.Is('<')) {
            AddText(token.text, static_cast<int>(token.text.Length()));
            continue;
        }
        TXmlNode* child = nullptr;
        switch (ParseTag(source, child)) {
            case TagResult::kClosed: return true;
            case TagResult::kChild:
                if (!child->ParseContent(source, depth + 1)) return false;
                break;
            case TagResult::kNoChild: break;
        }
    }
}

TXmlNode::TagResult TXmlNode::ParseTag(TGetChar& source, TXmlNode*& child) {
    Token nameToken = ReadToken(source);
    if (nameToken.atEnd || nameToken.Is('>')) return TagResult::kNoChild;

    const bool closing = nameToken.text.GetAt(0) == '/';
    TXmlNode* element = nullptr;
    bool declaration = false;
    if (closing) {
        EndElement(nameToken.text);
    } else {
        element = AddChild(nameToken.text);
        declaration = nameToken.text == TString("?xml") || nameToken.text == TString("!DOCTYPE") ||
                      StartsWith(nameToken.text, "!--");
    }

    TString pendingName;
    bool expectingValue = false;
    for (;;) {
        Token token = ReadToken(source);
        if (token.atEnd) return TagResult::kNoChild;
        if (token.Is('>')) break;
        if (expectingValue) {
            if (element) element->AddAttribute(pendingName, token.text, token.quoted ? 1 : 0);
            pendingName = TString();
            expectingValue = false;
        } else if (token.Is('=')) {
            expectingValue = true;
        } else {
            pendingName = token.text;
        }
    }
    if (closing) return TagResult::kClosed;
    const char first = pendingName.GetAt(0);
    if (first == '/' || first == '?' || declaration) {
        element->EndElement(element->name_);
        return TagResult::kNoChild;
    }
    child = element;
    return TagResult::kChild;
}

TXmlNode* TXmlNode::FindChild(const char* name) const {
    for (const auto& child : children_)
        if (std::strcmp(child->name_.CStr(), name) == 0) return child.get();
    return nullptr;
}

bool TXmlNode::GetNextChild(TString& name, TXmlNode*& child) {
    if (childCursor_ >= children_.size()) return false;
    child = children_[childCursor_++].get();
    name = child->name_;
    return true;
}

TString TXmlNode::GetAttribute(const char* name, bool* quoted) const {
    for (const auto& attribute : attributes_) {
        if (std::strcmp(attribute.name.CStr(), name) != 0) continue;
        if (quoted) *quoted = attribute.quoted != 0;
        return attribute.value;
    }
    return "";
}

bool TXmlNode::GetNextAttribute(TString& name, TString& value) {
    if (attributeCursor_ >= attributes_.size()) return false;
    const TXmlAttribute& attribute = attributes_[attributeCursor_++];
    name = attribute.name;
    value = attribute.value;
    return true;
}

void TXmlNode::SetAttribute(const char* name, const char* value) {
    for (auto& attribute : attributes_) {
        if (std::strcmp(attribute.name.CStr(), name) != 0) continue;
        attribute.value = value;
        attribute.quoted = 1;
        return;
    }
    attributes_.push_back(TXmlAttribute{name, value, 1});
}

void TXmlNode::SetAttribute(const char* name, int value) { SetAttribute(name, TString::Format("%d", value).CStr()); }

TString TXmlNode::ToString() {
    TString out;
    out.Reserve(static_cast<int>(sizeHint_));
    WriteTo(out, 0);
    if (out.Length() > sizeHint_) sizeHint_ = out.Length() + 1;
    return out;
}

void TXmlNode::WriteTo(TString& out, int indent) const {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string attributePad(static_cast<std::size_t>(indent) + 4, ' ');
    std::string text = pad;
    text.append("<").append(name_.CStr());
    for (const auto& attribute : attributes_) {
        text.append("\n").append(attributePad).append(EscapeText(attribute.name.CStr()).CStr()).append("=");
        const char* quote = attribute.quoted ? "\"" : "";
        text.append(quote).append(EscapeText(attribute.value.CStr()).CStr()).append(quote);
    }
    text.append(">\n");
    if (text_.Length() > 0) text.append(pad).append(EscapeText(text_.CStr()).CStr()).append("\n");
    out.Append(text.data(), static_cast<unsigned>(text.size()));
    for (const auto& child : children_) child->WriteTo(out, indent + 4);
    std::string closing = pad;
    closing.append("</").append(EscapeText(name_.CStr()).CStr()).append(">\n");
    out.Append(closing.data(), static_cast<unsigned>(closing.size()));
}

TString TXmlNode::EscapeText(const char* text) {
    std::string out;
    out.reserve(std::strlen(text) * 2);
    for (const char* p = text; *p; ++p) {
        const unsigned char byte = static_cast<unsigned char>(*p);
        switch (byte) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                if (byte < 32 || byte >= 128) {
                    out += "&#" + std::to_string(byte) + ";";
                } else {
                    out += static_cast<char>(byte);
                }
        }
    }
    return TString(out.c_str(), static_cast<unsigned>(out.size()));
}

void TXmlNode::DecodeEntities(TString& text, int& length, std::uint8_t* startsWithEntity) {
    static const struct {
        const char* name;
        char value;
    } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

    const std::string in(text.CStr(), static_cast<std::size_t>(length));
    std::string out;
    out.reserve(in.size());
    bool entityAtStart = false;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != '&') {
            out += in[i++];
            continue;
        }
        std::size_t used = 0;
        char value = 0;
        if (in.compare(i, 2, "&#") == 0) {
            std::size_t end = i + 2;
            while (end < in.size() && in[end] >= '0' && in[end] <= '9') ++end;
            if (end > i + 2 && end < in.size() && in[end] == ';') {
                unsigned number = 0;
                for (std::size_t d = i + 2; d < end; ++d) number = (number * 10 + unsigned(in[d] - '0')) % 256;
                value = static_cast<char>(number);
                used = end + 1 - i;
            }
        } else {
            for (const auto& named : kNamed) {
                if (in.compare(i, std::strlen(named.name), named.name) == 0) {
                    value = named.value;
                    used = std::strlen(named.name);
                    break;
                }
            }
        }
        if (used == 0) {
            out += in[i++];
            continue;
        }
        if (i == 0) entityAtStart = true;
        out += value;
        i += used;
    }
    text = TString(out.c_str(), static_cast<unsigned>(out.size()));
    length = static_cast<int>(text.Length());
    if (startsWithEntity) *startsWithEntity = entityAtStart ? 1 : 0;
}
