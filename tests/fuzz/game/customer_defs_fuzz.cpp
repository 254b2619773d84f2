// Customer and dock definitions of any content, played on a floor: the input up to its first zero
// byte is "data/customers.xml", the rest "data/docks.xml". Six customers of types 1 to 6 come,
// each is dragged onto one of four docks, and the floor runs 300 updates.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/CCursorManager.h"
#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "engine/CParticleEngine.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CustomerFloor.h"
#include "tests/game/shopfloor/StandaloneCustomerFloor.h"
#include "game/shopfloor/LevelDefinition.h"

namespace {

constexpr int kUpdates = 300;
constexpr int kDocks = 4;

void Run() {
    CLevel level;
    StandaloneCustomerFloor floor;
    CCursorManager cursors;
    ClientDef def;
    // Queue point i lies at x = 100 + 40 * i on the line y = 520: point 0 at 100, point 2 at 180.
    def.queueCount = ClientDef::kMaxQueuePoints;
    for (int i = 0; i < def.queueCount; ++i) def.queuePoints[size_t(i)] = TVec2(100.0f + 40.0f * float(i), 520.0f);
    def.spawnIntervals = {0};
    def.spawnSequence = {1, 2, 3, 4, 5, 6};
    auto* queue = new CCustomerQueue();
    queue->Init(&def);
    floor.objects.AddObject(queue);
    for (int i = 0; i < kDocks; ++i) {
        auto* dock = new CClientDock();
        // Docks get ids 8400 to 8403 and stand at y = 300, at x = 200, 320, 440 and 560.
        dock->Init(8400 + i, 200.0f + 120.0f * float(i), 300.0f, 10);
        floor.objects.AddObject(dock);
        floor.docks.push_back(dock);
    }
    // One customer is spawned for each queue place.
    for (int place = 0; place < def.queueCount; ++place) queue->SpawnCustomer(place);
    floor.objects.Update();
    // The places are copied, and an empty place is a null entry that the loop skips.
    const std::vector<CCustomer*> line = queue->GetPlaces();
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == nullptr) continue;
        // Customer i goes to dock i modulo 4: customer 5 is dropped on dock 1, at (320, 300).
        const CClientDock* dock = floor.docks[i % floor.docks.size()];
        const TPoint at{int(dock->position.x), int(dock->position.y)};
        // The press and release both land on the dock's position. An update runs between them, and
        // the cursor manager's mouse is moved there before release. EndDrag then closes the drag.
        line[i]->OnMouseDown(at);
        floor.objects.Update();
        cursors.mouse = at;
        line[i]->OnMouseUp(at);
        cursors.EndDrag();
    }
    for (int update = 0; update < kUpdates; ++update) {
        floor.objects.Update();
        floor.effects.Update();
        floor.particles.Update();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The comma expression runs InitDebugLog once per process.
    static const bool logOff = (InitDebugLog(nullptr), true);
    (void)logOff;
    const std::uint8_t* split = std::find(data, data + size, std::uint8_t(0));
    // With no zero byte, both pointers sit at the end and the docks file is empty. Otherwise the
    // zero belongs to neither file: "ab\0cd" gives "ab" and "cd".
    const std::uint8_t* docks = split == data + size ? split : split + 1;
    RegisterMemoryFile(CCustomer::kDefinitionFile, data, static_cast<unsigned>(split - data));
    RegisterMemoryFile(CClientDock::kDefinitionFile, docks, static_cast<unsigned>(data + size - docks));
    Run();
    // Both names are unregistered once the run is over, so neither still names this input's bytes
    // after the call returns.
    RegisterMemoryFile(CCustomer::kDefinitionFile, nullptr, 0);
    RegisterMemoryFile(CClientDock::kDefinitionFile, nullptr, 0);
    return 0;
}
