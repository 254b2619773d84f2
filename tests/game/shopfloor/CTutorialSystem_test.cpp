// The first story day's tutorial on the real play screen: which clicks it lets through, which
// messages end its steps, its arrow, its dialog, skipping, and what it leaves behind.
#include <gtest/gtest.h>

#include <functional>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "framework/ui/TText.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CTutorialSystem.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/MetricsCounters.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

// Steps are the three <state> children in order; <ignored/> is not one. Step one ends on 303,
// shows "first" at (420.7, 30.2) with a 400 ms arrow, and lets only Rack and Dock1 take clicks.
// Step two ends on 600 or its alt_id 602 and has no unlocks. Step three ends on 300, has no arrow,
// and unlocks Rosa.
constexpr const char* kLessons = R"(<?xml version="1.0"?>
<tutorial>
  <state>
    <end_event id="303"/>
    <dialog pos="420.7,30.2" string="first"/>
    <arrow start="100,200" end="100,230" period="400"/>
    <unlocks clickable="Rack,Dock1"/>
  </state>
  <ignored/>
  <state>
    <end_event id="600" alt_id="602"/>
    <alt_end_event id="700"/>
    <dialog pos="10,20" string="second"/>
    <arrow start="300,50" end="300,80" period="250"/>
  </state>
  <state>
    <end_event id="300" alt_id=""/>
    <dialog pos="40,50" string="last"/>
    <unlocks clickable="Rosa"/>
  </state>
</tutorial>)";

// A floor object with a name, for the vetoes.
class TutorialProbe : public Velox::CObject {
public:
    // The name is what the tutorial compares when it allows or vetoes a click.
    explicit TutorialProbe(const char* objectName) { name = objectName; }
};

class TutorialTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        // The metrics clock reads the fixture's seconds, so a test moves time by adding to seconds
        // and reads the tutorial timer in whole seconds.
        CMetrics::Create([this] { return seconds; });
        WriteAsset("data/tutorial.xml", kLessons);
        // The game's own tutorial, not the tests' none.
        CPlayState::SetTutorialFactory({});
    }
    void TearDown() override {
        // The screen is torn down before metrics are released, so anything the closing screen
        // records still has metrics to write to.
        PlayScreenTest::TearDown();
        CMetrics::Release();
    }

    // The first story day, as the map opens it; the tutorial started as the intro over it starts
    // it when closed.
    CTutorialSystem* OpenFirstDay(bool endToComic = false) {
        FloorSettings::Get().SetCurrentGameMode(CGameSettings::kStoryMode);
        PlayStateParams params;
        // endToComic set to 1 makes the day end when the tutorial is skipped (see the skip tests).
        params.endToComic = endToComic ? 1 : 0;
        Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, params);
        CPlayState* play = CPlayState::GetInstance();
        if (play) play->StartTutorial();
        // The cast gives null when there is no screen or its tutorial is not a CTutorialSystem, so
        // tests check for null before using it.
        return play ? dynamic_cast<CTutorialSystem*>(play->GetTutorial()) : nullptr;
    }
    static Velox::CObjectManager& Objects() { return *CPlayState::GetInstance()->objects; }
    static Velox::CEffectManager& Effects() { return *CPlayState::GetInstance()->effects; }
    static int Outcome() { return CMetrics::GetInstance()->GetCounter(kMetricsTutorial); }
    std::string DialogText() {
        TText* text = TText::Cast(root->FindChild("tutorial_text"));
        return text ? std::string(text->GetText().CStr()) : "<none>";
    }
    // Messages are posted with no target. The tutorial sees them because it is the manager's
    // sniffer.
    void Post(int id) { Objects().PostMessage(nullptr, id, nullptr, 0, 0, 0); }
    // Seconds on the tutorial's timer once the clock moves on by ten: the timer's total grows only
    // when it is stopped, so a running one is stopped to read it.
    static int TutorialSeconds() { return CMetrics::GetInstance()->GetTimerTotal(CTutorialSystem::kTutorialTimer); }

    // The metrics' calendar clock.
    int64_t seconds = 1000;
};

TEST_F(TutorialTest, TheFirstStoryDayStartsWithItsFirstStepShown) {
    CTutorialSystem* tutorial = OpenFirstDay();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(Objects().GetSniffer(), tutorial) << "watching the floor once the screen started it";
    EXPECT_TRUE(Shown("tutorial_dialog"));
    EXPECT_EQ(DialogText(), "first");
    TWindow* dialog = root->FindChild("tutorial_dialog");
    // The fractional place (420.7, 30.2) is cut to (420, 30), not rounded.
    EXPECT_EQ(dialog->GetRect().left, 420) << "the dialog's place is truncated";
    EXPECT_EQ(dialog->GetRect().top, 30);
    // Three steps are read. The first is already shown, which leaves 2.
    EXPECT_EQ(tutorial->GetStepsLeft(), 2u) << "other children of the file are not steps";
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeRunning);

    const Velox::CEffect* arrow = Effects().Find(tutorial->GetArrow());
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->x, 100.0f);
    EXPECT_EQ(arrow->y, 200.0f);

    CClockObject* clock = CClockObject::GetInstance();
    ASSERT_NE(clock, nullptr);
    // The clock is both invisible and hidden while the lessons run. It is shown again when they
    // end (see the clock test).
    EXPECT_EQ(clock->flags & Velox::CObject::kVisible, 0u) << "the clock waits while the lessons run";
    EXPECT_TRUE(clock->IsHidden());
    // Starting the tutorial records TUTORIAL_SEEN as 1 in the current user's prefs.
    EXPECT_EQ(FloorSettings::Get().GetPrefs()->GetInt("TUTORIAL_SEEN", 0, FloorSettings::Get().GetCurrentUser()), 1);
}

// The first lesson speaks of a customer in line: a step without a dialog before it keeps the
// dialog hidden, with no arrow, until she stands there.
TEST_F(TutorialTest, AStepWithoutADialogWaitsHiddenForItsEvent) {
    // Here the first step has no dialog or arrow, ends on 306 and unlocks Rosa. The second step
    // shows "first" with an arrow and ends on 303.
    WriteAsset("data/tutorial.xml", R"(<tutorial>
  <state><end_event id="306"/><unlocks clickable="Rosa"/></state>
  <state><end_event id="303"/><dialog pos="420,30" string="first"/><arrow start="1,2" end="1,3" period="400"/></state>
</tutorial>)");
    CTutorialSystem* tutorial = OpenFirstDay();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(Shown("tutorial_dialog"));
    EXPECT_TRUE(Effects().GetEffects().empty()) << "no arrow points at an empty line";
    TutorialProbe rosa("Rosa"), dock("Dock1");
    EXPECT_TRUE(tutorial->AllowMouseDown(&rosa));
    EXPECT_FALSE(tutorial->AllowMouseDown(&dock)) << "the waiting step's unlocks apply";

    // 303 belongs to the second step, so it does not end the first.
    Post(303);
    EXPECT_FALSE(Shown("tutorial_dialog")) << "only its own event ends it";
    Post(306);
    EXPECT_TRUE(Shown("tutorial_dialog"));
    EXPECT_EQ(DialogText(), "first");
    EXPECT_NE(Effects().Find(tutorial->GetArrow()), nullptr);
}

TEST_F(TutorialTest, AStepLetsOnlyItsNamedObjectsTakeClicks) {
    CTutorialSystem* tutorial = OpenFirstDay();
    ASSERT_NE(tutorial, nullptr);
    struct Case {
        const char* name;
        bool allowed;
    };
    // The first step names "Rack" and "Dock1": whole names, letter case counts.
    for (const Case c : {Case{"Rack", true}, Case{"Dock1", true}, Case{"rack", false}, Case{"Rack2", false},
                         Case{"Dock", false}, Case{"", false}}) {
        TutorialProbe probe(c.name);
        EXPECT_EQ(tutorial->AllowMouseDown(&probe), c.allowed) << "\"" << c.name << "\"";
        EXPECT_EQ(tutorial->AllowMouseUp(&probe), c.allowed) << "\"" << c.name << "\"";
    }
    // A null object is always vetoed while a step has unlocks.
    EXPECT_FALSE(tutorial->AllowMouseDown(nullptr));

    // After 303 the second step is current, and it lists no unlocks.
    Post(303);
    TutorialProbe unnamed("");
    EXPECT_TRUE(tutorial->AllowMouseDown(&unnamed)) << "a step without unlocks lets everything be clicked";
}

TEST_F(TutorialTest, OnlyTheStepsEndEventsEndIt) {
    CTutorialSystem* tutorial = OpenFirstDay();
    ASSERT_NE(tutorial, nullptr);
    struct Case {
        int id;
        bool ends;
        const char* why;
    };
    // Step one ends on 303 only, step two on 600 or 602 (its "alt_end_event" is not read), the
    // last one on 300 (an empty alt_id names nothing).
    const Case cases[] = {
        {-1, false, "-1 names no event"}, {304, false, "another message"}, {303, true, "step one's id"},
        {700, false, "alt_end_event is not read"}, {602, true, "step two's alt_id"}, {0, false, "empty alt_id"},
        {-1, false, "-1 again"},           {300, true, "the last step's id"},
    };
    size_t left = tutorial->GetStepsLeft();
    int step = 0;
    for (const Case& c : cases) {
        Post(c.id);
        // Ending a middle step lowers the steps left. Ending the last step cannot lower a count
        // that is already 0, so there it shows only as the dialog hiding.
        const bool ended = tutorial->GetStepsLeft() != left || (left == 0 && !Shown("tutorial_dialog") && c.ends);
        EXPECT_EQ(ended, c.ends) << c.why << " at step " << step;
        if (ended) ++step;
        left = tutorial->GetStepsLeft();
    }
    // Only 303, 602 and 300 end steps, one per step, so exactly three ends are counted.
    EXPECT_EQ(step, 3);
}

TEST_F(TutorialTest, MessagesToObjectsAreSeenAsWellAsThoseToNobody) {
    CTutorialSystem* tutorial = OpenFirstDay();
    ASSERT_NE(tutorial, nullptr);
    auto* dock = new TutorialProbe("Dock1");
    Objects().AddObject(dock);
    // 303 is posted to the dock object, not to nobody, and it still moves the tutorial to the
    // second step.
    Objects().PostMessage(dock, 303, nullptr, 0, 0, 0);
    EXPECT_EQ(DialogText(), "second") << "the message's target plays no part";
}

TEST_F(TutorialTest, TheNextStepsArrowReplacesTheLastOne) {
    CTutorialSystem* tutorial = OpenFirstDay();
    ASSERT_NE(tutorial, nullptr);
    const Velox::CEffectHandle first = tutorial->GetArrow();
    Post(303);
    // Moving to a new step kills the old arrow, so only one effect is left.
    EXPECT_FALSE(Effects().IsAlive(first));
    const Velox::CEffect* second = Effects().Find(tutorial->GetArrow());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 300.0f);
    EXPECT_EQ(Effects().GetEffects().size(), 1u);

    // The arrow bounces between its ends for as long as the step lasts.
    for (int update = 0; update < 200; ++update) Effects().Update();
    EXPECT_TRUE(Effects().IsAlive(tutorial->GetArrow())) << "an arrow does not end on its own";

    // 600 ends step two. Step three has no arrow, so no effect remains.
    Post(600);
    EXPECT_FALSE(Effects().IsAlive(tutorial->GetArrow())) << "a step without an arrow shows none";
    EXPECT_TRUE(Effects().GetEffects().empty());
}

TEST_F(TutorialTest, AfterTheLastStepTheDialogHidesAndItsEventOnlyHidesItAgain) {
    CTutorialSystem* tutorial = OpenFirstDay();
    ASSERT_NE(tutorial, nullptr);
    // 42 s pass between the start and the last step's event, which the timer records.
    seconds += 42;
    for (int id : {303, 600, 300}) Post(id);
    EXPECT_FALSE(Shown("tutorial_dialog"));
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeFinished);
    EXPECT_EQ(TutorialSeconds(), 42) << "the timer ran from the start to the last step";
    seconds += 100;
    // Posting the last step's event again only hides the already hidden dialog. The timer does not
    // restart, and the outcome stays finished.
    Post(300);
    EXPECT_EQ(TutorialSeconds(), 42) << "and stopped there";
    EXPECT_EQ(Objects().GetSniffer(), tutorial) << "still watching";

    TutorialProbe other("Rack");
    TutorialProbe rosa("Rosa");
    EXPECT_FALSE(tutorial->AllowMouseUp(&other)) << "the last step's unlocks keep applying";
    EXPECT_TRUE(tutorial->AllowMouseUp(&rosa));

    EXPECT_FALSE(Shown("tutorial_dialog"));
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeFinished);
    // The finished tutorial keeps the last step as current, so its end event and its unlocks stay
    // in force.
    EXPECT_EQ(tutorial->GetCurrentStep().endEvent, 300);
}

TEST_F(TutorialTest, SkippingEndsItAtOnceAndEndsADayThatWaitedForIt) {
    CTutorialSystem* tutorial = OpenFirstDay(true);
    ASSERT_NE(tutorial, nullptr);
    const Velox::CEffectHandle arrow = tutorial->GetArrow();
    EXPECT_FALSE(CPlayState::GetInstance()->GetLevel()->HasDayEnded());
    // SkipTutorial is the Lua function the screen registers while the tutorial lives (see the
    // closing test).
    Lua("SkipTutorial()");
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeSkipped);
    EXPECT_FALSE(Effects().IsAlive(arrow));
    EXPECT_EQ(Objects().GetSniffer(), nullptr) << "no more vetoes or watching";
    EXPECT_EQ(tutorial->GetStepsLeft(), 0u);
    EXPECT_FALSE(Shown("tutorial_dialog"));
    EXPECT_TRUE(CPlayState::GetInstance()->GetLevel()->HasDayEnded()) << "the day was to end in the comic";

    Post(303);
    // After a skip, posting an end event changes nothing, including the outcome.
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeSkipped) << "a skipped tutorial never becomes finished";
}

TEST_F(TutorialTest, SkippingADayThatDoesNotWaitLeavesItRunning) {
    ASSERT_NE(OpenFirstDay(false), nullptr);
    Lua("SkipTutorial()");
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeSkipped);
    EXPECT_FALSE(CPlayState::GetInstance()->GetLevel()->HasDayEnded());
}

TEST_F(TutorialTest, WithoutStepsItEndsAtOnceAndVetoesNothing) {
    // A file with no <state> children gives no steps, so Start finishes at once.
    WriteAsset("data/tutorial.xml", "<lessons/>");
    CTutorialSystem* tutorial = OpenFirstDay();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(Shown("tutorial_dialog"));
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeFinished);
    // With no step, the current step's end event is -1. Posting -1 ends nothing, and there are no
    // unlocks to veto with.
    EXPECT_EQ(tutorial->GetCurrentStep().endEvent, -1);
    Post(-1);
    TutorialProbe unnamed("");
    EXPECT_TRUE(tutorial->AllowMouseDown(&unnamed));
}

// However the lessons end, the day's clock shows and runs the whole day from its start; a tutorial
// that is never started (the day tried again, with no intro) leaves the clock running.
TEST_F(TutorialTest, TheClockRunsTheWholeDayOnceTheLessonsAreOver) {
    struct Case {
        const char* how;
        bool start;
        std::function<void()> end;
    };
    // Each case opens a fresh story day with default params, so endToComic is left off.
    const Case cases[] = {
        {"every lesson walked", true, [this] { for (int id : {303, 600, 300}) Post(id); }},
        {"skipped", true, [this] { Lua("SkipTutorial()"); }},
        {"never started", false, [] {}},
    };
    for (const Case& c : cases) {
        FloorSettings::Get().SetCurrentGameMode(CGameSettings::kStoryMode);
        Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, PlayStateParams{});
        CPlayState* play = CPlayState::GetInstance();
        ASSERT_NE(play, nullptr) << c.how;
        ASSERT_NE(play->GetTutorial(), nullptr) << c.how;
        if (c.start) play->StartTutorial();
        CClockObject* clock = CClockObject::GetInstance();
        ASSERT_NE(clock, nullptr) << c.how;
        // 100 clock updates happen while the lessons run. For started tutorials they must not use
        // up any of the day.
        for (int step = 0; step < 100; ++step) clock->Update();
        c.end();
        EXPECT_NE(clock->flags & Velox::CObject::kVisible, 0u) << c.how;
        EXPECT_FALSE(clock->IsHidden()) << c.how;
        if (c.start) {
            // For a started tutorial, the clock's remaining time equals its total when the lessons
            // end, so the day starts in full.
            EXPECT_EQ(clock->timerMs, clock->GetTotalMs()) << c.how << ": the whole day is still to run";
        }
        clock->Update();
        EXPECT_EQ(clock->currentState, CClockObject::kRunning) << c.how;
        EXPECT_FALSE(play->GetLevel()->HasDayEnded()) << c.how;
        // Closing and then ticking lets the close take effect, so the next case opens a new
        // screen.
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Tick();
    }
}

TEST_F(TutorialTest, ClosingTheDayTakesTheTutorialAndItsLuaFunctionAway) {
    ASSERT_NE(OpenFirstDay(), nullptr);
    // While the day is open, SkipTutorial exists as a Lua global.
    EXPECT_EQ(Eval("type(SkipTutorial)"), "function");
    seconds += 7;
    Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
    Tick();
    // 7 s pass before the close, and closing stops the timer at 7.
    EXPECT_EQ(TutorialSeconds(), 7) << "the timer stops with the tutorial";
    EXPECT_EQ(CPlayState::GetInstance(), nullptr);
    EXPECT_EQ(Eval("type(SkipTutorial)"), "nil");
    // A script that still calls it gets a logged Lua error, not a dangling object.
    EXPECT_NE(Eval("pcall(SkipTutorial)"), "true");
}

// The tutorial is used directly, with no screen: Load reads the three steps, Start marks it
// running at step one, a message goes straight to OnMessage, and Skip marks it skipped.
TEST_F(TutorialTest, OutsideAPlayScreenItNeedsNoClockWindowsOrFloor) {
    ASSERT_EQ(CClockObject::GetInstance(), nullptr);
    CTutorialSystem tutorial;
    tutorial.Load();
    EXPECT_EQ(tutorial.GetStepsLeft(), 3u);
    tutorial.Start();
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeRunning);
    EXPECT_EQ(tutorial.GetCurrentStep().endEvent, 303);
    tutorial.OnMessage(nullptr, 303, nullptr, 0, 0, 0);
    tutorial.Skip();
    EXPECT_EQ(Outcome(), CTutorialSystem::kOutcomeSkipped);
}

// This fixture writes no tutorial file, so Load finds nothing to read.
class TutorialWithoutFileTest : public PlayScreenTest {};

TEST_F(TutorialWithoutFileTest, AMissingFileGivesNoSteps) {
    CTutorialSystem tutorial;
    tutorial.Load();
    EXPECT_EQ(tutorial.GetStepsLeft(), 0u);
    tutorial.Start();
    EXPECT_EQ(tutorial.GetCurrentStep().endEvent, -1);
}

}  // namespace
