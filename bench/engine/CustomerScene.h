// The customers of a full shop in a frame, from the shipped customers, docks, items and tints:
// six customers waiting in the line and four seated at the four client docks, each seated one
// showing its wish (and the count of a wish for two), every customer with six hearts, in the
// layout of the busiest shipped day. Animations run on a floor clock and resume on the platform's
// task list; the assets are those linked beside the program.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bench/engine/BenchPlatform.h"
#include "engine/CCursorManager.h"
#include "framework/core/TClock.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "game/shopfloor/LevelDefinition.h"
#include "game/shopfloor/Tints.h"
#include "tests/game/shopfloor/StandaloneCustomerFloor.h"

namespace customerbench {

constexpr int kQueued = ClientDef::kMaxQueuePoints;
constexpr int kSeated = 4;
constexpr int kStoryDockId = 8400;
// Hearts are topped up before the first one runs out (the shipped customers lose one every 8 s
// or more), one customer at a time so that no step takes every mood change at once.
constexpr int kTopUpPeriodSteps = 256;

// Needs a renderer to exist already (the pictures are made on it).
class Scene {
public:
    Scene() : platform_(BenchProgramFolder()) {
        LoadTints();
        // The products of the busiest day's buttons.
        LevelItemLists lists;
        lists.baseIds = {1, 1, 2, 2};
        lists.tintIds = {1, 2, 1, 4};
        lists.itemIds = {20, 21};
        lists.doodadIds = {30, 31};
        LoadItemCatalogue(lists);
        floorClock_.SetTime(1000);
        floor_.animationClock = &floorClock_;
        FloorContext& context = GetFloorContext();
        context.objects = &floor_.objects;
        context.effects = &floor_.effects;
        context.clock = &floorClock_;

        clients_.queueCount = kQueued;
        for (int i = 0; i < kQueued; ++i) clients_.queuePoints[size_t(i)] = TVec2(760.0f - 45.0f * float(i), 560.0f);
        // One long interval: the scene fills its places itself.
        clients_.spawnIntervals = {100000000};
        clients_.spawnSequence = {1, 2, 3, 4};
        queue_ = new CCustomerQueue();
        queue_->Init(&clients_);
        floor_.objects.AddObject(queue_);
        const TVec2 docks[kSeated] = {{260, 390}, {400, 390}, {540, 390}, {330, 490}};
        for (const TVec2& at : docks) {
            auto* dock = new CClientDock();
            dock->Init(kStoryDockId, at.x, at.y, 5);
            floor_.objects.AddObject(dock);
            floor_.docks.push_back(dock);
        }
        // The line's own first customer, then the rest of the line.
        for (int step = 0; step * Velox::CStateObject::kStepMs <= CCustomerQueue::kFirstSpawnMs + 32; ++step) Step();
        FillQueue();
        Step();
        // The first four take the seats; four more come in behind the two left waiting.
        for (CClientDock* dock : floor_.docks) Seat(queue_->GetPlaces().front(), *dock);
        Step();
        FillQueue();
        for (CCustomer* customer : Customers()) customer->AddHearts(CCustomer::kMaxHearts);
        // Past the catalogue: the seated ones show their wishes.
        for (int step = 0; step < 300; ++step) Update();
    }
    ~Scene() {
        ResetFloorContext();
        ClearItemCatalogue();
        ClearTints();
    }

    // One 16 ms floor step with the animations it makes due, keeping every customer's patience.
    void Update() {
        ++steps_;
        const std::vector<CCustomer*> customers = Customers();
        if (!customers.empty() && steps_ % (kTopUpPeriodSteps / int(customers.size())) == 0) {
            customers[size_t(steps_ / (kTopUpPeriodSteps / int(customers.size()))) % customers.size()]->AddHearts(
                CCustomer::kMaxHearts);
        }
        Step();
    }
    // The objects, the particles, then the effects, as the play screen draws them.
    void Draw() {
        floor_.objects.Draw();
        floor_.particles.Draw();
        floor_.effects.Draw();
    }

    std::vector<CCustomer*> Customers() const {
        std::vector<CCustomer*> customers;
        for (Velox::CObject* object : floor_.objects.GetObjects()) {
            auto* customer = dynamic_cast<CCustomer*>(object);
            if (customer && customer->currentState != CCustomer::kGone) customers.push_back(customer);
        }
        return customers;
    }
    // Seated customers showing their wishes, and those waiting in the line.
    int ShownWishes() const {
        int count = 0;
        for (CCustomer* customer : Customers()) count += customer->GetRequestItem() != nullptr;
        return count;
    }
    int InState(int state) const {
        int count = 0;
        for (CCustomer* customer : Customers()) count += customer->currentState == state;
        return count;
    }
    int Seated() const {
        int count = 0;
        for (CCustomer* customer : Customers()) count += customer->IsSeated();
        return count;
    }
    Velox::CObjectManager& Objects() { return floor_.objects; }

private:
    void Step() {
        floorClock_.SetTime(floorClock_.GetTime() + Velox::CStateObject::kStepMs);
        floor_.objects.Update();
        floor_.effects.Update();
        floor_.particles.Update();
        platform_.RunTasks();
    }
    void FillQueue() {
        for (int place = queue_->FirstFreePlace(); place != -1; place = queue_->FirstFreePlace()) {
            queue_->SpawnCustomer(place);
        }
    }
    // Picked up from the line and dropped on the dock, as the mouse does it.
    void Seat(CCustomer* customer, const CClientDock& dock) {
        if (customer == nullptr) return;
        const TPoint at{int(dock.position.x), int(dock.position.y)};
        customer->OnMouseDown(at);
        Step();
        cursors_.mouse = at;
        customer->OnMouseUp(at);
        cursors_.EndDrag();
        Step();
    }

    BenchPlatform platform_;
    CCursorManager cursors_;
    TClock floorClock_;
    ClientDef clients_;
    StandaloneCustomerFloor floor_;
    CCustomerQueue* queue_ = nullptr;
    int steps_ = 0;
};

}  // namespace customerbench
