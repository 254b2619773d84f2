/*
 * Checks the player list that CGameSettings keeps in the prefs: making, naming, switching and
 * deleting players, together with the career record that belongs to each one. Tests set up players
 * through the settings and then check the names, the current index and the career, often
 * restarting from the same files to see that the disk agrees with memory. The career in memory is
 * the current player's. It is saved when players change or when the settings are destroyed, and it
 * is loaded, or replaced by a fresh record, when a player is chosen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"

namespace {

using Users = ProfileTest;

// Names in list order, as plain strings so vectors can be compared.
std::vector<std::string> Names(const CGameSettings& settings) {
    std::vector<std::string> names;
    for (int user = 0; user < settings.GetUserCount(); ++user) names.push_back(settings.GetUserName(user).CStr());
    return names;
}

TEST_F(Users, NoPlayersYet) {
    CGameSettings& settings = Restart();
    EXPECT_EQ(settings.GetUserCount(), 0);
    EXPECT_EQ(settings.GetCurrentUser(), -1);
    // No player reads -1, both in memory and under curuser in the prefs.
    EXPECT_EQ(Stored("curuser", -1), "-1");
    EXPECT_FALSE(settings.IsNameInUse("Ann"));
    // An empty name is never in use.
    EXPECT_FALSE(settings.IsNameInUse(""));
    EXPECT_EQ(settings.GetCurrentUserName(), "");
}

TEST_F(Users, TheFirstPlayerGetsDefaultVolumesAndAFreshCareer) {
    CGameSettings& settings = Restart();
    // Career changes made while there is no player are dropped: Ann starts from a fresh career,
    // not from tips of 55.
    settings.GetCareer().storyTips = 55;
    settings.CreateNewUser("Ann");
    EXPECT_EQ(Names(settings), std::vector<std::string>{"Ann"});
    EXPECT_EQ(settings.GetCurrentUser(), 0);
    EXPECT_EQ(Stored("curuser", -1), "0");
    // A new player gets 750 for both levels, read as 0.75.
    EXPECT_EQ(Stored("soundlevel", 0), "750");
    EXPECT_EQ(Stored("musiclevel", 0), "750");
    EXPECT_EQ(Stored("soundoff", 0), "0");
    EXPECT_EQ(settings.GetCareer().Encode(), CareerRecord::Fresh().Encode());
    EXPECT_TRUE(settings.IsNameInUse("Ann"));
    // Names are compared case-sensitively.
    EXPECT_FALSE(settings.IsNameInUse("ann"));
}

TEST_F(Users, ANewPlayerCopiesTheCurrentPlayersSound) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    // Bob copies Ann's 300 and her mute flag; music reads 750 either way, since Ann's was left at
    // the default.
    settings.GetPrefs()->SetInt("soundlevel", 300, 0, true);
    settings.GetPrefs()->SetInt("soundoff", 1, 0, true);
    settings.CreateNewUser("Bob");
    EXPECT_EQ(settings.GetCurrentUser(), 1);
    EXPECT_EQ(Stored("soundlevel", 1), "300");
    EXPECT_EQ(Stored("musiclevel", 1), "750");
    EXPECT_EQ(Stored("soundoff", 1), "1");
}

// Players are made, changed and deleted, then the list, the current player and the careers are
// checked. Each player's career holds a mark of its own in its tips: 100 + the order of creation.
TEST_F(Users, DeletingPlayers) {
    struct Case {
        const char* name;
        std::vector<std::string> players;
        int current;  // made current (with its career saved) before the action
        std::function<void(CGameSettings&)> action;
        std::vector<std::string> remaining;
        int currentAfter;
        int tipsAfter;  // of the current player's career; -1 when there is none
        // No player current while players exist is what a damaged file leaves: the next start
        // takes the last player.
        int currentAtNextStart;
    };
    // Example, "delete the current of 3": Bob, who is current, goes, and Ann becomes current with
    // her tips of 100. Deleting a player before the current one moves its index down by one;
    // deleting a player after it leaves the index alone. Out-of-range indexes change nothing and
    // log a line. "switch to none" leaves -1 in memory, but the next start takes index 1.
    const std::vector<Case> cases = {
        {"delete 0 of 2", {"Ann", "Bob"}, 1, [](CGameSettings& s) { s.DeleteUser(0); }, {"Bob"}, 0, 101, 0},
        {"delete the current of 3",
         {"Ann", "Bob", "Cy"},
         1,
         [](CGameSettings& s) { s.DeleteUser(1); },
         {"Ann", "Cy"},
         0,
         100,
         0},
        {"delete the only player", {"Ann"}, 0, [](CGameSettings& s) { s.DeleteUser(0); }, {}, -1, 0, -1},
        {"delete a player before the current",
         {"Ann", "Bob", "Cy"},
         2,
         [](CGameSettings& s) { s.DeleteUser(0); },
         {"Bob", "Cy"},
         1,
         102,
         1},
        {"delete a player after the current",
         {"Ann", "Bob", "Cy"},
         0,
         [](CGameSettings& s) { s.DeleteUser(2); },
         {"Ann", "Bob"},
         1,
         101,
         1},
        {"delete index -1", {"Ann", "Bob"}, 1, [](CGameSettings& s) { s.DeleteUser(-1); }, {"Ann", "Bob"}, 1, 101, 1},
        {"delete index 2 of 2",
         {"Ann", "Bob"},
         0,
         [](CGameSettings& s) { s.DeleteUser(2); },
         {"Ann", "Bob"},
         0,
         100,
         0},
        {"switch to -2", {"Ann", "Bob"}, 1, [](CGameSettings& s) { s.SwitchUser(-2); }, {"Ann", "Bob"}, 1, 101, 1},
        {"switch to 2 of 2", {"Ann", "Bob"}, 0, [](CGameSettings& s) { s.ChangeUsers(2); }, {"Ann", "Bob"}, 0, 100, 0},
        {"switch to none", {"Ann", "Bob"}, 0, [](CGameSettings& s) { s.SwitchUser(-1); }, {"Ann", "Bob"}, -1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wipe();
        CGameSettings& settings = Restart();
        // Each new player becomes current, so the tips set here mark that player's career.
        // ChangeUsers below saves it before switching.
        for (std::size_t i = 0; i < c.players.size(); ++i) {
            settings.CreateNewUser(c.players[i].c_str());
            settings.GetCareer().storyTips = 100 + static_cast<int>(i);
        }
        settings.ChangeUsers(c.current);
        c.action(settings);
        EXPECT_EQ(Names(settings), c.remaining);
        EXPECT_EQ(settings.GetCurrentUser(), c.currentAfter);
        if (c.tipsAfter >= 0) {
            EXPECT_EQ(settings.GetCareer().storyTips, c.tipsAfter);
        }
        // What is on disk agrees: a new start comes back to the same player and career.
        CGameSettings& again = Restart();
        EXPECT_EQ(Names(again), c.remaining);
        EXPECT_EQ(again.GetCurrentUser(), c.currentAtNextStart);
        // Tips are compared after the restart only when the same player comes back; in "switch to
        // none" a different one does.
        if (c.tipsAfter >= 0 && c.currentAtNextStart == c.currentAfter) {
            EXPECT_EQ(again.GetCareer().storyTips, c.tipsAfter);
        }
        // No career is stored under index -1, whatever the case did.
        EXPECT_EQ(Stored("CareerData", -1), "<none>");
    }
    // Each of the two out-of-range deletes logs its own index.
    EXPECT_NE(Log().find("DeleteUser: there is no player -1"), std::string::npos);
    EXPECT_NE(Log().find("DeleteUser: there is no player 2"), std::string::npos);
}

// Deleting someone else keeps what the current player did since the last save.
TEST_F(Users, DeletingAnotherPlayerKeepsTheUnsavedCareer) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    settings.CreateNewUser("Bob");
    settings.CreateNewUser("Cy");
    // Cy is current, and this score has not been saved yet.
    settings.GetCareer().storyScore = 4321;
    settings.DeleteUser(1);
    // Deleting Bob while Cy is current leaves Ann current; Cy, now at index 1, must still bring
    // the unsaved score with her.
    EXPECT_EQ(settings.GetCurrentUser(), 0);
    settings.ChangeUsers(1);
    EXPECT_EQ(settings.GetCurrentUserName(), "Cy");
    EXPECT_EQ(settings.GetCareer().storyScore, 4321);
}

TEST_F(Users, NamesAreTrimmedAndThoseBlankWithControlBytesOrTooLongAreRefused) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        // What is stored when accepted; the text itself when empty.
        std::string stored = {};
    };
    // Blanks around a name are trimmed before the other checks. Bytes below 32 and byte 127 refuse
    // a name, while bytes above 127 pass. The limit of 255 bytes applies after trimming, so 255
    // bytes between blanks is accepted.
    const std::vector<Case> cases = {
        {"plain", "Ann", true},
        {"empty", "", false},
        {"blanks only", "   ", false},
        {"blanks around", "  Ann B  ", true, "Ann B"},
        {"quotes and brackets kept", "O'Neil \"Q\" ]]..", true},
        {"bytes above 127", "Zo\xC3\xAB", true},
        {"tab", "Ann\tB", false},
        {"line feed", "Ann\nB", false},
        {"byte 1", std::string("\x01") + "Ann", false},
        {"delete byte", "Ann\x7F", false},
        {"255 bytes", std::string(255, 'n'), true},
        {"255 bytes between blanks", " " + std::string(255, 'n') + " ", true, std::string(255, 'n')},
        {"256 bytes", std::string(256, 'n'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = c.stored.empty() ? c.text : c.stored;
        Wipe();
        CGameSettings& settings = Restart();
        settings.CreateNewUser(c.text.c_str());
        EXPECT_EQ(settings.GetUserCount(), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(Stored("name", 0), stored.c_str());
        }

        // A refused rename keeps the old name, so each case renames a freshly made "Renamed"
        // player.
        settings.CreateNewUser("Renamed");
        settings.ChangeCurrentUserName(c.text.c_str());
        EXPECT_EQ(Stored("name", settings.GetCurrentUser()), c.accepted ? stored.c_str() : "Renamed");
    }
    EXPECT_NE(Log().find("Player name refused"), std::string::npos);
}

// A name is taken whatever blanks stand around it, here or there.
TEST_F(Users, NamesAreComparedWithoutTheBlanksAroundThem) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    for (const char* name : {"Ann", " Ann", "Ann  ", "  Ann "}) EXPECT_TRUE(settings.IsNameInUse(name)) << name;
    // Blanks inside a name count, and a name made only of blanks matches nothing.
    for (const char* name : {"An n", "Anne", "   "}) EXPECT_FALSE(settings.IsNameInUse(name)) << name;
}

// A name of blanks kept from before is no name: the player keeps everything under a stand-in.
TEST_F(Users, AStoredNameOfBlanksGetsAStandIn) {
    {
        CGameSettings& settings = Restart();
        settings.CreateNewUser("Ann");
        settings.CreateNewUser("Bob");
        // The blank name is written straight into the prefs, past the checks that CreateNewUser
        // makes.
        ASSERT_TRUE(settings.GetPrefs()->SetString("name", "   ", 1, true));
    }
    CGameSettings& settings = Restart();
    EXPECT_EQ(Names(settings)[0], "Ann");
    // The new name carries the player's number counted from 1, so index 1 gives 2, as the log line
    // also says.
    EXPECT_NE(settings.GetUserName(1).Find("2"), -1) << settings.GetUserName(1).CStr();
    EXPECT_NE(Log().find("player 2 had no name"), std::string::npos) << Log();
}

// A record that cannot be played is replaced by a fresh one when the player is chosen.
TEST_F(Users, DamagedCareerRecordsLoadFresh) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        bool kept;
    };
    // Each change damages the encoded bytes: byte 0 altered, one byte short of the 92 written, or
    // byte 28 set to 7. Each of the three damaged forms must be refused.
    const std::vector<Case> cases = {
        {"intact", [](std::string&) {}, true},
        {"other version", [](std::string& b) { b[0] = '0'; }, false},
        {"91 bytes", [](std::string& b) { b.pop_back(); }, false},
        {"shop 7", [](std::string& b) { b[28] = 7; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wipe();
        CGameSettings& settings = Restart();
        settings.CreateNewUser("Ann");
        settings.GetCareer().storyTips = 77;
        std::string bytes = settings.GetCareer().Encode();
        c.change(bytes);
        settings.GetPrefs()->SetData("CareerData", bytes.data(), static_cast<int>(bytes.size()), 0, true);
        // LoadCareer reads the stored bytes back; bytes that fail to decode give a fresh record
        // with tips of 0.
        settings.LoadCareer();
        EXPECT_EQ(settings.GetCareer().storyTips, c.kept ? 77 : 0);
        EXPECT_EQ(settings.GetCareer().Encode(), c.kept ? bytes : CareerRecord::Fresh().Encode());
    }
}

TEST_F(Users, TheCareerIsSavedWhenTheSettingsGoAndWhenPlayersChange) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    settings.GetCareer().currentShop = 3;
    // Ann's changes are saved when Bob is made, and Bob's when Destroy runs.
    settings.GetCareer().SetShopUnlocked(3, true);
    settings.CreateNewUser("Bob");
    settings.GetCareer().endlessTips = 900;
    CGameSettings::Destroy();

    CGameSettings& again = Restart();
    EXPECT_EQ(again.GetCurrentUserName(), "Bob");
    EXPECT_EQ(again.GetCareer().endlessTips, 900);
    again.ChangeUsers(0);
    EXPECT_EQ(again.GetCareer().currentShop, 3);
    EXPECT_TRUE(again.GetCareer().IsShopUnlocked(3));
}

TEST_F(Users, NoCareerIsSavedWithoutAPlayer) {
    CGameSettings& settings = Restart();
    settings.GetCareer().storyTips = 5;
    // With no player, neither this save nor Destroy writes a career.
    settings.SaveCareer();
    CGameSettings::Destroy();
    EXPECT_EQ(Stored("CareerData", -1), "<none>");

    // A current index that names no player (left by a damaged file) is no player either.
    TPrefs prefs(true);
    prefs.SetInt("curuser", 4, -1, true);
    CGameSettings& stale = Restart();
    stale.GetCareer().storyTips = 6;
    CGameSettings::Destroy();
    TPrefs after(false);
    // Saving against the stale index did not create a player.
    EXPECT_EQ(after.GetUserCount(), 0);
}

// The player list shows ten players: an eleventh is never made.
TEST_F(Users, NoEleventhPlayer) {
    CGameSettings& settings = Restart();
    for (int user = 0; user < CGameSettings::kMaxPlayers; ++user) settings.CreateNewUser(TString::Format("P%d", user));
    settings.CreateNewUser("Kay");
    // The extra name is refused: the count stays at kMaxPlayers, which is 10, and P9 stays
    // current.
    EXPECT_EQ(settings.GetUserCount(), 10);
    EXPECT_EQ(settings.GetCurrentUserName(), "P9");
    EXPECT_FALSE(settings.IsNameInUse("Kay"));
    EXPECT_NE(Log().find("No new player: there are 10 already"), std::string::npos);
}

// With no player current nothing of the last one is kept: a fresh career, and no name for the
// hiscore tables.
TEST_F(Users, DeletingTheLastPlayerLeavesNothingOfThem) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    settings.GetCareer().storyTips = 55;
    settings.DeleteUser(0);
    EXPECT_EQ(settings.GetCurrentUser(), -1);
    // Ann's 55 tips are gone, and the career equals a fresh one.
    EXPECT_EQ(settings.GetCareer().Encode(), CareerRecord::Fresh().Encode());
    settings.GetHiscores()->AddLocalScore(10, false, nullptr, nullptr);
    // The marker text shows that GetScore really wrote the name, which must be empty.
    char name[16] = "<untouched>";
    ASSERT_TRUE(settings.GetHiscores()->GetScore(1, 0, nullptr, name, sizeof name, nullptr, 0, nullptr, nullptr));
    EXPECT_STREQ(name, "");
}

}  // namespace
