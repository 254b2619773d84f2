// A level's world for tests: scratch assets holding the fixture shops, the game's settings in a
// chosen mode, and a builder that records what the level asks it to make.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/CObject.h"
#include "game/shopfloor/CFloorBuilder.h"
#include "game/shopfloor/CLevel.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

// Stands in for the real builder and turns each request into a short string in calls, kept in the
// order the level made them, so tests compare whole sequences.
class RecordingBuilder : public CFloorBuilder {
public:
    void MakePlayer(CLevel&) override { calls.push_back("player"); }
    void MakeScoreboard(CLevel&) override { calls.push_back("scoreboard"); }
    void MakeCustomerQueue(CLevel&) override { calls.push_back("queue"); }
    Velox::CObject* MakeMachine(CLevel&, const MachineDef& machine) override {
        calls.push_back(std::string("machine ") + machine.name.CStr());
        // A kNone machine gets null and nothing is stored. Other kinds get a fresh object that
        // stations owns for as long as the builder lives.
        if (MachineKindOf(machine.typeId) == MachineKind::kNone) return nullptr;
        stations.push_back(std::make_unique<Velox::CObject>());
        return stations.back().get();
    }
    void AddMachineButton(CLevel&, const MachineButtonDef& button) override {
        calls.push_back(std::string("button ") + button.name.CStr() + " -> " + button.target.CStr());
    }
    void MakeClientDock(CLevel&, const ClientDockDef& dock) override {
        calls.push_back(std::string("dock ") + dock.name.CStr());
    }
    void MakeRecyclingBin(CLevel&) override { calls.push_back("recycling bin"); }
    void MakeMannequin(CLevel& level) override {
        // The id is read from the level's definition at call time.
        calls.push_back("mannequin " + std::to_string(level.GetDefinition().mannequinId));
    }
    void MakeRack(CLevel&) override { calls.push_back("rack"); }
    void MakeAccessoryStand(CLevel&) override { calls.push_back("accessory stand"); }
    void MakeClock(CLevel&) override { calls.push_back("clock"); }
    void MakeTreatCounter(CLevel&) override { calls.push_back("treat counter"); }
    void MakeStar(CLevel&, TVec2 topLeft) override {
        // Star coordinates are truncated to int in the recorded text.
        calls.push_back("star " + std::to_string(int(topLeft.x)) + "," + std::to_string(int(topLeft.y)));
    }
    void OpenQueuePlace(CLevel&) override { calls.push_back("queue place"); }
    void ReloadCatalogue(CLevel&) override { calls.push_back("catalogue"); }

    std::vector<std::string> calls;
    std::vector<std::unique_ptr<Velox::CObject>> stations;
};

class LevelTest : public ::testing::Test {
protected:
    // The fixture shops as shop 1 of story and endless mode.
    void WriteFixtureShops() {
        assets.Write("data/shop_1.xml", FloorFixture("shop_story.xml"));
        assets.Write("data/shop_1_endless.xml", FloorFixture("shop_endless.xml"));
    }

    // Fills the shop, level and difficulty of a day's parameters. LevelRunningTest hides this
    // behind its own Day and reaches it as LevelTest::Day.
    static PlayStateParams Day(int shop, int level, int difficulty = 0) {
        PlayStateParams params;
        params.shopIndex = shop;
        params.levelIndex = level;
        params.difficulty = difficulty;
        return params;
    }

    // Scratch asset storage that WriteFixtureShops and the tests write shop files into.
    FloorAssets assets;
};
