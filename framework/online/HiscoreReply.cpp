/*
 * Parses the hiscore server's XML replies and pulls out its category list and one score table.
 * ReadHiscoreReply loads the whole document into the reply and classifies it. The caller then
 * passes reply.hiscore to ReadCategories or ReadReceivedScores. That node is owned by
 * reply.document, so the reply must stay alive and must not be reloaded while those two run.
 */
#include "framework/online/HiscoreReply.h"

#include "framework/core/DebugLog.h"

namespace {

// The children of `parent` named `wanted`, in order.
template <typename Visit>
void ForEachChildNamed(TXmlNode& parent, const char* wanted, Visit visit) {
    TString name;
    TXmlNode* child = nullptr;
    // The child iterator is state kept in the parent node, so it is reset here so the walk begins
    // at the first child.
    parent.ResetChildIterator();
    while (parent.GetNextChild(name, child)) {
        if (name == wanted) visit(*child);
    }
}

}  // namespace

void ReadHiscoreReply(std::string_view text, HiscoreReply& reply) {
    // These are cleared first, so a reused reply never keeps an earlier reply's message or
    // verdict, even when this text does not parse.
    reply.userMessage = "";
    reply.good = false;
    reply.document.LoadFromString(text.data(), text.size());
    reply.hiscore = reply.document.FindChild("hiscore");
    if (!reply.hiscore) {
        DebugLog("HiScore XML parsing error!\n");
        return;
    }
    // A message wins over a protocol error: a reply with both is logged as a message, and it is
    // not good either way.
    if (const TXmlNode* message = reply.hiscore->FindChild("message")) {
        reply.userMessage = message->GetText();
        DebugLog("HiScore User Message: %s\n", reply.userMessage.CStr());
        return;
    }
    if (const TXmlNode* error = reply.hiscore->FindChild("protocolError")) {
        DebugLog("HiScore Protocol Error: %s\n", error->GetText().CStr());
        return;
    }
    reply.good = true;
}

bool ReadCategories(TXmlNode& hiscore, std::vector<HiscoreCategory>& categories) {
    TXmlNode* tables = hiscore.FindChild("tables");
    if (!tables) {
        DebugLog("HiScore Tables parsed incorrectly\n");
        return false;
    }
    // The list is cleared only once "tables" is found, so a failed read leaves the previous
    // categories as they were.
    categories.clear();
    ForEachChildNamed(*tables, "table", [&](const TXmlNode& table) {
        categories.push_back({table.GetAttribute("table"), table.GetAttribute("name")});
    });
    return true;
}

bool ReadReceivedScores(TXmlNode& hiscore, HiscoreTable& table, int& ownIndex) {
    TXmlNode* scores = hiscore.FindChild("scores");
    if (!scores) {
        DebugLog("HiScores parsed incorrectly\n");
        return false;
    }
    // As with categories, a missing "scores" element leaves both the old rows and ownIndex
    // untouched.
    table.entries.clear();
    ownIndex = -1;
    ForEachChildNamed(*scores, "score", [&](const TXmlNode& row) {
        HiscoreEntry entry;
        entry.name = row.GetAttribute("name");
        entry.gameData = row.GetAttribute("data");
        entry.serverData = row.GetAttribute("serverData");
        entry.version = row.GetAttribute("ver");
        entry.guid = row.GetAttribute("guid");
        entry.anonymous = row.GetAttribute("anonymous") == "true";
        entry.score = row.GetAttribute("score").ToInt();
        entry.rank = row.GetAttribute("rank").ToInt();
        // The index is taken before the push, so it is the row's own position. With rows A,
        // B(account), C(account) it is 1, and C does not change it.
        if (ownIndex < 0 && row.GetAttribute("account") == "true") ownIndex = static_cast<int>(table.entries.size());
        table.entries.push_back(std::move(entry));
    });
    return true;
}
