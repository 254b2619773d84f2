/*
 * Checks the per-player options that CGameSettings keeps in the prefs and what it passes on to
 * other services: group volumes in a TSoundManager, the game mode and the hiscore table it
 * selects, medals, level states, upgrades, splash skipping, full-screen mode and the privacy page.
 * Each test starts a settings instance with Restart, sets players or pref values, and reads the
 * results back through the settings, Stored, or a fresh TNgHiscores that reads the saved scores.
 * The display tests add a ShellPlatformRig whose fake display records the modes it opened and can
 * refuse a switch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "framework/audio/TSoundManager.h"

namespace {

using Options = ProfileTest;

// The master volume: a group without a volume of its own plays at it.
float MasterVolume(TSoundManager& sound) { return sound.GetGroupVolume(4242); }

TEST_F(Options, ChoosingAPlayerAppliesTheirVolumes) {
    TSoundManager sound;
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    // Levels are stored per player in thousandths: 500 reads back as 0.5 on group 1000, and 250 as
    // 0.25 on group 1001.
    settings.GetPrefs()->SetInt("soundlevel", 500, 0, true);
    settings.GetPrefs()->SetInt("musiclevel", 250, 0, true);
    settings.CreateNewUser("Bob");
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(1000), 0.5f);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(1001), 0.25f);
    // Bob's level is written straight into his prefs, so it shows only once ChangeUsers(1) applies
    // it below.
    settings.GetPrefs()->SetInt("soundlevel", 1000, 1, true);
    settings.ChangeUsers(0);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(1000), 0.5f);
    // Group 0 takes the sound level as well, while the master stays at 1.0.
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(0), 0.5f);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(1001), 0.25f);
    EXPECT_FLOAT_EQ(MasterVolume(sound), 1.0f);
    settings.ChangeUsers(1);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(1000), 1.0f);
}

TEST_F(Options, MutingTwiceRestoresTheSound) {
    TSoundManager sound;
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    settings.ToggleSoundMute();
    EXPECT_EQ(Stored("soundoff", 0), "1");
    // Muting sets the master to zero, which silences a group that has its own level, here music.
    EXPECT_FLOAT_EQ(MasterVolume(sound), 0.0f);
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(1001), 0.0f);
    settings.ToggleSoundMute();
    EXPECT_EQ(Stored("soundoff", 0), "0");
    EXPECT_FLOAT_EQ(MasterVolume(sound), 1.0f);
    // Unmuting brings back the default music level of 750, read as 0.75.
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(1001), 0.75f);

    // A muted player stays muted at the next start.
    settings.ToggleSoundMute();
    // The stored soundoff flag is applied at start, so the same sound manager goes silent again.
    Restart();
    EXPECT_FLOAT_EQ(MasterVolume(sound), 0.0f);
}

TEST_F(Options, OnlyTheFourGameModesAreTaken) {
    CGameSettings& settings = Restart();
    EXPECT_EQ(settings.GetCurrentGameMode(), 0);
    // Each pair is the value set and the mode read afterwards. Values outside 0 to 3 leave the
    // previous mode in place, so the order of the pairs matters: -1 after 4 still reads 3, and 100
    // after 2 reads 2.
    const std::pair<int, int> cases[] = {{3, 3}, {4, 3}, {-1, 3}, {1, 1}, {0, 0}, {2, 2}, {100, 2}};
    for (const auto& [mode, expected] : cases) {
        settings.SetCurrentGameMode(mode);
        EXPECT_EQ(settings.GetCurrentGameMode(), expected) << "after " << mode;
    }
}

// The rows of one local score table as a fresh hiscore service reads them from disk: "name score".
std::vector<std::string> StoredScores(const char* table) {
    // SetParameter(2, table) selects the table whose rows are read.
    TNgHiscores stored(true);
    stored.SetParameter(2, table);
    std::vector<std::string> rows;
    for (int row = 0; row < stored.GetNumScores(1); ++row) {
        char name[64] = {};
        int score = 0;
        // Only the name and the score are asked for; every other out-parameter is null or has zero
        // size.
        stored.GetScore(1, row, nullptr, name, sizeof name, nullptr, 0, nullptr, &score);
        rows.push_back(std::string(name) + " " + std::to_string(score));
    }
    return rows;
}

// Scores land in the table of the mode chosen last, under the name of the current player.
TEST_F(Options, EachModesNameReachesTheHiscoreService) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    auto addScore = [&settings](int score) { settings.GetHiscores()->AddLocalScore(score, false, nullptr, nullptr); };
    addScore(100);
    for (int mode = 1; mode < 4; ++mode) {
        settings.SetCurrentGameMode(mode);
        addScore(100 + mode);
    }
    // Mode 4 is refused, so 500 goes to the hard table, where mode 3 is still chosen.
    settings.SetCurrentGameMode(4);
    addScore(500);
    settings.CreateNewUser("Bob");
    settings.SetCurrentGameMode(0);
    addScore(7);
    // Switching back to Ann means the score of 8 in the medium table carries her name.
    settings.ChangeUsers(0);
    settings.SetCurrentGameMode(2);
    addScore(8);
    // Destroy comes before the reads, so the saved tables hold every score added above.
    CGameSettings::Destroy();

    EXPECT_EQ(StoredScores("ribbonrush_story_mode"), (std::vector<std::string>{"Ann 100", "Bob 7"}));
    EXPECT_EQ(StoredScores("ribbonrush_endless_easy"), std::vector<std::string>{"Ann 101"});
    EXPECT_EQ(StoredScores("ribbonrush_endless_medium"), (std::vector<std::string>{"Ann 102", "Ann 8"}));
    // Rows come highest first, so 500 sits before 103 although 103 was added earlier.
    EXPECT_EQ(StoredScores("ribbonrush_endless_hard"), (std::vector<std::string>{"Ann 500", "Ann 103"}));
}

// A new start tells the service the stored player and the story table before any screen asks.
TEST_F(Options, TheStartTellsTheHiscoreServiceThePlayerAndTheStoryTable) {
    // Each Restart is a new start from the same files. The first makes Ann, the second moves to
    // mode 3, and the third must still score into the story table under Ann's name.
    Restart().CreateNewUser("Ann");
    Restart().SetCurrentGameMode(3);
    CGameSettings& settings = Restart();
    settings.GetHiscores()->AddLocalScore(42, false, nullptr, nullptr);
    CGameSettings::Destroy();
    EXPECT_EQ(StoredScores("ribbonrush_story_mode"), std::vector<std::string>{"Ann 42"});
}

TEST_F(Options, AMedalMarksMedalsToSubmitOnlyTheFirstTime) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    EXPECT_FALSE(settings.AreMedalsAvailForSubmit());
    EXPECT_FALSE(settings.HasMedal("ribbonrush_britlon"));
    settings.AwardMedal("ribbonrush_britlon");
    EXPECT_TRUE(settings.HasMedal("ribbonrush_britlon"));
    EXPECT_TRUE(settings.AreMedalsAvailForSubmit());
    // The flag is a per-player pref that reads 1 while medals wait to be submitted.
    EXPECT_EQ(Stored("Medals_Avail", 0), "1");

    settings.SetMedalsAvailable(false);
    // Awarding a medal the player already holds does not raise the flag again; a medal they lack
    // does.
    settings.AwardMedal("ribbonrush_britlon");
    EXPECT_FALSE(settings.AreMedalsAvailForSubmit());
    settings.AwardMedal("ribbonrush_parisioo");
    EXPECT_TRUE(settings.AreMedalsAvailForSubmit());

    // Medals are the player's own.
    settings.CreateNewUser("Bob");
    EXPECT_FALSE(settings.HasMedal("ribbonrush_britlon"));
    // Bob sees neither Ann's medal nor her flag.
    EXPECT_FALSE(settings.AreMedalsAvailForSubmit());
}

TEST_F(Options, TheMedalListFollowsTheTableOrder) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    EXPECT_EQ(settings.GetMedalsXml(), "");
    settings.AwardMedal("ribbonrush_completed_expert");
    settings.AwardMedal("ribbonrush_maplecross");
    // A key that is not in the medal table is left out of the list.
    settings.AwardMedal("some_other_key");
    // A value other than 1 is not a medal.
    settings.GetPrefs()->SetInt("ribbonrush_malianoo", 2, 0, true);
    // The awards came expert first, then maplecross; the output follows the table instead, one
    // line per medal.
    EXPECT_EQ(settings.GetMedalsXml(),
              "<medal name=\"ribbonrush_maplecross\" per=\"game\"/>\n"
              "<medal name=\"ribbonrush_completed_expert\" per=\"game\"/>\n");
}

TEST_F(Options, EveryLevelAtTheTopStateButOne) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    EXPECT_FALSE(settings.AreAllLevelsTopState());
    // Writes state 2 for the levels, 0_0 and 4_9 among them, but leaves 2_2 unwritten. The check
    // includes 2_2, so it stays false until 2_2 is set by hand.
    settings.SetAllLevelsTopState();
    EXPECT_EQ(Stored("Level_Score_0_0_state", 0), "2");
    EXPECT_EQ(Stored("Level_Score_4_9_state", 0), "2");
    EXPECT_EQ(Stored("Level_Score_2_2_state", 0), "<none>");
    EXPECT_FALSE(settings.AreAllLevelsTopState());
    settings.GetPrefs()->SetInt("Level_Score_2_2_state", 2, 0, true);
    EXPECT_TRUE(settings.AreAllLevelsTopState());
    // One level below state 2 is enough to make the check false again.
    settings.GetPrefs()->SetInt("Level_Score_4_9_state", 1, 0, true);
    EXPECT_FALSE(settings.AreAllLevelsTopState());
}

TEST_F(Options, UpgradesAreOwnedPerModeAndShop) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    TPrefs& prefs = *settings.GetPrefs();
    // Keys read Upgrade_<mode>_<shop>_<key>. A nonzero value counts as owned: 5 counts, 0 does
    // not.
    prefs.SetInt("Upgrade_0_0_3.1", 1, 0, true);
    prefs.SetInt("Upgrade_2_4_9.2", 5, 0, true);
    prefs.SetInt("Upgrade_0_0_4.0", 0, 0, true);
    struct Case {
        int mode;
        int shop;
        const char* key;
        bool owned;
    };
    const Case cases[] = {
        {0, 0, "3.1", true}, {0, 0, "3.0", false}, {0, 0, "4.0", false}, {1, 0, "3.1", false},
        {0, 1, "3.1", false}, {2, 4, "9.2", true},  {0, 4, "9.2", false},
    };
    for (const Case& c : cases) {
        settings.SetCurrentGameMode(c.mode);
        // The shop comes from the career and the mode from the settings, so both are set before
        // each check.
        settings.GetCareer().currentShop = c.shop;
        EXPECT_EQ(settings.HasUpgrade(c.key), c.owned) << c.mode << "/" << c.shop << "/" << c.key;
    }
}

TEST_F(Options, SplashScreensAreSkippedWhenAShopIsNamedAtStart) {
    CGameSettings& settings = Restart();
    EXPECT_FALSE(settings.SkipSplashScreens());
    // An empty shop value counts as no shop named.
    TSettingsMap::Set("shop", "");
    EXPECT_FALSE(settings.SkipSplashScreens());
    TSettingsMap::Set("shop", "2");
    EXPECT_TRUE(settings.SkipSplashScreens());
}

class Display : public ProfileTest {
protected:
    // The settings go before the platform they reach.
    ~Display() override { CGameSettings::Destroy(); }

    ShellPlatformRig rig{files};
};

TEST_F(Display, TheStartOpensTheStoredMode) {
    // -100 marks a case with nothing stored. Nothing stored opens full screen, as 1 does; 0 and 2
    // both open windowed.
    const std::pair<int, const char*> cases[] = {{-100, "open 800x600 full screen"},
                                                 {1, "open 800x600 full screen"},
                                                 {0, "open 800x600 windowed"},
                                                 {2, "open 800x600 windowed"}};
    for (const auto& [stored, opened] : cases) {
        CGameSettings& settings = Restart();
        // The mode is stored under index -1, not under a player.
        if (stored != -100) settings.GetPrefs()->SetInt("fullscreen", stored, -1, true);
        // Calls made during Restart are cleared, so only the open from ApplyDisplayAndVolumes is
        // compared.
        rig.display.calls.clear();
        settings.ApplyDisplayAndVolumes();
        EXPECT_EQ(rig.display.Opened(), std::vector<std::string>{opened}) << stored;
    }
}

TEST_F(Display, ToggleStoresTheModeOnlyWhenThePlatformSwitches) {
    CGameSettings& settings = Restart();
    EXPECT_FALSE(settings.IsFullScreen());
    // True means the platform switched, and only then is the new mode stored.
    EXPECT_TRUE(settings.ToggleFullScreen());
    EXPECT_TRUE(rig.display.fullScreen);
    EXPECT_TRUE(settings.IsFullScreen());
    EXPECT_EQ(Stored("fullscreen", -1), "1");
    EXPECT_TRUE(settings.ToggleFullScreen());
    EXPECT_EQ(Stored("fullscreen", -1), "0");

    // With the switch refused, the call returns false, and neither the display nor the stored 0
    // changes.
    rig.display.refuseSwitch = true;
    EXPECT_FALSE(settings.ToggleFullScreen());
    EXPECT_FALSE(rig.display.fullScreen);
    EXPECT_EQ(Stored("fullscreen", -1), "0");

    rig.display.fullScreen = true;
    // SaveFullScreen stores what the display reports, here set directly on the fake.
    settings.SaveFullScreen();
    EXPECT_EQ(Stored("fullscreen", -1), "1");
}

TEST_F(Display, ThePrivacyPageComesFromTheSettings) {
    CGameSettings& settings = Restart();
    settings.LaunchPrivacyPolicy();
    // With no privacyurl setting, the call only writes this log line.
    EXPECT_NE(Log().find("No privacy policy address is set (privacyurl)"), std::string::npos);
    // The address goes to the platform's opener, which opens only web pages.
    TSettingsMap::Set("privacyurl", "file:///etc/passwd");
    settings.LaunchPrivacyPolicy();
    // The refusal comes from the opener and is logged, not raised to the caller.
    EXPECT_NE(Log().find("OpenURL refused a non-web address: file:///etc/passwd"), std::string::npos);
}

}  // namespace
