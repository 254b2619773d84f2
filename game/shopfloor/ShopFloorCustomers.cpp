// The game's floor builder for the customers' side of the floor: the queue at the entrance and
// the client docks, and what the day's running asks of them.
#include <algorithm>

#include "engine/CObjectManager.h"
#include "game/shopfloor/CClientDock.h"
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

