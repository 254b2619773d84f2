// What the day's tests watch: the floor's texts and sounds, and a floor whose objects a test makes
// busy one at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/shopfloor/FloatingText.h"
#include "tests/game/shopfloor/LevelTestSupport.h"

// Texts and sounds of the floor, in the order they came.
class FloorOutputRecorder : public CFloatingTextOutput {
public:
    FloorOutputRecorder() { SetFloatingTextOutput(this); }
    ~FloorOutputRecorder() override { SetFloatingTextOutput(nullptr); }
    void PlaySound(const TString& name) override { events.push_back(std::string("sound ") + name.CStr()); }
    void AddTextEffect(const FloatingText& text) override {
        events.push_back("text " + std::string(text.text.CStr()) + " " + std::to_string(text.style.fontSize) + " at " +
                         std::to_string(text.x) + "," + std::to_string(text.y));
    }
    std::vector<std::string> events;
};

// A floor whose objects a test makes busy one at a time; its stars are objects the test holds.
class FloorWithStates : public RecordingBuilder {
public:
    bool dockBusy = false;
    bool queueEmpty = true;
    bool playerIdle = true;
    std::vector<bool> pauses;
    int spawningStops = 0;

    bool AnyDockHoldsCustomer(const CLevel&) override { return dockBusy; }
    bool IsQueueEmpty(const CLevel&) override { return queueEmpty; }
    bool IsPlayerIdle(const CLevel&) override { return playerIdle; }
    void PauseStations(CLevel&, bool pause) override { pauses.push_back(pause); }
    void StopCustomerSpawning(CLevel&) override { ++spawningStops; }
    void MakeStar(CLevel& level, TVec2 topLeft) override {
        RecordingBuilder::MakeStar(level, topLeft);
        stars.push_back(std::make_unique<Velox::CObject>());
        level.GetFloor().stars.push_back(stars.back().get());
    }
    std::vector<std::unique_ptr<Velox::CObject>> stars;
};
