// The records of the hiscore service: score tables (local ones and the last one received from the
// server), their rows, remembered online accounts and the server's categories.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/TString.h"

struct HiscoreEntry {
    // Competition rank: equal scores share a rank (1, 2, 2, 4).
    std::int32_t rank = 0;
    std::int32_t score = 0;
    TString name;
    // Game data text ("data" on the wire).
    TString gameData;
    // XML text the server attached.
    TString serverData;
    TString version;
    // Received rows: the row's player has no account. Local entries always carry true.
    bool anonymous = true;
    bool submitted = false;
    // 32 lower-case hex digits.
    TString guid;
};

struct HiscoreTable {
    TString name;
    std::vector<HiscoreEntry> entries;
};

struct HiscoreAccount {
    TString name;
    TString password;
};

struct HiscoreCategory {
    TString table;
    TString displayName;
};
