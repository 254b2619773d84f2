// The autopilot plays the shipped game as a player would, by mouse, with a fixed seed: the first
// shop's ten story days with the lessons of the first, the upgrades its tips buy, and the easiest
// endless difficulty to its last star. Every story day is won, every day ends, and the log tells of
// no missing content and no fault. The floor's seed is AUTOPILOT_SEED (38 when unset). The whole
// game (every shop, every endless difficulty) runs with AUTOPILOT_ALL=1 and prints its table:
//   AUTOPILOT_ALL=1 AUTOPILOT_SEED=8 bin/test_game_e2e --gtest_filter='Autopilot.*'
// tests/game/e2e/autopilot_seeds.sh plays the whole game on ten seeds at once and prints, per day,
// the lowest and the highest money over the seeds (the table the story goals are set from).
#include <gtest/gtest.h>

#include <algorithm>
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

// Plays the run as the player on the seeded floor: the autopilot met nothing it could not do and
// the game ended cleanly.
void PlaySeeded(GameRun& run, GameDriver& game, const Autopilot& pilot, const char* player) {
    int code = 0;
    {
        SeededFloor floor;
        code = autopilot::PlayThenQuit(run, game, player);
    }
    EXPECT_EQ(pilot.Failure(), "");
    game.ExpectCleanEnd(code);
}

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
    PlaySeeded(run, game, pilot, "Pilot");
    std::printf("seed %u\n%s", Seed(), autopilot::TableOf(pilot.Rows()).c_str());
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
