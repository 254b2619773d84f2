// The autopilot plays the shipped game as a player would, by mouse, with a fixed seed: the first
// shop's ten story days with the lessons of the first, the upgrades its tips buy, and the easiest
// endless difficulty to its last star. Every story day is won, every day ends, and the log tells of
// no missing content and no fault. The floor's seed is AUTOPILOT_SEED (38 when unset). The whole
// game (every shop, every endless difficulty) runs with AUTOPILOT_ALL=1 and prints its table:
//   AUTOPILOT_ALL=1 AUTOPILOT_SEED=8 bin/test_game_e2e --gtest_filter='Autopilot.*'
// tests/game/e2e/autopilot_seeds.sh plays the whole game on ten seeds at once and prints, per day,
// the lowest and the highest money over the seeds (the table the story goals are set from).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Autopilot.h"
#include "framework/core/TRandom.h"

namespace {

using autopilot::Autopilot;

// Log lines that tell of a fault: a script error, a label the string table lacks, a name that
// resolved to nothing.
const char* const kFaultMarks[] = {"Lua error", "lua_resume error", "#####", "Missing string", "not found",
                                   "is missing", "did not run", "_is_not_found"};

void ExpectNoFaultLines(const std::string& log) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        for (const char* mark : kFaultMarks) {
            if (line.find(mark) != std::string::npos) ADD_FAILURE() << "the log tells of a fault: " << line;
        }
    }
}

// The floor's seed: AUTOPILOT_SEED, 38 when it is not set.
uint32_t Seed() {
    const char* seed = std::getenv("AUTOPILOT_SEED");
    return seed ? uint32_t(std::strtoul(seed, nullptr, 10)) : 38u;
}

// The floor's random numbers come from the seed while it lives.
class SeededFloor {
public:
    SeededFloor() {
        generator_.InitGenRand(Seed());
        CPlayState::SetFloorRandom(&generator_);
    }
    ~SeededFloor() { CPlayState::SetFloorRandom(nullptr); }

private:
    TRandom generator_;
};

struct Flight {
    std::vector<autopilot::DayRow> rows;
    // Machine upgrades bought over an endless day whose new work time the day had at once.
    std::vector<std::string> endlessPurchasesSeen;
};

// Plays the plan on the shipped game with the seed.
Flight Fly(int lastShop, std::vector<int> endlessModes, uint32_t timeLimit) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = timeLimit;
    GameDriver game(run);
    Autopilot pilot(run, game);
    pilot.Plan(lastShop, std::move(endlessModes));
    game.scenario
        .Then(
            "the autopilot's days", [&] { return pilot.Tick(); }, [&] { run.RequestClose(); });
    int code = 0;
    {
        SeededFloor floor;
        code = autopilot::PlayThenQuit(run, game, "Pilot");
    }
    std::printf("seed %u\n%s", Seed(), autopilot::TableOf(pilot.Rows()).c_str());
    EXPECT_EQ(pilot.Failure(), "");
    game.ExpectCleanEnd(code);
    ExpectNoFaultLines(run.Log());
    for (const autopilot::DayRow& row : pilot.Rows()) EXPECT_TRUE(row.won) << row.day << " was lost";
    return {pilot.Rows(), pilot.EndlessPurchasesSeen()};
}

TEST(Autopilot, PlaysTheFirstShopAndTheEasiestEndlessDay) {
    const Flight flight = Fly(1, {1}, 6'000'000);
    const std::vector<autopilot::DayRow>& rows = flight.rows;
    ASSERT_EQ(rows.size(), 11u) << "ten story days and an endless day";
    EXPECT_EQ(rows.front().day, "shop 1 day 1");
    EXPECT_EQ(rows[9].day, "shop 1 day 10");
    EXPECT_EQ(rows.back().day, "endless 1");
    bool bought = false;
    for (const autopilot::DayRow& row : rows) bought = bought || !row.bought.empty();
    EXPECT_TRUE(bought) << "the tips of the first shop buy upgrades";
    EXPECT_FALSE(flight.endlessPurchasesSeen.empty()) << "a machine upgrade bought over the endless day";
}

TEST(Autopilot, PlaysEveryShopAndEveryEndlessDifficulty) {
    if (!std::getenv("AUTOPILOT_ALL")) GTEST_SKIP() << "the whole game runs with AUTOPILOT_ALL=1";
    EXPECT_EQ(Fly(5, {1, 2, 3}, 40'000'000).rows.size(), 53u) << "fifty story days and three endless days";
}

// The floor's goal flag stays set once the money reached the goal; walk-outs later take the money
// below it, and the day is lost. The table says what the results say.
TEST(Autopilot, PostsADayWhoseMoneyFellBelowTheGoalAsLost) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = 1'500'000;
    GameDriver game(run);
    Autopilot pilot(run, game);
    pilot.PlayFirstDayOnly(Autopilot::FirstDay::kServeToTheGoal);
    bool goalReachedOnTheFloor = false;
    game.scenario.Then(
        "the first day and its second try",
        [&] {
            const CPlayState* play = tour::Play();
            goalReachedOnTheFloor = goalReachedOnTheFloor || (play && play->GetLevel()->IsGoalReached());
            return pilot.Tick();
        },
        [&] { run.RequestClose(); });
    int code = 0;
    {
        SeededFloor floor;
        code = autopilot::PlayThenQuit(run, game, "Ada");
    }
    EXPECT_EQ(pilot.Failure(), "");
    game.ExpectCleanEnd(code);
    EXPECT_TRUE(goalReachedOnTheFloor) << "the money reached the goal during the day";
    ASSERT_EQ(pilot.Rows().size(), 2u) << "the day and its second try";
    for (const autopilot::DayRow& row : pilot.Rows()) {
        EXPECT_LT(row.money, row.goal) << "walk-outs after the goal take the money below it";
        EXPECT_FALSE(row.won) << "the results of a day that ended below its goal";
    }
}

}  // namespace
