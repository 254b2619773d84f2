// The map visited again and again, as a player does over a story: trips from the map to a shop's
// upgrades and back, and days started from the map and lost back to it. The game's modal stack
// holds the same screens, one map among them, after five trips and three days as after one trip
// and one day, and the still map and the story results wake the loop no more often than they did
// then. Every wait of the event pump is as long as the pump asks, so the waits counted over a
// stretch of game time are the loop's wake-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "game/app/CGameMain.h"
#include "game/shopfloor/CTutorialSystem.h"

namespace {

using namespace story_round;

constexpr int kTrips = 5;
constexpr int kDays = 3;
// The stretch of game time over which a still screen's wake-ups are counted.
constexpr uint32_t kStillStretch = 3000;
// The pump's waits fall on the screens' 16 ms steps from wherever the stretch starts: a count may
// come out one or two above another of the same screens.
constexpr int kSameWakeUps = 2;

std::vector<std::string> ModalNames() {
    std::vector<std::string> names;
    for (const TWindow* modal : TWindowManager::GetInstance()->GetModals()) names.push_back(modal->GetName().CStr());
    return names;
}

class ShopTrips {
public:
    ShopTrips() : game_(run_) {
        run_.waitAsAsked = true;
        run_.timeLimit = 1'800'000;
    }

    // From the map to the first shop's upgrades and back with Done.
    void Trip(int trip) {
        const std::string name = "trip " + std::to_string(trip);
        game_.scenario
            .Then(
                name + ": the map", [this] { return game_.Settled(kMap); },
                [this] { EXPECT_TRUE(run_.Click("upgrade_button_shop1")); })
            .Then(
                name + ": the upgrades", [this] { return game_.Settled(kUpgrades); },
                [this] { EXPECT_TRUE(run_.Click("doneButton")); });
    }

    // The map settled, its stack noted and its wake-ups counted over the stretch.
    void StillMap(const std::string& what, std::vector<std::string>& stack, int& wakeUps) {
        Still(
            what, [this] { return game_.Settled(kMap); }, stack, wakeUps);
        game_.scenario.Then(
            what + ": its picture", [] { return true; }, [this] { mapPicture_ = game_.ReadPicture(); });
    }
    // The map as last seen settled.
    const std::vector<uint32_t>& MapPicture() const { return mapPicture_; }

    // A day played from the map: through the level's comic, if it has one, and its intro; left to
    // itself, its clock run out and the day lost; its results counted up and settled, their stack
    // noted and their wake-ups counted; then back to the map.
    void DayLostToTheMap(int day, std::vector<std::string>& stack, int& wakeUps) {
        const std::string name = "day " + std::to_string(day);
        game_.scenario
            .Then(
                name + ": the map", [this] { return game_.Settled(kMap); }, [this] { EXPECT_TRUE(run_.Click("play")); })
            .Then(
                name + ": through the comic to the intro",
                [this] {
                    if (game_.Settled(kComic) && run_.Now() - lastClick_ >= GameDriver::kSettleTime) {
                        EXPECT_TRUE(run_.Click("comic_next"));
                        lastClick_ = run_.Now();
                    }
                    return game_.Settled(kIntro);
                },
                [this] { EXPECT_TRUE(run_.Click("start")); })
            .Then(
                name + ": under way", [this] { return game_.Settled(kPlay); },
                [] { TWindowManager::GetInstance()->SetDrawingSuspended(true); })
            .Then(
                name + ": its clock run out", [] { return GameRun::TopName() == kResults; },
                [] { TWindowManager::GetInstance()->SetDrawingSuspended(false); });
        Still(
            name + ": its results", [] { return Shown("storymodeMapButton"); }, stack, wakeUps);
        game_.scenario.Then(
            name + ": back to the map", [] { return true; }, [this] { EXPECT_TRUE(run_.Click("storymodeMapButton")); });
    }

    void MenuToStory() {
        game_.scenario.Then(
            "the menu", [this] { return game_.Settled(kMenu); }, [this] { EXPECT_TRUE(run_.Click("story")); });
    }
    void MapToMenuAndQuit() {
        game_.scenario
            .Then(
                "the map to leave", [this] { return game_.Settled(kMap); }, [this] { EXPECT_TRUE(run_.Click("back")); })
            .Then(
                "the menu to leave", [this] { return game_.Settled(kMenu); }, [this] { run_.RequestClose(); })
            .Then(
                "the quit question", [this] { return game_.Settled(kQuitQuestion); },
                [this] { EXPECT_TRUE(run_.Click("yes")); });
    }

    void Run() {
        // A player who won the first day: the map chooses the second, which has no lessons to
        // hold it.
        const int code = run_.Run([](TPlatform& platform) {
            SeedOnePlayer("Ada");
            TPrefs prefs(true);
            prefs.SetInt(CTutorialSystem::kSeenPreference, 1, 0, true);
            prefs.SetInt("Hi_Level", 1, 0, true);
            CareerRecord career = CareerRecord::Fresh();
            career.SetLevelUnlocked(0, 1, true);
            SeedCareer(career);
            return GameMain(&platform, "");
        });
        game_.ExpectCleanEnd(code);
    }

private:
    // Once reached, the screen settles (no frame for a while: the results count up and fade their
    // lines in); then its stack is noted and the waits of the stretch counted.
    void Still(const std::string& what, std::function<bool()> reached, std::vector<std::string>& stack, int& wakeUps) {
        game_.scenario.Then(what, std::move(reached), [] {})
            .Then(what + ": settled", game_.NoFrameForAWhile(),
                  [this, &stack, &wakeUps] {
                      stack = ModalNames();
                      since_ = run_.Now();
                      wakeUps = 0;
                  })
            .Then(
                what + ": still",
                [this, &wakeUps] {
                    ++wakeUps;
                    return run_.Now() - since_ >= kStillStretch;
                },
                [] {});
    }

    GameRun run_{kShippedGameAssets};
    GameDriver game_;
    uint32_t since_ = 0;
    uint32_t lastClick_ = 0;
    std::vector<uint32_t> mapPicture_;
};

TEST(ShopTrips, FiveTripsAndThreeDaysKeepOneMapAndItsWakeUps) {
    ShopTrips trips;
    std::vector<std::string> mapAfterOne, mapAfterAll, resultsAfterOne, resultsAfterAll, unused;
    int mapWakeUpsAfterOne = 0, mapWakeUpsAfterAll = 0, resultsWakeUpsAfterOne = 0, resultsWakeUpsAfterAll = 0,
        uncounted = 0;
    trips.MenuToStory();
    trips.Trip(1);
    trips.StillMap("the map after one trip", mapAfterOne, mapWakeUpsAfterOne);
    trips.DayLostToTheMap(1, resultsAfterOne, resultsWakeUpsAfterOne);
    for (int trip = 2; trip <= kTrips; ++trip) trips.Trip(trip);
    for (int day = 2; day <= kDays; ++day)
        trips.DayLostToTheMap(day, day == kDays ? resultsAfterAll : unused,
                              day == kDays ? resultsWakeUpsAfterAll : uncounted);
    trips.StillMap("the map after every trip and day", mapAfterAll, mapWakeUpsAfterAll);
    trips.MapToMenuAndQuit();
    trips.Run();

    EXPECT_EQ(std::count(mapAfterOne.begin(), mapAfterOne.end(), kMap), 1) << testing::PrintToString(mapAfterOne);
    EXPECT_EQ(mapAfterAll, mapAfterOne);
    EXPECT_EQ(std::count(resultsAfterOne.begin(), resultsAfterOne.end(), kMap), 0)
        << "a day started from the map leaves no map beneath: " << testing::PrintToString(resultsAfterOne);
    EXPECT_EQ(resultsAfterAll, resultsAfterOne);
    EXPECT_GT(mapWakeUpsAfterOne, 0);
    EXPECT_LE(mapWakeUpsAfterAll, mapWakeUpsAfterOne + kSameWakeUps);
    EXPECT_GT(resultsWakeUpsAfterOne, 0);
    EXPECT_LE(resultsWakeUpsAfterAll, resultsWakeUpsAfterOne + kSameWakeUps);
    const std::filesystem::path folder = std::filesystem::path(TOUR_PICTURE_DIR) / "shop_trips";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(tour::SavePicture(folder / "map_after_every_trip_and_day.png", trips.MapPicture()));
    std::printf(
        "wake-ups over %u ms: the map %d after one trip, %d after %d trips and %d days; the story results %d "
        "after one trip, %d after %d trips\n",
        kStillStretch, mapWakeUpsAfterOne, mapWakeUpsAfterAll, kTrips, kDays, resultsWakeUpsAfterOne,
        resultsWakeUpsAfterAll, kTrips);
}

}  // namespace
