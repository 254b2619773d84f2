// The results screen opened with a day's result: it saves once, counts the day up on the fixed
// step and then shows the buttons of the outcome, which lead to the next screens.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ShellScreenTestSupport.h"
#include "framework/core/TTask.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TWindowManager.h"

namespace {

using shell_screens::OpenedScreens;

// Drives the results screen through its script window on a fixed 16 ms step. Open hands over a
// DayResult, and the screen saves it at once, counts its lines up over time, then shows the
// buttons for the mode and outcome. The tests check how long the count takes, the layout of the
// labels, the line values and the drawn headline. They also check the save-once rule when the
// screen is restored and which screen each button opens. SetHeadlineRandom injects the words the
// headline draw uses, so titles are predictable. Each case ends with CloseAll so the next Open
// finds a fresh ResultsState.
constexpr int kStepMs = 16;

class ResultsScreenTest : public BetweenDaysScreenTest {
protected:
    CResultsState* Open(const DayResult& day) {
        // The day is passed as kHandOverSize bytes, and the screen is then looked up by its window
        // name, which yields null if the script failed to open it.
        Velox::CBaseGame::OpenModalWindow("scripts/resultsstate.lua", DayResult::kHandOverSize, day);
        return CResultsState::Cast(Find("ResultsState"));
    }
    static DayResult Day(bool goal, bool expert = false, int money = 150) {
        DayResult day;
        day.goalReached = goal ? 1 : 0;
        day.expertReached = expert ? 1 : 0;
        day.money = money;
        day.tips = 20;
        day.goal = 100;
        return day;
    }
    // Keeps the order of kButtons, so comparisons with expected vectors also check the order.
    std::vector<std::string> ShownButtons() {
        std::vector<std::string> shown;
        for (const char* name : CResultsState::kButtons)
            if (Shown(name)) shown.push_back(name);
        return shown;
    }
    // Steps the screen until a button shows; the milliseconds of steps it took.
    int MsUntilButtons(CResultsState& screen) {
        int ms = 0;
        // The 10000 ms cap ends the loop if buttons never show; the returned time then fails the
        // later bounds.
        while (ShownButtons().empty() && ms < 10000) {
            screen.Update();
            ms += kStepMs;
        }
        return ms;
    }
};

TEST_F(ResultsScreenTest, TheButtonsWaitForTheWholeCount) {
    struct Case {
        int mode;
        int atLeastMs;
    };
    // The dialog's second and a quarter second per line: the headline and five lines.
    const Case cases[] = {{0, 1000 + 6 * 250}, {1, 1000 + 6 * 250}};
    for (const Case& c : cases) {
        settings->SetCurrentGameMode(c.mode);
        CResultsState* screen = Open(Day(true));
        ASSERT_NE(screen, nullptr);
        const int ms = MsUntilButtons(*screen);
        EXPECT_GE(ms, c.atLeastMs) << "mode " << c.mode;
        EXPECT_LE(ms, c.atLeastMs + 10 * kStepMs) << "mode " << c.mode << ": only a few steps more";
        EXPECT_TRUE(screen->IsTallyFinished());
        CloseAll();
    }
}

// The lines' labels, of different widths, start at one left edge: a column, not a ragged edge.
TEST_F(ResultsScreenTest, TheLabelsStartAtOneLeftEdge) {
    CResultsState* screen = Open(Day(true));
    ASSERT_NE(screen, nullptr);
    MsUntilButtons(*screen);
    std::vector<int> lefts;
    for (const std::unique_ptr<Velox::CEffect>& effect : screen->effects->GetEffects()) {
        // The labels are drawn at 22 px, the total's at 25; the values and the title are larger.
        if (!effect || !effect->drawable || (effect->textSize != 22 && effect->textSize != 25)) continue;
        // Left edge = centre x minus half the drawable's width, rounded. For example, x 300 and
        // width 121 give 239.5 + 0.5, so 240.
        lefts.push_back(int(effect->x - float(effect->drawable->GetWidth()) / 2.0f + 0.5f));
    }
    ASSERT_EQ(lefts.size(), 5u) << "earnings, tips, customers, accessories and the total";
    for (int left : lefts) EXPECT_EQ(left, lefts.front());
}

// Both modes fill the card's five rows; the last is a total: the career's in story mode, the
// shop's best day in endless mode.
TEST_F(ResultsScreenTest, TheLastRowIsATotalInEitherMode) {
    struct Case {
        int mode;
        int money;
        // None: the career's total as the day's save left it.
        std::optional<std::string> total;
    };
    SetPref("Endless_Score_1_0", 300);
    // With a stored best of 300, a 150 day shows $300 and a 420 day shows its own $420 as the new
    // best. A mode 0 case compares against the career total the save produced.
    const Case cases[] = {{0, 150, std::nullopt}, {1, 150, "$300"}, {1, 420, "$420"}};
    for (const Case& c : cases) {
        settings->SetCurrentGameMode(c.mode);
        CResultsState* screen = Open(Day(true, false, c.money));
        ASSERT_NE(screen, nullptr);
        MsUntilButtons(*screen);
        int rows = 0;
        for (const std::unique_ptr<Velox::CEffect>& effect : screen->effects->GetEffects())
            rows += effect && effect->drawable && (effect->textSize == 22 || effect->textSize == 25) ? 1 : 0;
        EXPECT_EQ(rows, 5) << "mode " << c.mode << ": a label on every row";
        const std::string career = "$" + std::to_string(settings->GetCareer().storyScore);
        EXPECT_EQ(std::string(screen->GetLineValue(6).CStr()), c.total.value_or(career)) << "mode " << c.mode;
        CloseAll();
    }
}

TEST_F(ResultsScreenTest, EachOutcomeShowsItsOwnButtons) {
    struct Case {
        int mode;
        bool goal;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {0, true, {"successButton"}},
        {0, false, {"storymodeRestartButton", "storymodeMapButton", "storymodeMenuButton"}},
        {2, false, {"endlessmodeOkButton", "endlessmodeRestartButton", "endlessmodeHiscoreButton"}},
    };
    for (const Case& c : cases) {
        settings->SetCurrentGameMode(c.mode);
        CResultsState* screen = Open(Day(c.goal));
        ASSERT_NE(screen, nullptr);
        // Checked before any Update, right after Open.
        EXPECT_TRUE(ShownButtons().empty()) << "hidden while the count runs";
        MsUntilButtons(*screen);
        EXPECT_EQ(ShownButtons(), c.buttons) << "mode " << c.mode << " goal " << c.goal;
        CloseAll();
    }
}

TEST_F(ResultsScreenTest, TheScreenTakesTheKeyboardFocusButNoKeys) {
    CResultsState* screen = Open(Day(true));
    ASSERT_NE(screen, nullptr);
    screen->Update();
    EXPECT_EQ(manager->GetFocusWindow(), screen);
    // Returning false means the key is not consumed, even though the screen holds focus.
    EXPECT_FALSE(screen->OnKeyDown(13, 0));
}

TEST_F(ResultsScreenTest, TheDayIsSavedOnceAndARestorePlaysTheCountAgain) {
    settings->GetCareer().currentLevel = 2;
    CResultsState* screen = Open(Day(true, false, 150));
    ASSERT_NE(screen, nullptr);
    // No Update has run yet, so the save happened inside Open itself.
    EXPECT_EQ(Pref("Level_Score_0_2"), 150) << "saved before anything is drawn";
    EXPECT_EQ(settings->GetCareer().storyScore, 150);
    MsUntilButtons(*screen);
    ASSERT_FALSE(ShownButtons().empty());

    // The restore clears the effects and resets the tally, so the full count of at least 2500 ms
    // runs again. Neither the career nor the one hiscore entry changes.
    screen->GetRefreshListener()->DoTask();
    EXPECT_TRUE(ShownButtons().empty());
    EXPECT_TRUE(screen->effects->GetEffects().empty());
    EXPECT_FALSE(screen->IsTallyFinished());
    const int ms = MsUntilButtons(*screen);
    EXPECT_GE(ms, 2500);
    EXPECT_EQ(settings->GetCareer().storyScore, 150) << "nothing is saved again";
    EXPECT_EQ(settings->GetHiscores()->GetNumScores(1), 1);
}

TEST_F(ResultsScreenTest, TheHeadlineIsDrawnFromTheGenerator) {
    std::vector<uint32_t> words = {12, 3};
    // Each draw pops the front word, so each Open consumes one word, and a restore consumes the
    // next.
    CResultsState::SetHeadlineRandom([&words] {
        const uint32_t word = words.front();
        words.erase(words.begin());
        return word;
    });
    struct Case {
        int mode;
        bool goal;
        const char* headline;
    };
    const Case cases[] = {{0, true, "success_3"}, {0, false, "failure_3"}, {1, false, "endless_success"}};
    for (const Case& c : cases) {
        settings->SetCurrentGameMode(c.mode);
        // Refilled per case, because the previous case, and its restore, used up words.
        words = {12, 3};
        // Endless: the first day of a mode is a new best whatever the level's own verdict.
        CResultsState* screen = Open(Day(c.goal, false, c.goal ? 150 : 50));
        ASSERT_NE(screen, nullptr);
        // Steps at most 70 times, until tally step 2, by which point the headline has been drawn.
        for (int i = 0; i < 70 && screen->GetTallyStep() < 2; ++i) screen->Update();
        EXPECT_EQ(std::string(screen->GetHeadline().CStr()), c.headline);
        if (c.goal && c.mode == 0) {
            // A restore draws a new headline.
            screen->GetRefreshListener()->DoTask();
            for (int i = 0; i < 70 && screen->GetTallyStep() < 2; ++i) screen->Update();
            EXPECT_EQ(std::string(screen->GetHeadline().CStr()), "success_4");
        }
        CloseAll();
    }
}

// A lost day's title says nothing the day was not: only a day that came within a tenth of its goal
// is told it was close, whichever title the draw picks.
TEST_F(ResultsScreenTest, ALostDayIsCalledCloseOnlyWhenItWas) {
    struct Case {
        int money;
        int goal;
        const char* titles;
    };
    // The goal here is 140, a tenth of it is 14, and 126 is 14 short, so it is close, while 125 is
    // 15 short and is not. A goal of 0 with $0 takes the plain title. Each amount is tried with
    // words 0 to 4, which give titles 1 to 5.
    const Case cases[] = {{25, 140, "failure_"},        {0, 140, "failure_"},         {125, 140, "failure_"},
                          {126, 140, "failure_close_"}, {139, 140, "failure_close_"}, {0, 0, "failure_"}};
    uint32_t word = 0;
    CResultsState::SetHeadlineRandom([&word] { return word; });
    for (const Case& c : cases)
        for (word = 0; word < 5; ++word) {
            DayResult day = Day(false, false, c.money);
            day.goal = c.goal;
            CResultsState* screen = Open(day);
            ASSERT_NE(screen, nullptr);
            for (int i = 0; i < 70 && screen->GetTallyStep() < 2; ++i) screen->Update();
            EXPECT_EQ(std::string(screen->GetHeadline().CStr()), c.titles + std::to_string(word + 1))
                << "$" << c.money << " of $" << c.goal;
            CloseAll();
        }
}

TEST_F(ResultsScreenTest, AnEndlessDayEqualToTheBestIsNoNewBest) {
    settings->SetCurrentGameMode(1);
    SetPref("Endless_Score_1_0", 150);
    CResultsState* screen = Open(Day(true, false, 150));
    ASSERT_NE(screen, nullptr);
    // The screen rewrites the day's goalReached to 0 when the money only equals the stored best,
    // and the headline follows that rewritten flag.
    EXPECT_EQ(screen->GetDay().goalReached, 0);
    EXPECT_EQ(screen->GetBestScore(), 150);
    for (int i = 0; i < 70 && screen->GetTallyStep() < 2; ++i) screen->Update();
    EXPECT_EQ(std::string(screen->GetHeadline().CStr()), "endless_failure");
}

TEST_F(ResultsScreenTest, TheLinesCountTheDay) {
    settings->GetCareer().storyScore = 1200;
    auto metrics = CMetrics::GetInstance();
    // Counters 5 to 8 are seeded as 9, 2, 4 and 3. The count lines read "7/9" and "3/4", which is
    // 9 - 2 of 9, then 3 of 4.
    metrics->SetCounter(5, 9);
    metrics->SetCounter(6, 2);
    metrics->SetCounter(7, 4);
    metrics->SetCounter(8, 3);
    DayResult day = Day(false, false, 95);
    day.tips = 17;
    CResultsState* screen = Open(day);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(std::string(screen->GetLineValue(2).CStr()), "$95");
    EXPECT_EQ(std::string(screen->GetLineValue(3).CStr()), "17");
    EXPECT_EQ(std::string(screen->GetLineValue(4).CStr()), "7/9");
    EXPECT_EQ(std::string(screen->GetLineValue(5).CStr()), "3/4");
    EXPECT_EQ(std::string(screen->GetLineValue(6).CStr()), "$1200");
    CloseAll();

    // Without metrics the two count lines read nothing counted.
    CMetrics::Release();
    screen = Open(day);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(std::string(screen->GetLineValue(4).CStr()), "0/0");
    EXPECT_EQ(std::string(screen->GetLineValue(5).CStr()), "0/0");
}

TEST_F(ResultsScreenTest, TheButtonsLeaveTheDayForTheNextScreen) {
    struct Case {
        int mode;
        bool goal;
        const char* button;
        const char* opened;
    };
    const Case cases[] = {
        {0, true, "successButton", "comic 0"},
        {0, false, "storymodeRestartButton", "comic 5"},
        {0, false, "storymodeMapButton", "map 0"},
        {1, false, "endlessmodeOkButton", "map 0"},
        {1, false, "endlessmodeRestartButton", "comic 6"},
    };
    for (const Case& c : cases) {
        settings->SetCurrentGameMode(c.mode);
        OpenedScreens().clear();
        // A play screen is opened beneath the results, so each case can check that the button
        // closes the day too.
        Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", 0);
        CResultsState* screen = Open(Day(c.goal));
        ASSERT_NE(screen, nullptr);
        MsUntilButtons(*screen);
        ClickOn(c.button);
        EXPECT_EQ(OpenedScreens(), (std::vector<std::string>{c.opened})) << c.button;
        EXPECT_EQ(Find("ResultsState"), nullptr) << c.button;
        EXPECT_EQ(Find("PlayState"), nullptr) << c.button << ": the day is left too";
        CloseAll();
    }
}

TEST_F(ResultsScreenTest, TheMenuButtonGoesHomeAndTheHiscoresOpenOverTheResults) {
    Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", 0);
    CResultsState* screen = Open(Day(false));
    MsUntilButtons(*screen);
    ClickOn("storymodeMenuButton");
    // The menu button closes everything down to the root modal.
    EXPECT_EQ(manager->GetModals().size(), 1u) << "only the root screen stays";

    settings->SetCurrentGameMode(3);
    screen = Open(Day(false));
    MsUntilButtons(*screen);
    ClickOn("endlessmodeHiscoreButton");
    // The script tasks are run before checking OpenedScreens, so the hiscores opening is counted,
    // while the results window stays open beneath it.
    RunScriptTasks();
    EXPECT_EQ(OpenedScreens(), (std::vector<std::string>{"hiscores 0"}));
    EXPECT_NE(Find("ResultsState"), nullptr);
}

}  // namespace
