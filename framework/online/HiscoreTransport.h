// How the hiscore service reaches its server: over HTTP, or through a local server library.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/core/TString.h"

struct HiscoreRequest {
    enum class Kind { kCategories, kScores, kScore, kMedals };

    Kind kind = Kind::kCategories;
    TString serverUrl;
    TString language;
    TString game;
    TString type;
    // Score tables: the category's table key, sent only when hasTable is set.
    bool hasTable = false;
    TString table;
    // Score tables: the account name, sent only when not empty.
    TString username;

    // Submissions: the enciphered document as Base64 text (HTTP) ...
    TString document;
    // ... and its fields one by one (server library).
    TString name;
    TString password;
    TString guid;
    TString version;
    TString gameData;
    std::int32_t score = 0;
    TString medalsXml;
    TString keyText;
};

class HiscoreTransport {
public:
    static constexpr int kRunning = 0;
    static constexpr int kDone = 1;
    // Any other status is a failure.

    virtual ~HiscoreTransport() = default;

    // Starts a request; the previous one is dropped.
    virtual void Send(const HiscoreRequest& request) = 0;
    // Drops the current request without sending another: the status becomes a failure.
    virtual void Drop() = 0;
    virtual int GetStatus() = 0;
    // The reply once the status is kDone (empty when there is none).
    virtual std::string_view GetReply() = 0;
};
