// The documents sent to the hiscore server: a score submission and a medals submission, each an
// XML text that is enciphered and sent as Base64 text. Player text enters them only as attribute
// values, which are escaped.
#pragma once

#include "framework/core/TCipher.h"
#include "framework/core/TString.h"
#include "framework/online/HiscoreTypes.h"

struct ScoreDocumentFields {
    TString guid;
    // Null pointers leave the attribute out.
    const char* name = nullptr;
    const char* password = nullptr;
    TString type;
    TString game;
    std::int32_t score = 0;
    TString gameData;
    TString version;
    // XML the server attached to the entry, put back inside the "score" element as it is.
    TString serverData;
};

TString BuildScoreDocument(const ScoreDocumentFields& fields);

// The medals XML (the player's own) goes inside the "medals" element as it is.
TString BuildMedalsDocument(const char* name, const char* password, const TString& game, const char* medalsXml);

// The document's text enciphered into Base64 text.
TString EncryptDocument(TCipher& cipher, const TString& document);
