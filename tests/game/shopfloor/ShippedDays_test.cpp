// Every day the game ships, played on the play screen with the game's own content and nobody
// served: each story level of a shop (the tutorial left out) and the shop's endless day runs on a
// fixed seed until the results open, with no fault in the log and within the floor's budget (six
// customers, sixty sprites, eight emitters at once), and from the player's start the floor's path
// finder reaches every station and every dock where the player serves.
//
// The play screen runs as in the game: a platform whose task list steps the game every 16 ms of
// a fake clock and runs the floor's animation scripts, so customers who are never served lose
// their patience, play their mad mood to its end and walk out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/TPlatformImpl.h"
#include "framework/core/TRandom.h"
#include "game/shell/CResultsState.h"
#include "engine/CParticleEngine.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CPathFinder.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CStation.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

// Log lines that say something went wrong: a script error, a name that resolved to nothing, a
// value the game had to replace, a search or a step that gave up.
const char* const kFaultMarks[] = {"error",   "Error",       "missing", "Missing", "not found", "failed",
                                   "Failed",  "Cannot",      "cannot",  "has no",  "holds no",  "ignored",
                                   "left out", "gave up",    "refused", "invalid", "Invalid",   "unknown",
                                   "Unknown", "is not",      "no such", "does not", "did not",  "#####"};
// Lines of the test's own surroundings: a scripted display and no sound device.
const char* const kSurroundings[] = {"No Sound Manager"};

std::vector<std::string> FaultLines(const std::string& log) {
    std::vector<std::string> faults;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        bool surrounding = false;
        for (const char* mark : kSurroundings) surrounding = surrounding || line.find(mark) != std::string::npos;
        if (surrounding) continue;
        for (const char* mark : kFaultMarks) {
            if (line.find(mark) != std::string::npos) {
                faults.push_back(line);
                break;
            }
        }
    }
    return faults;
}

class ShippedDaysTest : public PlayScreenTest, public ::testing::WithParamInterface<int> {
protected:
    // A day's floor time runs out after its clock and the customers who are still inside leave;
    // a day still open this long after its clock never ends.
    static constexpr uint32_t kLongestCloseMs = 240'000;
    // An endless day (no clock) ends when every star is lost.
    static constexpr uint32_t kLongestEndlessDayMs = 900'000;

    void SetUp() override {
        // The platform reads its settings and labels from the assets folder it starts in, and
        // makes the task list the game's steps and the floor's animations run on.
        files.Write("run/assets/settings.xml", ProjectFile("assets/settings.xml"));
        files.Write("run/assets/strings.xml", ProjectFile("assets/strings.xml"));
        setenv("XDG_DATA_HOME", files.Path("xdg").c_str(), 1);
        const TString line = ("-wd=\"" + files.Path("run") + "\"").c_str();
        auto application = TPlatformImpl::Create(line, true, VersionBlock{"Shipped Days", "shippeddays", {1, 0, 0, 0}});
        application->SetupFolders();
        platform = std::make_unique<TPlatform>(std::move(application));
        PlayScreenTest::SetUp();
        SetSpecialFolders(files.Path("user").c_str(), files.Path("common").c_str(), files.Path("desktop").c_str());
        BuildNameIndex();
        IndexFolder(PROJECT_SOURCE_DIR "/assets", "");
        const std::string labels = ProjectFile("assets/strings.xml");
        strings.AddText(labels.data(), labels.size());
        for (const char* font : {"fonts/default.mvec", "fonts/ui_font.mvec"}) {
            const std::string bytes = ProjectFile(std::string("assets/") + font);
            fonts.files[font] = std::vector<uint8_t>(bytes.begin(), bytes.end());
        }
        ASSERT_TRUE(manager->RegisterWindowType("ResultsState", CResultsState::GetCreateFunction()));
    }
    void TearDown() override {
        PlayScreenTest::TearDown();
        platform.reset();
        unsetenv("XDG_DATA_HOME");
    }

    // One step of the game: 16 ms on, then the game's tasks and the window script's.
    void Step() {
        clock.Advance(Velox::CStateObject::kStepMs);
        platform->GetTaskList()->RunTasks(0);
        RunScriptTasks();
    }

    // From the player's start, the floor's path finder (with the stations' boxes blocked as the
    // player's own) finds a route that ends where the player stands to use each station and dock.
    static void ExpectEveryDockReachable(CPlayState& play, const std::string& where) {
        CPlayer* player = play.GetPlayer();
        ASSERT_NE(player, nullptr) << where;
        const TVec2 start = play.GetLevel()->GetDefinition().playerStart;
        int checked = 0;
        for (Velox::CObject* object : play.objects->GetObjects()) {
            TVec2 dock;
            if (auto* station = dynamic_cast<CStation*>(object)) {
                if (station->GetWalkMessageId() == 0) continue;
                dock = station->GetPlayerDockPoint();
            } else if (auto* clientDock = dynamic_cast<CClientDock*>(object)) {
                dock = clientDock->GetPlayerDockPoint();
            } else {
                continue;
            }
            ++checked;
            CPathFinder finder = player->GetPathFinder();
            finder.FindPath(start.x, start.y, dock.x, dock.y);
            TVec2 ignored;
            while (!finder.IsSearchDone()) finder.FollowPath(start.x, start.y, ignored, 0.0f, 0.0f);
            const std::vector<TVec2>& route = finder.GetPath();
            ASSERT_FALSE(route.empty()) << where << ": no route to " << object->name.CStr();
            const float off = std::hypot(route.back().x - dock.x, route.back().y - dock.y);
            EXPECT_LE(off, kDockReach) << where << ": the route toward " << object->name.CStr() << " at " << dock.x
                                       << "," << dock.y << " ends at " << route.back().x << "," << route.back().y;
        }
        EXPECT_GT(checked, 0) << where;
    }

    // How busy the floor is at a moment.
    struct FloorLoad {
        int customers = 0;
        int sprites = 0;
        int emitters = 0;
        FloorLoad Max(const FloorLoad& other) const {
            return {std::max(customers, other.customers), std::max(sprites, other.sprites),
                    std::max(emitters, other.emitters)};
        }
    };
    static constexpr int kMostCustomers = 6;
    static constexpr int kMostSprites = 60;
    static constexpr int kMostEmitters = 8;

    // Customers still on the floor, objects drawn with a sprite, emitters with particles alive.
    static FloorLoad LoadOf(CPlayState& play) {
        FloorLoad load;
        for (Velox::CObject* object : play.objects->GetObjects()) {
            const auto* customer = dynamic_cast<CCustomer*>(object);
            if (customer != nullptr && customer->currentState != CCustomer::kGone) ++load.customers;
            if (object->sprite != nullptr && (object->flags & Velox::CObject::kVisible) != 0) ++load.sprites;
        }
        for (int slot = 0; slot < play.particles->GetEmitterCount(); ++slot) {
            if (!play.particles->GetEmitter(slot).particles.empty()) ++load.emitters;
        }
        return load;
    }

    // Plays the day with nobody served until it ends and the results count it up, then closes both.
    void PlayDay(int shop, int level, int mode, const std::string& where) {
        CareerRecord& career = FloorSettings::Get().GetCareer();
        career.currentShop = shop;
        career.currentLevel = level;
        TRandom generator;
        generator.InitGenRand(uint32_t(7919 + 101 * shop + level));
        CPlayState::SetFloorRandom(&generator);
        const std::size_t logStart = files.Log().size();
        // An endless mode plays at its own difficulty, as the map opens it.
        CPlayState* play = Open(shop, level, mode, mode == CGameSettings::kStoryMode ? 0 : mode - 1);
        ASSERT_NE(play, nullptr) << where << "\n" << files.Log().substr(logStart);
        ExpectEveryDockReachable(*play, where);

        const int clockSeconds = play->GetLevel()->GetDefinition().clockTime;
        const uint32_t limit =
            mode == CGameSettings::kStoryMode ? uint32_t(clockSeconds) * 1000 + kLongestCloseMs : kLongestEndlessDayMs;
        uint32_t floorTime = 0;
        FloorLoad most;
        while (!play->GetLevel()->HasDayEnded() && floorTime < limit) {
            Step();
            floorTime += Velox::CStateObject::kStepMs;
            most = most.Max(LoadOf(*play));
        }
        // What the floor's frame budget was measured with.
        EXPECT_LE(most.customers, kMostCustomers) << where;
        EXPECT_LE(most.sprites, kMostSprites) << where;
        EXPECT_LE(most.emitters, kMostEmitters) << where;
        EXPECT_TRUE(play->GetLevel()->HasDayEnded()) << where << ": still open after " << floorTime << " ms";
        EXPECT_EQ(play->GetLevel()->GetMoney(), 0) << where << ": nobody was served";
        // The results count the day up over the paused floor.
        for (int step = 0; step < 200; ++step) Step();
        TWindow* top = manager->GetTopModal();
        EXPECT_EQ(top != nullptr ? std::string(top->GetName().CStr()) : "", "ResultsStateModalWindow") << where;

        Velox::CBaseGame::CloseModalWindow("ResultsStateModalWindow");
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Tick();
        (void)Velox::CBaseGame::TakeInitParameter();
        CPlayState::SetFloorRandom(nullptr);
        for (const std::string& fault : FaultLines(files.Log().substr(logStart))) ADD_FAILURE() << where << ": " << fault;
    }

    // A player dock inside a station's box is walked to from the nearest free cell beside it.
    static constexpr float kDockReach = 3.0f * CPathFinder::kCellSize;

    std::unique_ptr<TPlatform> platform;
};

TEST_P(ShippedDaysTest, EveryDayEndsWithNobodyServedAndEveryDockIsReachable) {
    const int shop = GetParam();
    for (int level = 0; level < CareerRecord::kLevelsPerShop; ++level) {
        PlayDay(shop, level, CGameSettings::kStoryMode,
                "shop " + std::to_string(shop + 1) + " story level " + std::to_string(level + 1));
    }
    // The hardest endless mode: the fewest stars to lose.
    PlayDay(shop, 0, CGameSettings::kModeCount - 1, "shop " + std::to_string(shop + 1) + " endless day");
}

INSTANTIATE_TEST_SUITE_P(Shops, ShippedDaysTest, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "shop" + std::to_string(info.param + 1); });

}  // namespace
