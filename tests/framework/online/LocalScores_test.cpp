/*
 * Checks how AddLocalEntry keeps a HiscoreTable. Entries are held in descending score order, and
 * equal scores share a rank, with the next rank skipping past them. A new equal score goes behind
 * the ones already there. The table holds at most 500 entries and drops the lowest. With keepBest,
 * the player's existing entry is updated only by a higher score and keeps its guid. The helpers
 * build entries and read back ranks and guids.
 */
#include "framework/online/LocalScores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rank is left unset, and AddLocalEntry assigns it, as the Ranks checks show.
HiscoreEntry Entry(int score, const char* name = "Ann", const char* guid = "") {
    HiscoreEntry entry;
    entry.score = score;
    entry.name = name;
    entry.guid = guid;
    return entry;
}

std::vector<int> Ranks(const HiscoreTable& table) {
    std::vector<int> ranks;
    for (const auto& entry : table.entries) ranks.push_back(entry.rank);
    return ranks;
}

std::vector<std::string> Guids(const HiscoreTable& table) {
    std::vector<std::string> guids;
    for (const auto& entry : table.entries) guids.push_back(entry.guid.CStr());
    return guids;
}

TEST(LocalScores, EqualScoresShareARankAndANewOneGoesBehindThem) {
    HiscoreTable table;
    // The scores arrive out of order. "c" lands after "b" because an equal score goes behind the
    // ones already in the table.
    for (auto [score, guid] : {std::pair{800, "b"}, {900, "a"}, {700, "d"}, {800, "c"}})
        ASSERT_TRUE(AddLocalEntry(table, Entry(score, "Ann", guid), false));
    EXPECT_EQ(Guids(table), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A rank is one more than the number of higher scores: "d" at 700 has three above it, so its
    // rank is 4.
    EXPECT_EQ(Ranks(table), (std::vector<int>{1, 2, 2, 4}));

    ASSERT_TRUE(AddLocalEntry(table, Entry(800, "Bob", "e"), false));
    EXPECT_EQ(Guids(table), (std::vector<std::string>{"a", "b", "c", "e", "d"}));
    // "e" at 800 joins the tie at rank 2, and "d" now has four scores above it, so its rank
    // becomes 5.
    EXPECT_EQ(Ranks(table), (std::vector<int>{1, 2, 2, 2, 5}));
}

TEST(LocalScores, AFullTableKeepsItsBest500) {
    HiscoreTable table;
    for (int i = 0; i < 500; ++i) AddLocalEntry(table, Entry(1000 + i), false);
    ASSERT_EQ(table.entries.size(), 500u);

    // 999 is below every score held, 1000 through 1499, so the full table leaves it out.
    AddLocalEntry(table, Entry(999, "Ann", "low"), false);
    EXPECT_EQ(table.entries.size(), 500u);
    EXPECT_EQ(table.entries.back().score, 1000) << "a score below all others is not kept";

    // 5000 enters at the top, 1000 falls off, and 1001 becomes last at rank 500.
    AddLocalEntry(table, Entry(5000, "Ann", "top"), false);
    EXPECT_EQ(table.entries.size(), 500u);
    EXPECT_EQ(table.entries.front().guid, TString("top"));
    EXPECT_EQ(table.entries.back().score, 1001) << "the lowest falls off";
    EXPECT_EQ(table.entries.back().rank, 500);
}

TEST(LocalScores, KeepBestReplacesOnlyWithAHigherScoreAndKeepsTheGuid) {
    HiscoreTable table;
    AddLocalEntry(table, Entry(500, "Ann", "first"), true);
    AddLocalEntry(table, Entry(600, "Bob", "bob"), true);

    // Only a strictly higher score replaces an entry, so an equal score returns false.
    EXPECT_FALSE(AddLocalEntry(table, Entry(500, "Ann", "second"), true)) << "an equal score changes nothing";
    EXPECT_FALSE(AddLocalEntry(table, Entry(100, "Ann", "third"), true));
    ASSERT_EQ(table.entries.size(), 2u);

    // 700 beats Ann's 500. Her entry takes the new score but keeps the guid "first", not "fourth",
    // and moves ahead of Bob's 600.
    HiscoreEntry better = Entry(700, "Ann", "fourth");
    ASSERT_TRUE(AddLocalEntry(table, better, true));
    ASSERT_EQ(table.entries.size(), 2u);
    EXPECT_EQ(table.entries[0].name, TString("Ann"));
    EXPECT_EQ(table.entries[0].score, 700);
    EXPECT_EQ(table.entries[0].guid, TString("first"));
    EXPECT_EQ(Ranks(table), (std::vector<int>{1, 2}));

    // Without keepBest every score gets an entry of its own.
    AddLocalEntry(table, Entry(100, "Ann", "fifth"), false);
    EXPECT_EQ(table.entries.size(), 3u);
}

}  // namespace
