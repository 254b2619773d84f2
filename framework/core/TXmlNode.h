#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/TGetChar.h"
#include "framework/core/TString.h"
#include "framework/core/TXmlAttribute.h"

class XmlTokenReader;

// One XML element: name, character data, attributes and owned children. The reader is small and
// forgiving (it is the format of the program's existing data files): it never reports an error,
// keeps only elements, attributes and character data, and joins character data into words
// separated by single blanks. Declarations, document types and comments become empty children
// named "?xml", "!DOCTYPE" or "!--...".
//
// Nesting deeper than kMaxDepth levels stops the reading with a log line (what was read is kept),
// so a hostile document cannot exhaust the stack.
class TXmlNode {
public:
    static constexpr int kMaxDepth = 256;

    TXmlNode() = default;
    explicit TXmlNode(const char* name) : name_(name) {}
    virtual ~TXmlNode() = default;
    TXmlNode(const TXmlNode&) = delete;
    TXmlNode& operator=(const TXmlNode&) = delete;

    // The builder interface the parser drives; subclasses may build their own nodes.
    virtual TXmlNode* AddChild(const TString& name);
    virtual void EndElement(const TString& name);
    virtual void AddText(const TString& text, int length);
    virtual void AddAttribute(const TString& name, const TString& value, std::uint8_t quoted);

    // Reads a file (plain or "ZXML") into this node: its children become the top-level elements.
    // A missing file leaves the node unchanged. A file that ends inside an element (cut short) is
    // read as far as it goes, and says so in the log with its name.
    void Load(const char* fileName);
    // Parses XML text, or a "ZXML" block when the text begins with those four bytes. The first form
    // never reads past the text's terminating NUL; a block's header holds NUL bytes, so a block
    // handed over that way is refused as cut short. Whoever holds the length of what it passes
    // (a block, data from a file or the network) uses the second form.
    void LoadFromString(const char* text);
    void LoadFromString(const char* data, std::size_t length);
    // Parses a "ZXML" block of `size` bytes.
    void ParseCompressed(const std::uint8_t* block, std::size_t size);
    void Parse(TGetChar& source);

    const TString& GetName() const { return name_; }
    TString GetText() const { return text_; }

    TXmlNode* FindChild(const char* name) const;
    void ResetChildIterator() { childCursor_ = 0; }
    bool GetNextChild(TString& name, TXmlNode*& child);
    std::size_t GetChildCount() const { return children_.size(); }

    // The first attribute of that name, "" when there is none.
    TString GetAttribute(const char* name, bool* quoted = nullptr) const;
    void ResetAttributeIterator() { attributeCursor_ = 0; }
    bool GetNextAttribute(TString& name, TString& value);

    TXmlNode* AddChild(const char* name) { return AddChild(TString(name)); }
    // Replaces the first attribute of that name or appends one; it is written quoted.
    void SetAttribute(const char* name, const char* value);
    void SetAttribute(const char* name, int value);

    TString ToString();
    // Appends the text ToString gives to out, for writers that gather many elements.
    void AppendTo(std::string& out) const { WriteTo(out, 0); }

    // Every byte below 32 or from 128 becomes "&#n;"; & < > " ' become their named entities.
    static TString EscapeText(const char* text);
    // Decodes "&#n;" (kept modulo 256) and the five named entities in place. Sets
    // *startsWithEntity when an entity stood at position 0.
    static void DecodeEntities(TString& text, int& length, std::uint8_t* startsWithEntity);

protected:
    // Appends a child made by a subclass's AddChild; returns it.
    TXmlNode* AdoptChild(std::unique_ptr<TXmlNode> child);

private:
    enum class TagResult { kNoChild, kChild, kClosed, kInputEnded };
    enum class ContentEnd { kClosed, kInputEnded, kCutShort, kTooDeep };

    ContentEnd Parse(XmlTokenReader& reader);
    ContentEnd ParseContent(XmlTokenReader& reader, int depth);
    void ParseFile(const char* fileName, XmlTokenReader& reader);
    TagResult ParseTag(XmlTokenReader& reader, TXmlNode*& child);
    void WriteTo(std::string& out, int indent) const;

    TString text_;
    std::uint32_t sizeHint_ = 4096;
    TString name_;
    std::vector<std::unique_ptr<TXmlNode>> children_;
    std::size_t childCursor_ = 0;
    std::vector<TXmlAttribute> attributes_;
    std::size_t attributeCursor_ = 0;
};
