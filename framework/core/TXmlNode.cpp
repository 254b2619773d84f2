/*
 * Builds a tree of XML elements from a file, a string or a ZXML-compressed block, and writes a
 * tree back out as indented text. Every load path ends in a token reader handed to Parse, where
 * ParseContent collects text and calls ParseTag for each '<', recursing into each child that tag
 * opens. Children are owned by their parent through unique pointers, so the raw pointers handed
 * out stay valid while the parent lives. The cursors of GetNextChild and GetNextAttribute only
 * move forward.
 */
#include "framework/core/TXmlNode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/XmlTokenReader.h"
#include "framework/core/ZxmlBlock.h"

namespace {

bool StartsWith(const TString& text, const char* prefix) {
    return std::strncmp(text.CStr(), prefix, std::strlen(prefix)) == 0;
}

// Appends the text with markup characters, control bytes and bytes from 128 as entities.
void AppendEscaped(std::string& out, const TString& text) {
    const char* p = text.CStr();
    const char* const end = p + text.Length();
    while (p < end) {
        // Runs of plain characters go in whole.
        const char* plain = p;
        while (plain < end) {
            const unsigned char byte = static_cast<unsigned char>(*plain);
            // Tab and newline are below 32, so they too become numeric entities; each byte of a
            // UTF-8 sequence is escaped on its own, e.g. byte 233 gives "&#233;".
            if (byte < 32 || byte >= 128 || byte == '&' || byte == '<' || byte == '>' || byte == '"' || byte == '\'')
                break;
            ++plain;
        }
        out.append(p, static_cast<std::size_t>(plain - p));
        if (plain == end) return;
        const unsigned char byte = static_cast<unsigned char>(*plain);
        switch (byte) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: {
                // Eight bytes hold the longest entity, "&#255;", with its terminating zero.
                char entity[8];
                const int n = std::snprintf(entity, sizeof entity, "&#%u;", static_cast<unsigned>(byte));
                out.append(entity, static_cast<std::size_t>(n));
            }
        }
        p = plain + 1;
    }
}

}  // namespace

TXmlNode* TXmlNode::AddChild(const TString& name) {
    auto child = std::make_unique<TXmlNode>();
    child->name_ = name;
    return AdoptChild(std::move(child));
}

// Only the unique pointer moves when the container regrows, so the returned node address stays
// put.
TXmlNode* TXmlNode::AdoptChild(std::unique_ptr<TXmlNode> child) {
    children_.push_back(std::move(child));
    return children_.back().get();
}

void TXmlNode::EndElement(const TString&) {}

// Separate text runs of one element are joined with a single space; length bytes of text are
// appended, not text's own length.
void TXmlNode::AddText(const TString& text, int length) {
    if (text_.Length() > 0) text_.Append(" ", 1);
    text_.Append(text.CStr(), static_cast<unsigned>(length));
}

void TXmlNode::AddAttribute(const TString& name, const TString& value, std::uint8_t quoted) {
    // Elements mostly carry a few attributes: room for them at once spares the early regrowths.
    if (attributes_.empty()) attributes_.reserve(4);
    attributes_.push_back(TXmlAttribute{name, value, quoted});
}

void TXmlNode::Load(const char* fileName) {
    TGetCharFile source(fileName);
    if (!source.IsOpen()) return;
    char magic[4];
    int got = 0;
    // Up to four characters are read to test the magic; a shorter file fails the test and is read
    // as text.
    for (; got < 4; ++got) {
        const int c = source.GetChar();
        if (c < 0) break;
        magic[got] = static_cast<char>(c);
    }
    if (HasZxmlMagic(magic, static_cast<std::size_t>(got))) {
        source.ReopenBinary();
        TFile* file = source.GetFile();
        const unsigned long length = file ? file->GetLength() : 0;
        // Anything larger than a header plus the largest allowed inflated size is refused before
        // allocating.
        if (length > kZxmlHeaderSize + std::size_t(kMaxZxmlUncompressedSize)) {
            DebugLog("ZXML file %s refused: %lu bytes", fileName, length);
            return;
        }
        std::vector<std::uint8_t> block(length);
        const unsigned read = FileRead(file, block.data(), static_cast<unsigned>(length));
        // Only the bytes actually read are inflated.
        const std::optional<std::string> text = InflateZxml(block.data(), read);
        if (!text) return;
        XmlTokenReader reader(text->data(), text->size());
        ParseFile(fileName, reader);
        return;
    }
    // Plain text is parsed from the start again, including the four bytes read for the test.
    source.Rewind();
    XmlTokenReader reader(source);
    ParseFile(fileName, reader);
}

// Data files are read leniently, so a file cut short would otherwise give part of its data
// without a word.
void TXmlNode::ParseFile(const char* fileName, XmlTokenReader& reader) {
    if (Parse(reader) != ContentEnd::kCutShort) return;
    DebugLog("XML file %s ends inside an element: it is cut short, and only what comes before it is read", fileName);
}

void TXmlNode::LoadFromString(const char* text) {
    if (!text) return;
    LoadFromString(text, std::strlen(text));
}

void TXmlNode::LoadFromString(const char* data, std::size_t length) {
    if (!data) return;
    if (HasZxmlMagic(data, length)) {
        ParseCompressed(reinterpret_cast<const std::uint8_t*>(data), length);
        return;
    }
    XmlTokenReader reader(data, length);
    Parse(reader);
}

void TXmlNode::ParseCompressed(const std::uint8_t* block, std::size_t size) {
    const std::optional<std::string> text = InflateZxml(block, size);
    if (!text) return;
    XmlTokenReader reader(text->data(), text->size());
    Parse(reader);
}

void TXmlNode::Parse(TGetChar& source) {
    XmlTokenReader reader(source);
    Parse(reader);
}

TXmlNode::ContentEnd TXmlNode::Parse(XmlTokenReader& reader) { return ParseContent(reader, 0); }

// How the content of this element ended. Every level stops reading once the document nested too
// deeply; the input ending inside a child or a tag means the document was cut short.
TXmlNode::ContentEnd TXmlNode::ParseContent(XmlTokenReader& reader, int depth) {
    if (depth > kMaxDepth) {
        DebugLog("XML nesting deeper than %d levels; the rest of the document is ignored", kMaxDepth);
        return ContentEnd::kTooDeep;
    }
    for (;;) {
        const XmlToken& token = reader.Read();
        // At the top level the input ending is the normal finish; a child's caller turns it into
        // kCutShort.
        if (token.atEnd) return ContentEnd::kInputEnded;
        if (!token.Is('<')) {
            const TString text = reader.MakeString(token);
            AddText(text, static_cast<int>(text.Length()));
            continue;
        }
        TXmlNode* child = nullptr;
        switch (ParseTag(reader, child)) {
            // Any closing tag ends the current element, whatever its name; at the top level it
            // ends the whole parse.
            case TagResult::kClosed: return ContentEnd::kClosed;
            case TagResult::kChild:
                switch (child->ParseContent(reader, depth + 1)) {
                    case ContentEnd::kClosed: break;
                    // Too deep stops every enclosing level at once, so nothing after the deep part
                    // is read.
                    case ContentEnd::kTooDeep: return ContentEnd::kTooDeep;
                    case ContentEnd::kInputEnded:
                    case ContentEnd::kCutShort: return ContentEnd::kCutShort;
                }
                break;
            case TagResult::kNoChild: break;
            case TagResult::kInputEnded: return ContentEnd::kCutShort;
        }
    }
}

TXmlNode::TagResult TXmlNode::ParseTag(XmlTokenReader& reader, TXmlNode*& child) {
    const XmlToken& nameToken = reader.Read();
    if (nameToken.atEnd) return TagResult::kInputEnded;
    // "<>" is read as an empty tag and adds nothing.
    if (nameToken.Is('>')) return TagResult::kNoChild;

    const TString name = reader.MakeString(nameToken);
    const bool closing = name.GetAt(0) == '/';
    TXmlNode* element = nullptr;
    bool declaration = false;
    if (closing) {
        EndElement(name);
    } else {
        // Declarations and comments are added as children too, named by their first token such as
        // "?xml".
        element = AddChild(name);
        declaration = name == TString("?xml") || name == TString("!DOCTYPE") || StartsWith(name, "!--");
    }

    TString pendingName;
    bool expectingValue = false;
    for (;;) {
        const XmlToken& token = reader.Read();
        if (token.atEnd) return TagResult::kInputEnded;
        if (token.Is('>')) break;
        // Attributes pair a name, '=' and a value; a bare name without '=' is replaced by the next
        // one. A closing tag has no element, so its attributes are read and dropped.
        if (expectingValue) {
            if (element) element->AddAttribute(pendingName, reader.MakeString(token), token.quoted ? 1 : 0);
            pendingName = TString();
            expectingValue = false;
        } else if (token.Is('=')) {
            expectingValue = true;
        } else {
            pendingName = reader.MakeString(token);
        }
    }
    if (closing) return TagResult::kClosed;
    const char first = pendingName.GetAt(0);
    // A tag opens no child when its last token not taken as a value begins with '/' or '?', or
    // when it is a declaration or comment; EndElement then closes it at once.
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
    // The cursor is never reset here, so a second walk over the same node returns false at once.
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
    // An absent attribute gives the empty string and leaves *quoted untouched.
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
        // Only the first attribute of that name is changed, and it is then always written quoted.
        attribute.value = value;
        attribute.quoted = 1;
        return;
    }
    attributes_.push_back(TXmlAttribute{name, value, 1});
}

void TXmlNode::SetAttribute(const char* name, int value) { SetAttribute(name, TString::Format("%d", value).CStr()); }

TString TXmlNode::ToString() {
    std::string out;
    out.reserve(sizeHint_);
    WriteTo(out, 0);
    // The hint only grows, so the next call reserves enough at once; it never shrinks.
    if (out.size() > sizeHint_) sizeHint_ = static_cast<std::uint32_t>(out.size() + 1);
    return TString(out.data(), static_cast<unsigned>(out.size()));
}

void TXmlNode::WriteTo(std::string& out, int indent) const {
    const std::size_t pad = static_cast<std::size_t>(indent);
    // For a node a with x="1" and one child b at indent 0 the lines are "<a", then four spaces and
    // x="1">, then "    <b>", "    </b>" and "</a>".
    out.append(pad, ' ').append("<").append(name_.CStr(), name_.Length());
    for (const auto& attribute : attributes_) {
        out.append("\n").append(pad + 4, ' ');
        AppendEscaped(out, attribute.name);
        out += '=';
        // An unquoted attribute is written bare, as it was read.
        if (attribute.quoted) out += '"';
        AppendEscaped(out, attribute.value);
        if (attribute.quoted) out += '"';
    }
    out.append(">\n");
    // The text stands at the element's own indent, its children four spaces deeper.
    if (text_.Length() > 0) {
        out.append(pad, ' ');
        AppendEscaped(out, text_);
        out += '\n';
    }
    for (const auto& child : children_) child->WriteTo(out, indent + 4);
    out.append(pad, ' ').append("</");
    AppendEscaped(out, name_);
    out.append(">\n");
}

TString TXmlNode::EscapeText(const char* text) {
    std::string out;
    AppendEscaped(out, TString(text));
    return TString(out.data(), static_cast<unsigned>(out.size()));
}

void TXmlNode::DecodeEntities(TString& text, int& length, std::uint8_t* startsWithEntity) {
    // Only the first length bytes are decoded; the result replaces text and length is updated to
    // its new size.
    std::string bytes(text.CStr(), static_cast<std::size_t>(length));
    bool entityAtStart = false;
    bytes.resize(XmlTokenReader::DecodeEntities(bytes.data(), bytes.size(), &entityAtStart));
    text = TString(bytes.data(), static_cast<unsigned>(bytes.size()));
    length = static_cast<int>(text.Length());
    if (startsWithEntity) *startsWithEntity = entityAtStart ? 1 : 0;
}
