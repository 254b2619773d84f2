// The intro over a day about to start, on the game's own script and the floor's fixture shop: which
// intro a day gets, the lines and pictures it shows, the heroine alone standing lower, the goals,
// and the day paused with its music playing until the intro is closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/audio/TSound.h"
#include "framework/audio/TSoundData.h"
#include "framework/audio/TSoundInstance.h"
#include "framework/audio/TSoundManager.h"
#include "framework/audio/TSoundStream.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TNgMiniVecDraw.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TText.h"
#include "game/shell/CIntroState.h"
#include "game/shell/FrontScreenTypes.h"
#include "game/shell/IntroChoice.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

// Shop and level attributes count from 1, while Choose and OpenOver count from 0, so shop 0, level
// 0 is the first entry. Shop 1, level 3 has two entries so the first can be shown to win.
constexpr char kIntros[] = R"(<intros>
  <intro shop="1" level="1" marlo_speech="m11" ida_speech="i11" marlo_inset="pics/inset_a" guest_inset="pics/inset_b"/>
  <intro shop="1" level="2" marlo_speech="m12" ida_speech="i12" rosa_speech="r12"/>
  <intro shop="1" level="3" marlo_speech="m13" marlo_inset="pics/inset_a"/>
  <intro shop="1" level="3" marlo_speech="later"/>
  <intro shop="2" level="1" marlo_speech="m21"/>
  <endless_intro marlo_speech="me"/>
  <endless_tutorial_intro marlo_speech="mt"/>
</intros>)";

// Turns a TString into a std::string so EXPECT_EQ can compare and print it.
std::string S(const TString& text) { return text.CStr(); }

// One row of the spreadsheet XML the string table reads: a label in the first cell and its text in
// the second.
std::string StringRow(const std::string& label, const std::string& text) {
    return "<Row><Cell><Data>" + label + "</Data></Cell><Cell><Data>" + text + "</Data></Cell></Row>\n";
}

TEST(IntroChoice, TheFirstEntryThatAppliesWins) {
    TXmlNode document;
    document.LoadFromString(kIntros);
    TXmlNode* intros = document.FindChild("intros");
    ASSERT_NE(intros, nullptr);
    struct Case {
        const char* what;
        bool story;
        uint32_t handOver;
        int shop, level;
        const char* heroine;
        const char* guests;  // first and second guest
        bool goalsHidden;
    };
    // handOver 1 picks the endless tutorial entry even in story mode and hides the goals. handOver
    // 2 picks no entry and keeps the goals. Level 6, the seventh, has no entry, so its lines are
    // empty. Guests compare as first/second, so i12/r12 means both guests.
    const Case cases[] = {
        {"story level with a guest", true, 0, 0, 0, "m11", "i11/", false},
        {"both guests", true, 0, 0, 1, "m12", "i12/r12", false},
        {"the first of two entries", true, 0, 0, 2, "m13", "/", false},
        {"another shop", true, 0, 1, 0, "m21", "/", false},
        {"a level without an entry", true, 0, 0, 6, "", "/", false},
        {"endless", false, 0, 0, 0, "me", "/", true},
        {"endless tutorial", false, 1, 0, 0, "mt", "/", true},
        {"handed 1 in story", true, 1, 0, 0, "mt", "/", true},
        {"handed 2", false, 2, 0, 0, "", "/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IntroChoice choice = IntroChoice::Choose(intros, c.story, c.handOver, c.shop, c.level);
        EXPECT_EQ(S(choice.heroineSpeech), c.heroine);
        EXPECT_EQ(S(choice.firstGuestSpeech) + "/" + S(choice.secondGuestSpeech), c.guests);
        EXPECT_EQ(choice.goalsHidden, c.goalsHidden);
    }
    // With no intros node, the heroine's line is empty.
    EXPECT_EQ(S(IntroChoice::Choose(nullptr, true, 0, 0, 0).heroineSpeech), "");
}

class IntroScreenTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        // Copies in the floor fixtures, the intros above, and the shipped intro script and music.
        // Plain squares stand in for the pictures.
        WriteAsset("data/shop_1.xml", ProjectFile("tests/game/shopfloor/fixture/shop_story.xml"));
        WriteAsset("data/shop_1_endless.xml", ProjectFile("tests/game/shopfloor/fixture/shop_endless.xml"));
        WriteAsset("data/intros.xml", kIntros);
        WriteAsset("scripts/introstate.lua", ProjectFile("assets/scripts/introstate.lua"));
        WriteAsset("audio/music/menu.ogg", ProjectFile("assets/audio/music/menu.ogg"));
        for (const char* picture : {"intros/card", "intros/marlo", "intros/ida", "intros/rosa", "intros/inset_shop",
                                    "intros/inset_ida", "pics/inset_a", "pics/inset_b"})
            WritePicture(picture, 10, 10, {90, 60, 120, 255});
        // The heroine-alone picture is 12 wide and the others are 10, so a picture's width tells
        // which one is shown.
        WritePicture(CIntroState::kHeroineAlone, 12, 14, {200, 150, 90, 255});
        std::string rows;
        // Each line label maps to "text of" plus the label. The goal lines take their words from
        // the goal and expert labels.
        for (const char* label : {"m11", "i11", "m12", "i12", "r12", "m13", "me", "mt"})
            rows += StringRow(label, std::string("text of ") + label);
        rows += StringRow("goal", "Goal") + StringRow("expert", "Expert");
        const std::string xml = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n" + rows +
                                "</Table></Worksheet></Workbook>\n";
        strings.AddText(xml.data(), xml.size());
        // The front screen types must register before any intro opens.
        ASSERT_TRUE(RegisterFrontScreenTypes(manager.get()));
    }
    // The day (0-based shop and level) as the current one, its play screen, then the intro over it.
    CIntroState* OpenOver(int level, int mode = CGameSettings::kStoryMode, uint32_t handOver = 0) {
        // The career is pointed at the day before Open, so the career and the opened play screen
        // agree on the current day.
        CareerRecord& career = FloorSettings::Get().GetCareer();
        career.currentShop = 0;
        career.currentLevel = level;
        play = Open(0, level, mode);
        if (!play) return nullptr;
        return OpenIntro(handOver);
    }
    CIntroState* OpenIntro(uint32_t handOver = 0) {
        // handOver goes to the script as the modal's argument. The tick lays the window out before
        // the intro is looked up by name.
        Velox::CBaseGame::OpenModalWindow("scripts/introstate.lua", handOver);
        Tick();
        return CIntroState::Cast(root->FindChild("intro"));
    }
    std::string TextOf(const char* name) {
        const TText* text = TText::Cast(root->FindChild(name));
        return text ? text->GetText().CStr() : "<none>";
    }
    TRect RectOf(const char* name) {
        TWindow* w = root->FindChild(name);
        return w ? w->GetRect() : TRect();
    }
    int PictureWidth(const char* name) {
        const TImage* image = TImage::Cast(root->FindChild(name));
        // Returns -1 when there is no image or the image has no texture.
        return image && image->GetTexture() ? image->GetTexture()->GetWidth() : -1;
    }

    CPlayState* play = nullptr;
};

// The day's music plays on under the intro while the floor stands still.
TEST_F(IntroScreenTest, AStoryIntroShowsItsLinesPicturesAndGoalsOverThePausedDay) {
    // A sound manager is made for this test so the music really plays. The music starts before the
    // intro opens.
    auto sound = std::make_unique<TSoundManager>();
    FloorSettings::Get().GetCareer().currentLevel = 0;
    play = Open(0, 0);
    ASSERT_NE(play, nullptr);
    Velox::CBaseGame::PlayMusic("audio/music/menu.ogg");
    ASSERT_NE(OpenIntro(), nullptr);
    EXPECT_EQ(TextOf("marlo_speech"), "text of m11");
    EXPECT_EQ(TextOf("other_speech"), "text of i11");
    EXPECT_TRUE(Shown("ida_image"));
    EXPECT_FALSE(Shown("rosa_image"));
    EXPECT_TRUE(Shown("marlo_inset"));
    EXPECT_TRUE(Shown("guest_inset"));
    EXPECT_EQ(PictureWidth("marlo_image"), 10);
    const CLevel* level = CLevel::GetInstance();
    ASSERT_NE(level, nullptr);
    // Each goal line wraps the level's goal in outline mark-up, after the word from the string
    // table and a dollar sign.
    EXPECT_EQ(TextOf("goal_text"), "<outline size=\"1\" color=\"000000\">Goal $" + std::to_string(level->GetGoal()) +
                                        "</outline>");
    EXPECT_EQ(TextOf("expert_text"), "<outline size=\"1\" color=\"000000\">Expert $" +
                                          std::to_string(level->GetExpertGoal()) + "</outline>");
    EXPECT_TRUE(Shown("goal_text"));
    EXPECT_TRUE(play->paused);
    std::shared_ptr<TSound> music = TSound::Get("audio/music/menu.ogg", false, Velox::CBaseGame::kMusicGroup);
    ASSERT_NE(music, nullptr);
    // Exactly one instance of the music exists, and its stream is not paused while the day is.
    ASSERT_EQ(music->GetData()->Instances().size(), 1u);
    EXPECT_FALSE(music->GetData()->Instances().begin()->second->GetStream()->IsPaused());
    // The music is stopped while the sound manager still exists; the manager goes at the end of
    // the test.
    Velox::CBaseGame::StopCurrentMusic();
}

// The briefing and the paused day stand still: their texts are drawn once, into pictures, and a
// frame draws no glyph.
TEST_F(IntroScreenTest, TheTextsOverThePausedDayAreDrawnOnceWhileTheyStandStill) {
    ASSERT_NE(OpenOver(0), nullptr);
    // Each frame moves the clock by 100 and redraws the whole screen.
    const auto frame = [&] {
        clock.Advance(100);
        manager->Invalidate();
        manager->Draw();
    };
    frame();
    TNgMiniVecDraw* drawer = TNgMiniVecDraw::GetInstance();
    // The spans from the first frame are the baseline. Three more frames must add none, and each
    // text must have made its picture only once.
    const uint64_t spans = drawer->GetSpansEmitted();
    EXPECT_GT(spans, 0u);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(drawer->GetSpansEmitted(), spans);
    for (const char* name : {"marlo_speech", "other_speech", "goal_text", "expert_text"}) {
        const TText* text = TText::Cast(root->FindChild(name));
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(text->GetPicturesMade(), 1) << name;
    }
}

TEST_F(IntroScreenTest, TheSecondGuestsLineWinsOverTheFirst) {
    // Level index 1 has both guests: the second guest's line replaces the first's and both
    // pictures show. The entry has no insets, so none show.
    ASSERT_NE(OpenOver(1), nullptr);
    EXPECT_EQ(TextOf("other_speech"), "text of r12");
    EXPECT_TRUE(Shown("ida_image"));
    EXPECT_TRUE(Shown("rosa_image"));
    EXPECT_FALSE(Shown("marlo_inset"));
    EXPECT_FALSE(Shown("guest_inset"));
}

// Without a guest the heroine puts her phone away and stands 90 pixels lower, with her line and
// her inset.
TEST_F(IntroScreenTest, TheHeroineAloneStandsLower) {
    CIntroState* withGuest = OpenOver(0);
    ASSERT_NE(withGuest, nullptr);
    const TRect image = RectOf("marlo_image"), speech = RectOf("marlo_speech"), inset = RectOf("marlo_inset");
    // Two pops close the intro and the day beneath it before the next day opens.
    manager->DoPopModal(manager->GetTopModal()->GetIdString());
    manager->DoPopModal(manager->GetTopModal()->GetIdString());
    Tick();
    ASSERT_NE(OpenOver(2), nullptr);
    // Level index 2 has no guest, so the 12-wide picture shows the heroine alone. Her image, line
    // and inset all move 90 down, and the left edge stays put.
    EXPECT_EQ(PictureWidth("marlo_image"), 12);
    EXPECT_FALSE(Shown("ida_image"));
    EXPECT_FALSE(Shown("rosa_image"));
    EXPECT_EQ(RectOf("marlo_image").top, image.top + 90);
    EXPECT_EQ(RectOf("marlo_image").left, image.left);
    EXPECT_EQ(RectOf("marlo_speech").top, speech.top + 90);
    EXPECT_EQ(RectOf("marlo_inset").top, inset.top + 90);
    EXPECT_TRUE(Shown("marlo_inset"));
}

TEST_F(IntroScreenTest, ALevelWithoutAnIntroStillShowsItsGoals) {
    // Level index 5 has no entry, so the lines are empty and the pictures hidden. The level's
    // goals are still filled and shown.
    ASSERT_NE(OpenOver(5), nullptr);
    EXPECT_EQ(TextOf("marlo_speech"), "");
    EXPECT_EQ(TextOf("other_speech"), "");
    for (const char* hidden : {"ida_image", "rosa_image", "marlo_inset", "guest_inset"}) EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("goal_text"));
    EXPECT_TRUE(Shown("expert_text"));
    EXPECT_NE(TextOf("goal_text"), "");
}

TEST_F(IntroScreenTest, EndlessGoalsAreFilledButHidden) {
    // Mode 1 takes its line from endless_intro. The goal text is written but not shown.
    ASSERT_NE(OpenOver(0, 1), nullptr);
    EXPECT_EQ(TextOf("marlo_speech"), "text of me");
    EXPECT_FALSE(Shown("goal_text"));
    EXPECT_FALSE(Shown("expert_text"));
    EXPECT_NE(TextOf("goal_text").find("Goal $"), std::string::npos);
}

TEST_F(IntroScreenTest, WithoutADayNothingIsPausedAndTheGoalsStayEmpty) {
    // No day was opened, so there is no level to read goals from, and the log says so.
    ASSERT_NE(OpenIntro(), nullptr);
    EXPECT_EQ(TextOf("goal_text"), "");
    EXPECT_EQ(TextOf("expert_text"), "");
    EXPECT_NE(files.Log().find("Intro: no level is being played: no goals shown, nothing paused"), std::string::npos)
        << files.Log();
}

namespace {
int gTutorialStarts = 0;
// Counts Start calls so the test can check that the tutorial starts once.
class CountingIntroTutorial final : public CDayTutorial {
public:
    void Start() override { ++gTutorialStarts; }
};
}  // namespace

// Closing the intro resumes the day and starts its tutorial.
TEST_F(IntroScreenTest, StartingClosesTheIntroResumesTheDayAndStartsTheTutorial) {
    gTutorialStarts = 0;
    // The factory is swapped before the day opens, so the day's tutorial is the counting one.
    CPlayState::SetTutorialFactory([] { return std::make_unique<CountingIntroTutorial>(); });
    Lua("return function() while true do WaitForMessage() end end");
    ASSERT_NE(OpenOver(0), nullptr);
    ASSERT_TRUE(play->paused);
    TRect r;
    root->FindChild("start")->GetScreenRect(&r);
    // Clicks at the centre of the start button. The ticks and script tasks that follow let the
    // click close the intro and resume the day.
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Tick();
    RunScriptTasks();
    Tick();
    EXPECT_EQ(root->FindChild("intro"), nullptr);
    EXPECT_FALSE(play->paused);
    EXPECT_EQ(gTutorialStarts, 1);
}

}  // namespace
