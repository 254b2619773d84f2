// The options dialog on the game's own script: what it shows for a player, sliders that change the
// volume at once without storing it, and SaveVolumes storing the levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "framework/audio/TSoundManager.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TSlider.h"
#include "game/shell/COptions.h"

namespace {

// Fixture that opens options.lua on the shared dialog harness and keeps the options window and
// both sliders; each test sets up players and stored levels first, then calls OpenOptions, because
// the dialog shows the prefs as they are when it opens.
class OptionsTest : public ShellDialogTest {
protected:
    void SetUp() override {
        ShellDialogTest::SetUp();
        // Registered before any dialog opens, so the script can make its Slider windows.
        ASSERT_TRUE(manager->RegisterWindowType("Slider", TSlider::GetCreateFunction()));
    }
    void OpenOptions() {
        Open("options.lua");
        // Windows are found by the names the script gives them; a null result fails the asserts
        // below.
        options = COptions::Cast(Find("options"));
        effects = TSlider::Cast(Find("sfxlevelslider"));
        music = TSlider::Cast(Find("musiclevelslider"));
        ASSERT_NE(options, nullptr);
        ASSERT_NE(effects, nullptr);
        ASSERT_NE(music, nullptr);
    }
    // A missing window, or one that is not a button, reads as unchecked.
    bool Checked(const char* name) {
        const TButton* button = TButton::Cast(Find(name));
        return button && button->IsChecked();
    }

    // The first sound manager alive is the one the game's code finds.
    std::unique_ptr<TSoundManager> sound = std::make_unique<TSoundManager>();
    COptions* options = nullptr;
    TSlider* effects = nullptr;
    TSlider* music = nullptr;
};

TEST_F(OptionsTest, ANewPlayerSeesThreeQuartersAndSoundOn) {
    settings->CreateNewUser("Ann");
    // All three groups start at 0.1, so the 0.75 checks at the end show that opening the dialog
    // set them.
    for (int group : {0, 1000, 1001}) sound->SetGroupVolume(group, 0.1f);
    OpenOptions();
    // With no stored levels the sliders show 0.75, the level the store holds as "750".
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(music->GetValue(), 0.75f);
    EXPECT_FALSE(Checked("mutebox"));
    EXPECT_FALSE(Checked("fullscreen"));
    // Made with their messages, the sliders applied their volumes.
    for (int group : {0, 1000, 1001}) EXPECT_FLOAT_EQ(sound->GetGroupVolume(group), 0.75f) << group;
}

TEST_F(OptionsTest, ShowsThePlayersStoredLevelsAndMute) {
    settings->CreateNewUser("Ann");
    TPrefs* prefs = settings->GetPrefs();
    prefs->SetInt("soundlevel", 300, 0, true);
    prefs->SetInt("musiclevel", 600, 0, true);
    prefs->SetInt("soundoff", 1, 0, true);
    OpenOptions();
    EXPECT_FLOAT_EQ(effects->GetValue(), 0.3f);
    EXPECT_FLOAT_EQ(music->GetValue(), 0.6f);
    EXPECT_TRUE(Checked("mutebox"));
}

TEST_F(OptionsTest, MovingASliderChangesTheVolumeButStoresNothing) {
    settings->CreateNewUser("Ann");
    OpenOptions();
    // With false the volume still follows at once: the effects slider drives groups 0 and 1000,
    // and the music slider drives only 1001.
    effects->SetValue(0.2f, false);
    EXPECT_FLOAT_EQ(sound->GetGroupVolume(1000), 0.2f);
    EXPECT_FLOAT_EQ(sound->GetGroupVolume(0), 0.2f);
    EXPECT_FLOAT_EQ(sound->GetGroupVolume(1001), 0.75f);
    music->SetValue(0.4f, false);
    EXPECT_FLOAT_EQ(sound->GetGroupVolume(1001), 0.4f);
    EXPECT_FLOAT_EQ(sound->GetGroupVolume(1000), 0.2f);
    // Storing waits for SaveVolumes, so both levels keep their default of 750 thousandths.
    EXPECT_EQ(Stored("soundlevel", 0), "750");
    EXPECT_EQ(Stored("musiclevel", 0), "750");
}

TEST_F(OptionsTest, SaveVolumesStoresTheLevelsInThousandths) {
    settings->CreateNewUser("Ann");
    settings->CreateNewUser("Bea");
    OpenOptions();
    struct Case {
        float value;
        const char* stored;
    };
    // The part below a thousandth is dropped, not rounded: 0.9999 becomes 999.9 and is stored as
    // 999, and 0.0005 is stored as 0.
    const Case cases[] = {{0.9999f, "999"}, {0.0f, "0"}, {1.0f, "1000"}, {0.5f, "500"}, {0.0005f, "0"}};
    for (const Case& c : cases) {
        effects->SetValue(c.value, true);
        music->SetValue(1.0f - c.value, true);
        Lua("SaveVolumes()");
        // Bea was made last and is current, so only record 1 changes.
        EXPECT_EQ(Stored("soundlevel", 1), c.stored) << c.value;
    }
    EXPECT_EQ(Stored("musiclevel", 1), "999");
    // Only the current player's levels change.
    EXPECT_EQ(Stored("soundlevel", 0), "750");
}

TEST_F(OptionsTest, OkStoresTheLevelsAndCloses) {
    settings->CreateNewUser("Ann");
    OpenOptions();
    effects->SetValue(0.25f, true);
    ClickOn("optionsok");
    EXPECT_EQ(Stored("soundlevel", 0), "250");
    EXPECT_EQ(Eval("gReturnValue"), "optionsok");
}

// Escape is the dialog's cancel: after a press on a slider as before none, the volumes sound at
// the stored levels again, nothing is stored and the dialog closes.
TEST_F(OptionsTest, EscapeLeavesAsCancelWouldStoringNothing) {
    // One pass escapes at once and the other after a click on the music slider; each pass deletes
    // its player so the next one starts again with Ann at index 0.
    for (const bool pressedFirst : {false, true}) {
        SCOPED_TRACE(pressedFirst ? "after a press on a slider" : "at once");
        settings->CreateNewUser("Ann");
        settings->GetPrefs()->SetInt("soundlevel", 600, 0, true);
        OpenOptions();
        effects->SetValue(0.2f, false);
        if (pressedFirst) ClickOn("musiclevelslider");
        ASSERT_FLOAT_EQ(sound->GetGroupVolume(1000), 0.2f);
        // Cleared so the check below sees only what this Escape caused.
        journal.Clear();
        Send(Event(kEventKeyDown, kRestX, kRestY, 27));
        Tick();
        EXPECT_TRUE(journal.Has("options_dialog popped"));
        EXPECT_EQ(Stored("soundlevel", 0), "600");
        EXPECT_EQ(Stored("musiclevel", 0), "750");
        // Back at the stored 600 thousandths, which is 0.6.
        EXPECT_FLOAT_EQ(sound->GetGroupVolume(1000), 0.6f);
        EXPECT_FLOAT_EQ(sound->GetGroupVolume(0), 0.6f);
        EXPECT_FLOAT_EQ(sound->GetGroupVolume(1001), 0.75f);
        // Cancel leaves gReturnValue nil, while OK sets it to the button's name.
        EXPECT_EQ(Eval("gReturnValue"), "nil");
        settings->DeleteUser(0);
    }
}

// Other keys are the dialog's as before: Enter still presses OK.
TEST_F(OptionsTest, EnterStillPressesOk) {
    settings->CreateNewUser("Ann");
    OpenOptions();
    effects->SetValue(0.25f, true);
    // Enter is sent as both a key-down and a character, as a real key press arrives.
    Send(Event(kEventKeyDown, kRestX, kRestY, 13));
    Send(Event(kEventCharacter, kRestX, kRestY, 13));
    Tick();
    EXPECT_EQ(Stored("soundlevel", 0), "250");
    EXPECT_EQ(Eval("gReturnValue"), "optionsok");
}

// Only message type 9 from one of the two sliders is claimed; any other name or type returns
// false.
TEST_F(OptionsTest, OnlyTheTwoSlidersMessagesAreTaken) {
    OpenOptions();
    struct Case {
        uint32_t type;
        const char* name;
        bool taken;
    };
    const Case cases[] = {{9, "sfxlevelslider", true}, {9, "musiclevelslider", true}, {9, "other", false},
                          {7, "sfxlevelslider", false}};
    for (const Case& c : cases) {
        TMessage msg(c.type, c.name, nullptr);
        EXPECT_EQ(options->OnMessage(&msg), c.taken) << c.type << " " << c.name;
    }
}

}  // namespace
