/*
 * Tests the metrics object: the fixture creates it with a clock that reads the fixture's `now`, so
 * each test moves time by adding seconds to that field and never waits. Results are checked
 * through the log, by counting how often an exact record line appears in it. The tests cover
 * timers, refused indexes, the layouts of the level, session and free-form records, play times
 * saved into the profile and clamped there, and a shared holder outliving the release.
 */
#include "game/shell/CMetrics.h"

#include <gtest/gtest.h>

#include <string>

#include "ShellTestSupport.h"

namespace {

// 14 November 2023, 22:13:20 in UTC (the tests run with TZ=UTC).
constexpr std::int64_t kStart = 1700000000;

class MetricsTest : public ProfileTest {
protected:
    // The lambda captures `this`, so the metrics read the current `now` on every call; releasing
    // in the destructor leaves no instance behind for the next test.
    MetricsTest() { CMetrics::Create([this] { return now; }); }
    ~MetricsTest() override { CMetrics::Release(); }

    CMetrics& metrics() { return *CMetrics::GetInstance(); }
    int LogCount(const std::string& text) const {
        const std::string log = Log();
        int count = 0;
        // Each search resumes one character past the last match, so overlapping matches are
        // counted too.
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) count++;
        return count;
    }

    std::int64_t now = kStart;
};

TEST_F(MetricsTest, TimersAddUpTheSecondsTheyRan) {
    // A stop with no start adds nothing; later, the second stop after 100 more seconds adds
    // nothing either, so the total is 10.
    metrics().StopTimer(3);
    EXPECT_EQ(metrics().GetTimerTotal(3), 0);

    metrics().StartTimer(3);
    now += 10;
    metrics().StopTimer(3);
    now += 100;
    metrics().StopTimer(3);
    EXPECT_EQ(metrics().GetTimerTotal(3), 10);

    // A second start without a stop counts from the second start.
    metrics().StartTimer(3);
    // The 50 seconds before the second start are lost: 10 + 7 = 17.
    now += 50;
    metrics().StartTimer(3);
    now += 7;
    metrics().StopTimer(3);
    EXPECT_EQ(metrics().GetTimerTotal(3), 17);

    metrics().ResetTimer(3);
    EXPECT_EQ(metrics().GetTimerTotal(3), 0);
}

TEST_F(MetricsTest, IndexesOutsideTheTimersAndCountersAreRefused) {
    metrics().StartTimer(10);
    metrics().StopTimer(-1);
    metrics().ResetTimer(99);
    metrics().SetCounter(15, 4);
    metrics().AddToCounter(-3, 1);
    EXPECT_EQ(metrics().GetCounter(15), 0);
    EXPECT_EQ(metrics().GetTimerTotal(10), 0);
    // Two lines each for timer 10 and counter 15, because reading them with GetTimerTotal or
    // GetCounter is refused and logged as well.
    EXPECT_EQ(LogCount("Metrics: there is no timer 10"), 2);
    EXPECT_EQ(LogCount("Metrics: there is no timer -1"), 1);
    EXPECT_EQ(LogCount("Metrics: there is no timer 99"), 1);
    EXPECT_EQ(LogCount("Metrics: there is no counter 15"), 2);
    EXPECT_EQ(LogCount("Metrics: there is no counter -3"), 1);
}

TEST_F(MetricsTest, TheLevelRecordListsCountersAndTimesInItsOrder) {
    // A fresh object: the two outcomes start unknown.
    metrics().WriteLevelRecord("LevelCompleteEndless");
    // The fields after the stamp are counter 0, timer 7, counter 1, timer 8, then counters 2 to
    // 14; counters 1 and 2 start at -1.
    EXPECT_EQ(LogCount("LevelCompleteEndless, 14.11.2023, 22:13:20, 0, 0, -1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0\n"), 1)
        << Log();

    for (int counter = 0; counter < CMetrics::kCounterCount; ++counter) metrics().SetCounter(counter, 10 + counter);
    metrics().AddToCounter(14, 100);
    metrics().StartTimer(7);
    metrics().StartTimer(8);
    now += 65;
    metrics().StopTimer(8);
    now += 3600;
    metrics().StopTimer(7);
    metrics().WriteLevelRecord("LevelCompleteStory");
    // Counters 0 to 14 hold 10 to 24, and counter 14 gains 100 to make 124; timer 7 ran 65 + 3600
    // = 3665 s and timer 8 ran 65 s; the stamp is 22:13:20 + 3665 s = 23:14:25.
    EXPECT_EQ(LogCount("LevelCompleteStory, 14.11.2023, 23:14:25, 10, 3665, 11, 65, 12, 13, 14, 15, 16, 17, 18, 19, "
                       "20, 21, 22, 23, 124\n"),
              1)
        << Log();
}

TEST_F(MetricsTest, TheSessionRecordNamesTheVersionAndTheScreenTimes) {
    TSettingsMap::Set("version", "1.2.3.4");
    for (int timer = 0; timer < CMetrics::kTimerCount; ++timer) {
        metrics().StartTimer(timer);
        now += timer + 1;
        metrics().StopTimer(timer);
    }
    metrics().WriteSessionRecord();
    // The timers run 1 to 10 s in turn, so the stamp is 55 s later; the record lists the totals of
    // timers 0, 1, 2, 5, 3, 4 and 6, in that order.
    EXPECT_EQ(LogCount("SessionData, 14.11.2023, 22:14:15, \"1.2.3.4\", 1, 2, 3, 6, 4, 5, 7\n"), 1) << Log();
}

TEST_F(MetricsTest, TextsAreWrittenAsTheyAre) {
    metrics().BeginRecord("UpgradeChosenStory");
    metrics().AppendString("Shiny \"new\" racks");
    metrics().AppendInt(-12);
    metrics().EndRecord();
    metrics().BeginRecord("Empty");
    metrics().EndRecord();
    // The text is quoted with its inner quotes left as they are; a record with no fields is only
    // its name and stamp.
    EXPECT_EQ(LogCount("UpgradeChosenStory, 14.11.2023, 22:13:20, \"Shiny \"new\" racks\", -12\n"), 1) << Log();
    EXPECT_EQ(LogCount("Empty, 14.11.2023, 22:13:20\n"), 1) << Log();
    // Each record starts afresh.
    EXPECT_EQ(LogCount("racks\", -12, "), 0);
}

TEST_F(MetricsTest, StoryPlayOfTwoSessionsAddsUpInTheProfile) {
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    settings.GetPrefs()->SetInt("Metrics_Story_Time", 45, 0, true);
    const std::pair<int, int> sessions[] = {{400, 30}, {200, 0}};
    for (const auto& [story, endless] : sessions) {
        CMetrics::Create([this] { return now; });
        metrics().StartTimer(1);
        now += story;
        metrics().StopTimer(1);
        metrics().StartTimer(2);
        now += endless;
        metrics().StopTimer(2);
        metrics().SavePlayTimes();
        CMetrics::Release();
        Restart();
    }
    // 45 already stored + 400 + 200 = 645; the endless time, never stored before, sums 30 + 0 =
    // 30.
    EXPECT_EQ(Stored("Metrics_Story_Time", 0), "645");
    EXPECT_EQ(Stored("Metrics_Endless_Time", 0), "30");
}

// Play times come from the profile and from the calendar clock, which may step back: the saved
// totals stop at the ends of the int range instead of wrapping.
TEST_F(MetricsTest, PlayTimesAtTheEndsOfTheIntRangeAreClamped) {
    // 2147483600 + 3600 would pass the int maximum and is kept at it; -2147483648 - 60 stays at
    // the minimum; -2147483648 + 60 = -2147483588 is an ordinary sum.
    const struct {
        const char* stored;
        int played;
        const char* saved;
    } cases[] = {
        {"2147483647", 60, "2147483647"},
        {"2147483600", 3600, "2147483647"},
        {"-2147483648", -60, "-2147483648"},
        {"-2147483648", 60, "-2147483588"},
    };
    CGameSettings& settings = Restart();
    settings.CreateNewUser("Ann");
    for (const auto& c : cases) {
        settings.GetPrefs()->SetString("Metrics_Story_Time", c.stored, 0, true);
        CMetrics::Create([this] { return now; });
        metrics().StartTimer(1);
        now += c.played;
        metrics().StopTimer(1);
        metrics().SavePlayTimes();
        EXPECT_EQ(Stored("Metrics_Story_Time", 0), c.saved) << c.stored << " + " << c.played;
    }
}

TEST_F(MetricsTest, AHolderKeepsTheObjectAfterTheProgramReleasesIt) {
    // GetInstance hands out a shared pointer, so after Release the instance is gone from the
    // program while this holder can still run timers on the object.
    std::shared_ptr<CMetrics> held = CMetrics::GetInstance();
    CMetrics::Release();
    EXPECT_FALSE(CMetrics::GetInstance());
    held->StartTimer(7);
    now += 5;
    held->StopTimer(7);
    EXPECT_EQ(held->GetTimerTotal(7), 5);
}

}  // namespace
