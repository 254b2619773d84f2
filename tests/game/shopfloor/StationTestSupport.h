// A shop floor for the stations' tests: the customers' floor (platform, display over the scripted
// device so pictures have sizes, the paused test clock the floor's animations run on), a player
// stand-in that writes down the walk messages it receives, the floor's objects shared with the
// floor context (items watch them), and the stations' sounds written down.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/CObject.h"
#include "game/shopfloor/CStation.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/StationSounds.h"
#include "tests/game/shopfloor/CustomerTestSupport.h"

// The player for the stations: it takes no messages, so the walk messages it was sent stay in its
// queue for the test to read.
class StationWalkRecorder : public Velox::CObject {};

class RecordingStationSounds : public CStationSoundOutput {
public:
    RecordingStationSounds() { SetStationSoundOutput(this); }
    ~RecordingStationSounds() override { SetStationSoundOutput(nullptr); }
    void Play(const TString& name, int loop) override {
        calls.push_back(std::string(loop ? "loop " : "play ") + name.CStr());
    }
    void Pause(const TString& name, bool pause) override {
        calls.push_back(std::string(pause ? "pause " : "resume ") + name.CStr());
    }
    void Stop(const TString& name) override { calls.push_back(std::string("stop ") + name.CStr()); }

    std::vector<std::string> calls;
};

class StationFloorTest : public CustomerFloorTest {
protected:
    void SetUp() override {
        CustomerFloorTest::SetUp();
        PublishPicture("ui/checkmark.png", 12, 10);
        JoinFloor();
    }
    void TearDown() override {
        ResetFloorContext();
        CustomerFloorTest::TearDown();
    }

    // After NewFloor: the player stand-in and the floor context on the new floor.
    void JoinFloor() {
        player = new StationWalkRecorder();
        floor->objects.AddObject(player);
        floor->player = player;
        ResetFloorContext();
        GetFloorContext().objects = &floor->objects;
        GetFloorContext().clock = &clock;
    }
    // Adds the object to the floor.
    template <typename T>
    T* Add(T* object) {
        floor->objects.AddObject(object);
        return object;
    }
    // The walk messages posted to the player so far, as (id, sender).
    std::vector<std::pair<int, Velox::CObject*>> Walks() const {
        std::vector<std::pair<int, Velox::CObject*>> walks;
        for (const Velox::CObjectMessage& message : player->queue) walks.emplace_back(message.id, message.sender);
        return walks;
    }
    static TPoint At(TVec2 point) { return TPoint{int(point.x), int(point.y)}; }

    // The player owns the upgrade in the current mode and shop, or no longer does.
    void SetOwned(const char* key, bool owned) {
        CGameSettings& game = FloorSettings::Get();
        const TString name =
            TString::Format("Upgrade_%d_%d_%s", game.GetCurrentGameMode(), game.GetCareer().currentShop, key);
        game.GetPrefs()->SetInt(name, owned ? 1 : 0, game.GetCurrentUser(), true);
    }

    StationWalkRecorder* player = nullptr;
    RecordingStationSounds sounds;
    FloorSettings settings;
};
