/*
 * Builds the XML texts sent to the hiscore service, each starting with the XML declaration, and
 * encrypts them with a cipher the caller supplies.
 */
#include "framework/online/HiscoreDocuments.h"

#include <string>
#include <vector>

#include "framework/core/TXmlNode.h"
#include "framework/online/XmlSplice.h"

namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\"?>\n";

}  // namespace

TString BuildScoreDocument(const ScoreDocumentFields& fields) {
    TXmlNode score("score");
    score.SetAttribute("guid", fields.guid.CStr());
    // guid, type and score are always written; the other attributes are left out when they are
    // null or empty.
    if (fields.name) score.SetAttribute("name", fields.name);
    if (fields.password) score.SetAttribute("password", fields.password);
    score.SetAttribute("type", fields.type.CStr());
    if (!fields.game.IsEmpty()) score.SetAttribute("game", fields.game.CStr());
    score.SetAttribute("score", fields.score);
    if (!fields.gameData.IsEmpty()) score.SetAttribute("data", fields.gameData.CStr());
    if (!fields.version.IsEmpty()) score.SetAttribute("ver", fields.version.CStr());
    std::string text = kDeclaration;
    // With server data, the element is written by AppendElementAround, given the closing tag,
    // instead of by ToString.
    if (fields.serverData.IsEmpty()) {
        text += score.ToString().CStr();
    } else {
        AppendElementAround(text, score, "</score>", fields.serverData.CStr());
    }
    return text.c_str();
}

TString BuildMedalsDocument(const char* name, const char* password, const TString& game, const char* medalsXml) {
    TXmlNode medals("medals");
    medals.SetAttribute("name", name);
    medals.SetAttribute("password", password);
    if (!game.IsEmpty()) medals.SetAttribute("game", game.CStr());
    std::string text = kDeclaration;
    AppendElementAround(text, medals, "</medals>", medalsXml);
    return text.c_str();
}

TString EncryptDocument(TCipher& cipher, const TString& document) {
    const int length = static_cast<int>(document.Length());
    // The first call, with no buffer, only asks for the size; the buffer gets one extra zero byte
    // so the result ends as a C string.
    const int needed = cipher.Encrypt(document.CStr(), length, nullptr, 0, true);
    std::vector<char> text(static_cast<std::size_t>(needed) + 1, '\0');
    cipher.Encrypt(document.CStr(), length, text.data(), needed, true);
    return text.data();
}
