#include "framework/online/HiscoreDocuments.h"

#include <vector>

#include "framework/core/TXmlNode.h"

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\"?>\n";

// The element's text cut at its closing tag, then `inner` and the closing tag again. Attribute
// values are escaped, so the first closing tag in the text is the element's own.
TString WithInner(TXmlNode& element, const char* closingTag, const TString& inner) {
    TString text = element.ToString();
    const int closing = text.Find(closingTag);
    if (closing >= 0) text.Erase(static_cast<unsigned>(closing));
    return text + inner + closingTag;
}

}  // namespace

TString BuildScoreDocument(const ScoreDocumentFields& fields) {
    TXmlNode score("score");
    score.SetAttribute("guid", fields.guid.CStr());
    if (fields.name) score.SetAttribute("name", fields.name);
    if (fields.password) score.SetAttribute("password", fields.password);
    score.SetAttribute("type", fields.type.CStr());
    if (!fields.game.IsEmpty()) score.SetAttribute("game", fields.game.CStr());
    score.SetAttribute("score", fields.score);
    if (!fields.gameData.IsEmpty()) score.SetAttribute("data", fields.gameData.CStr());
    if (!fields.version.IsEmpty()) score.SetAttribute("ver", fields.version.CStr());
    const TString text = fields.serverData.IsEmpty() ? score.ToString() : WithInner(score, "</score>", fields.serverData);
    return TString(kDeclaration) + text;
}

TString BuildMedalsDocument(const char* name, const char* password, const TString& game, const char* medalsXml) {
    TXmlNode medals("medals");
    medals.SetAttribute("name", name);
    medals.SetAttribute("password", password);
    if (!game.IsEmpty()) medals.SetAttribute("game", game.CStr());
    return TString(kDeclaration) + WithInner(medals, "</medals>", medalsXml);
}

TString EncryptDocument(TCipher& cipher, const TString& document) {
    const int length = static_cast<int>(document.Length());
    const int needed = cipher.Encrypt(document.CStr(), length, nullptr, 0, true);
    std::vector<char> text(static_cast<std::size_t>(needed) + 1, '\0');
    cipher.Encrypt(document.CStr(), length, text.data(), needed, true);
    return text.data();
}
