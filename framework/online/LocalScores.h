// Keeping a local score table in order: highest score first, at most 500 rows, competition ranks.
#pragma once

#include <cstddef>

#include "framework/online/HiscoreTypes.h"

inline constexpr std::size_t kMaxLocalScores = 500;

// Adds the entry behind every entry with an equal or higher score; the lowest falls off a full
// table. With keepBest, the player's earlier entry (by name) is replaced when the new score is
// higher, keeping its GUID, and nothing changes when it is not. Ranks are recomputed.
// False when nothing changed.
bool AddLocalEntry(HiscoreTable& table, HiscoreEntry entry, bool keepBest);

// Equal scores share a rank; the next different score is ranked by its position.
void RankEntries(HiscoreTable& table);
