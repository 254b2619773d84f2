// The game's floor builder for the customers' side of the floor: the queue at the entrance and
// the client docks, and what the day's running asks of them.
#include <algorithm>
#include <set>

#include "engine/CCursorManager.h"
#include "engine/CObjectManager.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CShopFloorBuilder.h"

void CShopFloorBuilder::MakeCustomerQueue(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    auto* queue = new CCustomerQueue();
    queue->Init(&level.GetDefinition().clientDef);
    objects->AddObject(queue);
    level.GetFloor().customerQueue = queue;
}

void CShopFloorBuilder::MakeClientDock(CLevel& level, const ClientDockDef& def) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& definition = level.GetDefinition();
    auto* dock = new CClientDock();
    dock->Init(definition.dockId, def.pos.x, def.pos.y, definition.colorMatchMultiplier);
    dock->name = def.name;
    objects->AddObject(dock);
    level.GetFloor().clientDocks.push_back(dock);
}

void CShopFloorBuilder::OpenQueuePlace(CLevel& level) {
    if (CCustomerQueue* queue = level.GetFloor().customerQueue) queue->AddPlace(&level.GetDefinition().clientDef);
}

bool CShopFloorBuilder::AnyDockHoldsCustomer(const CLevel& level) {
    const std::vector<CClientDock*>& docks = level.GetFloor().clientDocks;
    return std::any_of(docks.begin(), docks.end(), [](const CClientDock* dock) { return dock->GetCustomer(); });
}

int CShopFloorBuilder::CountUnservedCustomers(const CLevel& level) {
    // A customer being dragged to a dock may still hold her place in the queue: each is counted once.
    std::set<const CCustomer*> present;
    if (const CCustomerQueue* queue = level.GetFloor().customerQueue)
        present.insert(queue->GetPlaces().begin(), queue->GetPlaces().end());
    for (const CClientDock* dock : level.GetFloor().clientDocks) present.insert(dock->GetCustomer());
    if (const CCursorManager* cursor = CCursorManager::GetInstance())
        present.insert(dynamic_cast<const CCustomer*>(cursor->GetDragged()));
    // One walking out angry counts herself, also when her exit is what ends the day.
    return int(std::count_if(present.begin(), present.end(), [](const CCustomer* customer) {
        return customer && !customer->IsLeaving() && customer->currentState != CCustomer::kCheckingOut &&
               customer->currentState != CCustomer::kMad;
    }));
}

bool CShopFloorBuilder::IsQueueEmpty(const CLevel& level) {
    const CCustomerQueue* queue = level.GetFloor().customerQueue;
    return queue == nullptr || queue->IsEmpty();
}

void CShopFloorBuilder::PauseStations(CLevel& level, bool pause) {
    PauseMachines(level, pause);
    for (CClientDock* dock : level.GetFloor().clientDocks) dock->SetPaused(pause);
}

void CShopFloorBuilder::StopCustomerSpawning(CLevel& level) {
    CCustomerQueue* queue = level.GetFloor().customerQueue;
    Velox::CObjectManager* objects = Objects();
    if (queue && objects) objects->PostMessage(queue, CCustomerQueue::kTimeUp, nullptr, 0, 0, 0);
}

