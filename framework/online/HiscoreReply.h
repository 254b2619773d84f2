// Reading the hiscore server's replies: an XML document under a "hiscore" element, which may carry
// a "message" for the player, a "protocolError", the list of score tables ("tables") or one score
// table ("scores").
#pragma once

#include <string_view>
#include <vector>

#include "framework/core/TString.h"
#include "framework/core/TXmlNode.h"
#include "framework/online/HiscoreTypes.h"

struct HiscoreReply {
    TXmlNode document;
    // The "hiscore" element, or null when the reply has none.
    TXmlNode* hiscore = nullptr;
    // The text of a "message" element; empty when there is none.
    TString userMessage;
    // A "hiscore" element without "message" and "protocolError".
    bool good = false;
};

// Parses a reply (exactly its bytes: nothing past them is read) and logs what is wrong with it.
// Server text reaches the log only as an argument.
void ReadHiscoreReply(std::string_view text, HiscoreReply& reply);

// The "table" children of "hiscore"/"tables"; false (and a log line) when there is no such list.
bool ReadCategories(TXmlNode& hiscore, std::vector<HiscoreCategory>& categories);

// The "score" children of "hiscore"/"scores", and the index of the first one marked
// account="true" (-1 when none); false (and a log line) when there is no such table.
bool ReadReceivedScores(TXmlNode& hiscore, HiscoreTable& table, int& ownIndex);
