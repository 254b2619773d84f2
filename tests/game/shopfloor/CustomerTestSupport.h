// A shop floor for customers, their queue and the client docks: the platform with a display over
// the scripted device (so pads and bodies have pictures to hit), a paused test clock the floor's
// animations run on, the data files of fixture/customers.xml and fixture/docks.xml, a level, the
// cursor manager, metrics, and a floor that records what the customers ask of it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CCursorManager.h"
#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/FloatingText.h"
#include "game/shopfloor/FloorStrings.h"
#include "game/shopfloor/MetricsCounters.h"
#include "game/shopfloor/LevelDefinition.h"
#include "tests/engine/RecordingAnimation.h"
#include "tests/framework/graphics/AnimatedSpriteRig.h"
#include "tests/game/shopfloor/FloorTestSupport.h"

class TestFloor : public CCustomerFloor {
public:
    Velox::CObjectManager& GetObjects() override { return objects; }
    Velox::CEffectManager& GetEffects() override { return effects; }
    Velox::CParticleEngine& GetParticles() override { return particles; }
    Velox::CObject* GetPlayer() override { return player; }
    std::vector<CClientDock*> GetClientDocks() override { return docks; }
    void SetButtonsHidden(bool hide) override { buttonsHidden.push_back(hide); }
    void AddMoney(int amount) override { money.push_back(amount); }
    void LoseStar() override {
        ++starsLost;
        chargesBeforeStarLost = money.size();
    }
    void PickRandomAccessory(int& id, TString& texture) override {
        id = accessoryId;
        if (accessoryId != 0) texture = "accessories/hat";
    }
    void PlaceFashionTip(const FashionTipDef& tip, TVec2 target) override {
        tipsPlaced.push_back({tip.size, target});
    }
    // Scripted words first, then 0.
    uint32_t Random() override {
        if (words.empty()) return 0;
        const uint32_t word = words.front();
        words.pop_front();
        return word;
    }
    void PlaySound(const TString& name) override { sounds.push_back(name.CStr()); }
    TClock* GetAnimationClock() override { return animationClock; }
    std::optional<bool> MannequinHolds(const CItemObject*) override { return mannequinWears; }

    TClock* animationClock = nullptr;
    RecordingLoader particleLoader{4};
    Velox::CObjectManager objects;
    Velox::CEffectManager effects{[] { return 0u; }};
    Velox::CParticleEngine particles{[] { return 0u; }, particleLoader.Loader()};
    Velox::CObject* player = nullptr;
    std::vector<CClientDock*> docks;
    std::vector<bool> buttonsHidden;
    std::vector<int> money;
    int starsLost = 0;
    // How many money changes came before the last star was lost.
    size_t chargesBeforeStarLost = 0;
    int accessoryId = 0;
    // What the mannequin answers about every item; nothing: the floor has no mannequin.
    std::optional<bool> mannequinWears;
    std::vector<std::pair<int, TVec2>> tipsPlaced;
    std::deque<uint32_t> words;
    std::vector<std::string> sounds;
};

class RecordingCustomerTexts : public CFloatingTextOutput {
public:
    RecordingCustomerTexts() { SetFloatingTextOutput(this); }
    ~RecordingCustomerTexts() override { SetFloatingTextOutput(nullptr); }
    void PlaySound(const TString& name) override { sounds.push_back(name.CStr()); }
    void AddTextEffect(const FloatingText& text) override { texts.push_back(text); }

    std::vector<std::string> sounds;
    std::vector<FloatingText> texts;
};

class CustomerFloorTest : public AnimatedSpriteRig {
protected:
    void SetUp() override {
        AnimatedSpriteRig::SetUp();
        Publish("data/customers.xml", FloorFixture("customers.xml"));
        Publish("data/docks.xml", FloorFixture("docks.xml"));
        // Bodies: two frames of 40 x 80, the figure's feet at its origin.
        PublishPicture("customers/body.png", 80, 80);
        Publish("customers/body.xml", "<sequence><img name=\"body.png\" w=\"80\" h=\"80\"/><framelist>"
                                      "<frame x=\"0\" y=\"0\" w=\"40\" h=\"80\" regx=\"20\" regy=\"40\"/>"
                                      "<frame x=\"40\" y=\"0\" w=\"40\" h=\"80\" regx=\"20\" regy=\"40\"/>"
                                      "</framelist><script luascript=\"" +
                                          MoodScript() + "\"/></sequence>");
        for (const char* pad : {"pad_idle", "pad_over", "pad_down", "overlay_idle", "overlay_over", "overlay_down"}) {
            PublishPicture(std::string("docks/plain/") + pad + ".png", 100, 60);
        }
        PublishPicture("docks/plain/strip.png", 64, 8);
        PublishScripted("docks/plain/analyzer_mk1.xml",
                        "function Idle() SetCurrentFrame(0) end function Working() SetCurrentFrame(1) "
                        "WaitLuaNextFrame(1000) end function DoAnim() SetCurrentFrame(2) end");
        CMetrics::Create([] { return int64_t(0); });
        cursors = std::make_unique<CCursorManager>();
        level = std::make_unique<CLevel>();
        floor = std::make_unique<TestFloor>();
        floor->animationClock = &clock;
    }
    void TearDown() override {
        floor.reset();
        level.reset();
        cursors.reset();
        CMetrics::Release();
        AnimatedSpriteRig::TearDown();
    }

    // Each mood shows frame 1 for a few frames and notes what it was asked in the global "mood".
    static std::string MoodScript() {
        std::string script;
        for (const char* mood : {"Idle", "Thinking", "Unhappy", "Happy", "Mad", "Cheer"}) {
            script += std::string("function ") + mood + "(n) mood = '" + mood +
                      "' .. n SetCurrentFrame(1) WaitLuaNextFrame(48) SetCurrentFrame(0) end ";
        }
        return script;
    }

    void PublishPicture(const std::string& name, int width, int height) {
        files.push_back(std::make_unique<PublishedFile>(name, EncodePng(RgbaPng(width, height, [](int, int) {
                                                              return std::array<uint8_t, 4>{255, 255, 255, 255};
                                                          }))));
    }

    // A fresh floor with no objects (the old one goes with its objects).
    void NewFloor() {
        cursors->EndDrag();
        floor = std::make_unique<TestFloor>();
        floor->animationClock = &clock;
    }
    // A queue of the given places, on the floor's objects.
    CCustomerQueue* AddQueue(ClientDef& def) {
        auto* queue = new CCustomerQueue();
        queue->Init(&def);
        floor->objects.AddObject(queue);
        return queue;
    }
    CClientDock* AddDock(float x, float y, int multiplier = 10, int id = 8400) {
        auto* dock = new CClientDock();
        dock->Init(id, x, y, multiplier);
        floor->objects.AddObject(dock);
        floor->docks.push_back(dock);
        return dock;
    }
    // A customer standing alone, of a type of fixture/customers.xml.
    CCustomer* AddCustomer(int type, CCustomerQueue* queue = nullptr) {
        auto* customer = new CCustomer();
        customer->Init(queue, type);
        floor->objects.AddObject(customer);
        return customer;
    }

    // Engine updates of 16 ms with the animations' time running alongside.
    void Step(int updates = 1) {
        for (int i = 0; i < updates; ++i) {
            floor->objects.Update();
            floor->effects.Update();
            floor->particles.Update();
            Advance(16);
        }
    }
    std::vector<CCustomer*> Customers() const {
        std::vector<CCustomer*> customers;
        for (Velox::CObject* object : floor->objects.GetObjects()) {
            if (auto* customer = dynamic_cast<CCustomer*>(object)) customers.push_back(customer);
        }
        return customers;
    }
    // Picks the customer up with the mouse at its place and moves the mouse to the point.
    void Drag(CCustomer& customer, TPoint to) {
        customer.OnMouseDown(TPoint{int(customer.position.x), int(customer.position.y)});
        Step();
        cursors->mouse = to;
        Step();
    }
    static std::string Text(const FloatingText& text) { return text.text.CStr(); }

    std::unique_ptr<CCursorManager> cursors;
    std::unique_ptr<CLevel> level;
    std::unique_ptr<TestFloor> floor;
    RecordingCustomerTexts texts;
};
