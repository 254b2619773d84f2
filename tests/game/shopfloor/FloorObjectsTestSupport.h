// A floor for the tests of the player, items and buttons: an object manager and effects installed
// as the floor's, a generator that gives the test's words, and stand-in stations that the player
// can be sent to.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CStateObject.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CWalkTarget.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/ItemCatalogue.h"

// Words handed out in order; once they run out, each further draw gives the filler (0 unless set).
class ScriptedWords {
public:
    void Queue(std::initializer_list<uint32_t> words) { state_->words.insert(state_->words.end(), words); }
    void SetFiller(uint32_t filler) { state_->filler = filler; }
    void Clear() { state_->words.clear(); }
    size_t Left() const { return state_->words.size(); }
    Velox::RandomSource Source() const {
        return [state = state_]() -> uint32_t {
            if (state->words.empty()) return state->filler;
            const uint32_t word = state->words.front();
            state->words.pop_front();
            return word;
        };
    }

private:
    struct State {
        std::deque<uint32_t> words;
        uint32_t filler = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The floor's context for one test; the floor's objects go with the manager, before the context
// is emptied.
class FloorRig {
public:
    FloorRig() {
        ResetFloorContext();
        FloorContext& floor = GetFloorContext();
        floor.objects = objects.get();
        floor.effects = effects.get();
        floor.random = words.Source();
        floor.addMoney = [this](int amount) { money += amount; };
    }
    ~FloorRig() {
        objects.reset();
        ResetFloorContext();
        ClearItemCatalogue();
    }
    FloorRig(const FloorRig&) = delete;
    FloorRig& operator=(const FloorRig&) = delete;

    template <typename T>
    T* Add(T* object) {
        objects->AddObject(object);
        return object;
    }

    ScriptedWords words;
    std::unique_ptr<Velox::CEffectManager> effects = std::make_unique<Velox::CEffectManager>([] { return 0u; });
    std::unique_ptr<Velox::CObjectManager> objects = std::make_unique<Velox::CObjectManager>();
    int money = 0;
};

// A station or customer stand-in: it says where the player stands and records each arrival; what
// it does with the hands is up to the test.
class StubStation : public Velox::CStateObject, public CPlayerInteractor, public CWalkTarget {
public:
    StubStation(int walkId, TVec2 dock) : walkId_(walkId), dock_(dock) {}

    TVec2 GetPlayerDockPoint() const override { return dock_; }
    int GetWalkMessageId() const override { return walkId_; }
    void OnPlayerArrived(std::vector<CItemObject*>& hands) override {
        ++arrivals;
        if (onArrival) onArrival(hands);
    }
    int GetState() const override { return state; }

    int arrivals = 0;
    int state = 0;
    std::function<void(std::vector<CItemObject*>&)> onArrival;

private:
    int walkId_;
    TVec2 dock_;
};

// Floating texts and their sounds, written down.
class RecordingTexts : public CFloatingTextOutput {
public:
    RecordingTexts() { SetFloatingTextOutput(this); }
    ~RecordingTexts() override { SetFloatingTextOutput(nullptr); }
    void PlaySound(const TString& name) override { sounds.push_back(name); }
    void AddTextEffect(const FloatingText& text) override { texts.push_back(text); }

    std::vector<TString> sounds;
    std::vector<FloatingText> texts;
};
