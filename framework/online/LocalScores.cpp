/*
 * Inserts entries into a local table kept in descending score order, and recomputes competition
 * ranks after every change.
 */
#include "framework/online/LocalScores.h"

#include <algorithm>

bool AddLocalEntry(HiscoreTable& table, HiscoreEntry entry, bool keepBest) {
    auto& entries = table.entries;
    if (keepBest) {
        const auto previous = std::find_if(entries.begin(), entries.end(),
                                           [&](const HiscoreEntry& e) { return e.name == entry.name; });
        if (previous != entries.end()) {
            // A tie does not replace the earlier entry, and the call returns false.
            if (entry.score <= previous->score) return false;
            entry.guid = previous->guid;
            entries.erase(previous);
        }
    }
    const auto behind = std::find_if(entries.begin(), entries.end(),
                                     [&](const HiscoreEntry& e) { return e.score < entry.score; });
    entries.insert(behind, std::move(entry));
    // In a full table, the row that falls off can be the new entry itself.
    if (entries.size() > kMaxLocalScores) entries.resize(kMaxLocalScores);
    RankEntries(table);
    return true;
}

void RankEntries(HiscoreTable& table) {
    auto& entries = table.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool tied = i > 0 && entries[i].score == entries[i - 1].score;
        // Example: scores 900, 700, 700, 500 get ranks 1, 2, 2, 4.
        entries[i].rank = tied ? entries[i - 1].rank : static_cast<std::int32_t>(i + 1);
    }
}
