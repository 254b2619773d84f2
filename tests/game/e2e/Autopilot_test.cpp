// The autopilot plays the shipped game as a player would, by mouse, with a fixed seed: the first
// shop's ten story days with the lessons of the first, the upgrades its tips buy, and the easiest
// endless difficulty to its last star. Every story day is won, every day ends, and the log tells of
// no missing content and no fault. The floor's seed is AUTOPILOT_SEED (38 when unset). The whole
// game (every shop, every endless difficulty) runs with AUTOPILOT_ALL=1 and prints its table:
//   AUTOPILOT_ALL=1 AUTOPILOT_SEED=8 bin/test_game_e2e --gtest_filter='Autopilot.*'
// A slower player, who takes AUTOPILOT_PACE_MS over each move, plays one shop's ten days
// (AUTOPILOT_SHOP, 1 when unset) from its first, a lost day tried up to three times:
//   AUTOPILOT_PACE_MS=1000 AUTOPILOT_SHOP=1 AUTOPILOT_SEED=8 bin/test_game_e2e --gtest_filter='Autopilot.*'
// tests/game/e2e/autopilot_seeds.sh plays either on ten seeds and prints, per day, the money over
// the seeds (the tables the story goals are set from). The money of the days played here stays
// near those tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Autopilot.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TRandom.h"
#include "game/shell/CareerRecord.h"
#include "game/shopfloor/CTutorialSystem.h"
#include "tools/shopgen/StoryGoals.h"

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

uint32_t Setting(const char* name, uint32_t unset) {
    const char* value = std::getenv(name);
    return value ? uint32_t(std::strtoul(value, nullptr, 10)) : unset;
}

// The floor's seed: AUTOPILOT_SEED, 38 when it is not set.
uint32_t Seed() { return Setting("AUTOPILOT_SEED", 38); }

// The floor's random numbers come from the seed while it lives.
class SeededFloor {
public:
    explicit SeededFloor(uint32_t seed) {
        generator_.InitGenRand(seed);
        CPlayState::SetFloorRandom(&generator_);
    }
    ~SeededFloor() { CPlayState::SetFloorRandom(nullptr); }

private:
    TRandom generator_;
};

// Plays the run as the player on the seeded floor: the autopilot met nothing it could not do and
// the game ended cleanly.
void PlaySeeded(GameRun& run, GameDriver& game, const Autopilot& pilot, const char* player,
                const std::function<void()>& seedMore = {}, uint32_t seed = Seed()) {
    int code = 0;
    {
        SeededFloor floor(seed);
        code = autopilot::PlayThenQuit(run, game, player, seedMore);
    }
    EXPECT_EQ(pilot.Failure(), "");
    game.ExpectCleanEnd(code);
}

// A player who won every day before this one (both counted from 1) and saw the lessons, with no
// tips and no upgrades: the map chooses the day.
void SeedAPlayerAt(int shop, int day) {
    TPrefs prefs(true);
    prefs.SetInt(CTutorialSystem::kSeenPreference, 1, 0, true);
    prefs.SetInt("Hi_Store", shop - 1, 0, true);
    prefs.SetInt("Hi_Level", day - 1, 0, true);
    CareerRecord career = CareerRecord::Fresh();
    for (int open = 0; open < shop; ++open) {
        career.SetShopUnlocked(open, true);
        const int levels = open < shop - 1 ? CareerRecord::kLevelsPerShop : day;
        for (int level = 0; level < levels; ++level) career.SetLevelUnlocked(open, level, true);
    }
    career.currentShop = shop - 1;
    career.currentLevel = day - 1;
    story_round::SeedCareer(career);
}

// What a flight plays: the story from a day of `firstShop` to the last day of `lastShop` (or to
// `stopAfter`), then the endless difficulties, at a pace, with tries at each story day.
struct Course {
    uint32_t seed = Seed();
    int firstShop = 1;
    int firstDay = 1;
    int lastShop = 1;
    std::vector<int> endlessModes;
    uint32_t paceMs = 0;
    int tries = 1;
    // The story day (shop, day) after which the flight ends; none when the shop is 0.
    std::pair<int, int> stopAfter{0, 0};
    uint32_t timeLimit = 6'000'000;
};

struct Flight {
    std::vector<autopilot::DayRow> rows;
    // Machine upgrades bought over an endless day whose new work time the day had at once.
    std::vector<std::string> endlessPurchasesSeen;
};

// Plays the course on the shipped game with the seed.
Flight Fly(const Course& course) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = course.timeLimit;
    GameDriver game(run);
    Autopilot pilot(run, game);
    pilot.Plan(course.lastShop, course.endlessModes);
    pilot.Pace(course.paceMs);
    pilot.TryEachDay(course.tries);
    if (course.stopAfter.first != 0) pilot.StopAfterDay(course.stopAfter.first, course.stopAfter.second);
    game.scenario
        .Then(
            "the autopilot's days", [&] { return pilot.Tick(); }, [&] { run.RequestClose(); });
    PlaySeeded(
        run, game, pilot, "Pilot",
        [&] {
            if (course.firstShop > 1 || course.firstDay > 1) SeedAPlayerAt(course.firstShop, course.firstDay);
        },
        course.seed);
    std::printf("seed %u, %u ms a move\n%s", course.seed, course.paceMs, autopilot::TableOf(pilot.Rows()).c_str());
    ExpectNoFaultLines(run.Log());
    return {pilot.Rows(), pilot.EndlessPurchasesSeen()};
}

// Every day of a pilot that is to win them all was won.
void ExpectEveryDayWon(const Flight& flight) {
    for (const autopilot::DayRow& row : flight.rows) EXPECT_TRUE(row.won) << row.day << " was lost";
}

// The money of each story day's first try lies within a tenth of what the pilot at that pace
// earned on it over the seeds the goals were set from: the game's money has not drifted from the
// table the goals come from.
void ExpectMoneyNearTheTable(const Flight& flight, uint32_t paceMs) {
    for (const autopilot::DayRow& row : flight.rows) {
        int shop = 0, day = 0;
        if (row.attempt != 1 || std::sscanf(row.day.c_str(), "shop %d day %d", &shop, &day) != 2) continue;
        const shopgen::EarnedRow earned =
            paceMs == 0 ? shopgen::AutopilotEarned(shop, day) : shopgen::SlowerPlayerEarned(shop, day);
        ASSERT_EQ(paceMs == 0 ? 0 : shopgen::SlowerPlayerPaceMs(shop), paceMs)
            << "the table of " << row.day << " holds another pace";
        EXPECT_GE(row.money * 10, earned.lowest * 9)
            << row.day << ": $" << row.money << ", the table's least $" << earned.lowest;
        EXPECT_LE(row.money * 10, earned.highest * 11)
            << row.day << ": $" << row.money << ", the table's most $" << earned.highest;
    }
}

TEST(Autopilot, PlaysTheFirstShopAndTheEasiestEndlessDay) {
    Course course;
    course.endlessModes = {1};
    const Flight flight = Fly(course);
    ExpectEveryDayWon(flight);
    ExpectMoneyNearTheTable(flight, 0);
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
    Course course;
    course.lastShop = 5;
    course.endlessModes = {1, 2, 3};
    course.timeLimit = 40'000'000;
    const Flight flight = Fly(course);
    ExpectEveryDayWon(flight);
    EXPECT_EQ(flight.rows.size(), 53u) << "fifty story days and three endless days";
}

// A slower player plays a shop's days from its first (or from AUTOPILOT_DAY, with no upgrades) to
// its last (or to AUTOPILOT_LAST_DAY), and tries a lost day up to twice more; a day lost three
// times ends the run. Its table tells how she fared.
TEST(Autopilot, PlaysAShopAtAPlayersPace) {
    if (!std::getenv("AUTOPILOT_PACE_MS")) GTEST_SKIP() << "a slower player plays with AUTOPILOT_PACE_MS set";
    const int shop = int(Setting("AUTOPILOT_SHOP", 1));
    const int day = int(Setting("AUTOPILOT_DAY", 1));
    const int lastDay = int(Setting("AUTOPILOT_LAST_DAY", 10));
    ASSERT_TRUE(shop >= 1 && shop <= 5) << "AUTOPILOT_SHOP names a shop from 1 to 5";
    ASSERT_TRUE(day >= 1 && day <= lastDay && lastDay <= 10)
        << "AUTOPILOT_DAY to AUTOPILOT_LAST_DAY: days from 1 to 10";
    Course course;
    course.firstShop = course.lastShop = shop;
    course.firstDay = day;
    if (lastDay < 10) course.stopAfter = {shop, lastDay};
    course.paceMs = Setting("AUTOPILOT_PACE_MS", 0);
    course.tries = 3;
    course.timeLimit = 12'000'000;
    const Flight flight = Fly(course);
    ASSERT_FALSE(flight.rows.empty());
    EXPECT_EQ(flight.rows.front().day, "shop " + std::to_string(shop) + " day " + std::to_string(day));
}

// A newcomer at the slower player's pace of the first shop (a second a move), the lessons
// included, wins its first three days at her first try, and earns near what the slower player's
// table says. The whole shop is played by hand: `autopilot_seeds.sh --pace 1000`.
class AutopilotAtANewcomersPace : public ::testing::TestWithParam<uint32_t> {};

TEST_P(AutopilotAtANewcomersPace, WinsTheFirstThreeDaysAtTheFirstTry) {
    Course course;
    course.seed = GetParam();
    course.paceMs = shopgen::SlowerPlayerPaceMs(1);
    course.stopAfter = {1, 3};
    const Flight flight = Fly(course);
    ASSERT_EQ(flight.rows.size(), 3u) << "three days, each won at the first try";
    ExpectEveryDayWon(flight);
    ExpectMoneyNearTheTable(flight, course.paceMs);
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotAtANewcomersPace, ::testing::Values(38u, 2027u));

// A player at the slower player's pace of the later shops (half a second a move) wins the first
// day of the last two shops, which open with two machines and three docks, at her first try, and
// earns near what the slower player's table says.
class AutopilotAtAPlayersPace : public ::testing::TestWithParam<std::pair<int, uint32_t>> {};

TEST_P(AutopilotAtAPlayersPace, WinsALaterShopsFirstDayAtTheFirstTry) {
    const auto [shop, seed] = GetParam();
    Course course;
    course.seed = seed;
    course.firstShop = course.lastShop = shop;
    course.paceMs = shopgen::SlowerPlayerPaceMs(shop);
    course.stopAfter = {shop, 1};
    const Flight flight = Fly(course);
    ASSERT_EQ(flight.rows.size(), 1u) << "the day, won at the first try";
    EXPECT_EQ(flight.rows.front().day, "shop " + std::to_string(shop) + " day 1");
    ExpectEveryDayWon(flight);
    ExpectMoneyNearTheTable(flight, course.paceMs);
}

INSTANTIATE_TEST_SUITE_P(ShopsAndSeeds, AutopilotAtAPlayersPace,
                         ::testing::Values(std::pair{4, 38u}, std::pair{5, 2027u}),
                         [](const ::testing::TestParamInfo<std::pair<int, uint32_t>>& info) {
                             return "Shop" + std::to_string(info.param.first) + "Seed" +
                                    std::to_string(info.param.second);
                         });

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
    PlaySeeded(run, game, pilot, "Ada");
    EXPECT_TRUE(goalReachedOnTheFloor) << "the money reached the goal during the day";
    ASSERT_EQ(pilot.Rows().size(), 2u) << "the day and its second try";
    for (const autopilot::DayRow& row : pilot.Rows()) {
        EXPECT_LT(row.money, row.goal) << "walk-outs after the goal take the money below it";
        EXPECT_FALSE(row.won) << "the results of a day that ended below its goal";
    }
}

// A garment nobody asked for waits in the fabricator while a seated customer's wish needs it: the
// autopilot takes it out with her wish's own button, which starts her garment on the way, and
// carries it to the bin.
TEST(Autopilot, BinsAGarmentNobodyWantsWhenTheFabricatorIsNeeded) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = 1'500'000;
    GameDriver game(run);
    story_round::StoryRoundSteps steps(run, game);
    autopilot::FloorHands hands(run, game);
    Autopilot pilot(run, game);
    pilot.PlayFirstDayOnly(Autopilot::FirstDay::kServe);
    pilot.StopAt(autopilot::kResults);
    CCustomer* customer = nullptr;
    const CItemObject* unwanted = nullptr;
    bool inHand = false, binned = false;
    steps.IntoFirstDay();
    game.scenario
        .Then(
            "the lessons skipped",
            [&] { return game.Settled(autopilot::kPlay) && GameDriver::Shown("tutorial_dialog"); },
            [&] {
                EXPECT_TRUE(run.Click("tutorial_skip"));
                TWindowManager::GetInstance()->SetDrawingSuspended(true);
                run.millisecondsPerWait = autopilot::kStepMs;
            })
        .Then(
            "the first customer seated with her wish",
            [&] {
                if (!hands.Ready()) return false;
                if (customer) return autopilot::Waits(*customer);
                const CCustomerQueue* queue = tour::Play()->GetLevel()->GetFloor().customerQueue;
                CCustomer* first = queue && !queue->GetPlaces().empty() ? queue->GetPlaces().front() : nullptr;
                const std::vector<CClientDock*> docks = tour::Play()->GetClientDocks();
                if (!first || first->currentState != CCustomer::kQueued || docks.empty()) return false;
                if (hands.DoFirst({{autopilot::FloorMove::kDrag, first, {0, 0}, docks.front(), "seat"}})) customer = first;
                return false;
            },
            [] {})
        .Then(
            "a garment of another colour made",
            [&] {
                const CMachineObject* fabricator = autopilot::Fabricator();
                if (!hands.Ready() || !fabricator) return false;
                if (fabricator->currentState == CMachineObject::kDone) return (unwanted = fabricator->GetProduct()) != nullptr;
                if (autopilot::FreeFabricator() == nullptr) return false;
                const int wished = customer->GetRequestItem()->GetDesc().tintId;
                for (CButtonObject* button : tour::FloorObjectsOf<CButtonObject>()) {
                    if (button->GetType() == CButtonObject::kMakeGarment && button->GetTintId() != wished) {
                        hands.DoFirst({{autopilot::FloorMove::kClick, button, {0, 0}, nullptr, "a garment nobody wants"}});
                        break;
                    }
                }
                return false;
            },
            [&] { EXPECT_FALSE(autopilot::WishServedBy(*tour::Play(), *unwanted)) << "nobody on the floor wants it"; })
        .Then(
            "the autopilot's day",
            [&] {
                CPlayState* play = tour::Play();
                if (play && !binned) {
                    const std::vector<CItemObject*>& held = play->GetPlayer()->GetHands();
                    const bool holding = std::find(held.begin(), held.end(), unwanted) != held.end();
                    if (holding && !inHand) {
                        inHand = true;
                        const CMachineObject* fabricator = autopilot::Fabricator();
                        const bool herGarment = fabricator->wantedState == CMachineObject::kWorking &&
                                                fabricator->GetJob() &&
                                                fabricator->GetJob()->GetTintId() ==
                                                    customer->GetRequestItem()->GetDesc().tintId;
                        EXPECT_TRUE(herGarment) << "taking the garment out starts hers";
                    }
                    const std::vector<CRecyclingObject*> bins = tour::FloorObjectsOf<CRecyclingObject>();
                    binned = inHand && !holding && !bins.empty() &&
                             bins.front()->currentState == CRecyclingObject::kRecycling;
                }
                return pilot.Tick();
            },
            [&] { run.RequestClose(); });
    PlaySeeded(run, game, pilot, "Ada");
    EXPECT_TRUE(inHand) << "the garment nobody wants is taken out of the fabricator";
    EXPECT_TRUE(binned) << "and thrown in the bin";
}

}  // namespace
