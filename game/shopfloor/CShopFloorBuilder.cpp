/*
 * Makes the player, the scoreboard, the clock and star pictures for a level, adds each to an
 * object manager and records the ones the level tracks in its floor objects. Every maker first
 * resolves the manager through Objects(): the one given to the constructor, else the play
 * screen's. With neither, nothing is created. The clock is added but never stored in the floor,
 * while the player is stored in two floor fields. ApplyUpgrades replays definitions on objects
 * that already exist.
 */
#include "game/shopfloor/CShopFloorBuilder.h"

#include "engine/CObjectManager.h"
#include "game/shopfloor/CArtObject.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/CScoreBoardObject.h"
#include "game/shopfloor/FloorContext.h"

CShopFloorBuilder::CShopFloorBuilder(Velox::CObjectManager* objects) : objects_(objects) {}

// The manager is looked up on each call, not fixed in the constructor, so a builder made before
// the play screen exists can still find its manager later.
Velox::CObjectManager* CShopFloorBuilder::Objects() const {
    if (objects_) return objects_;
    CPlayState* play = CPlayState::GetInstance();
    return play ? play->objects.get() : nullptr;
}

void CShopFloorBuilder::MakePlayer(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& def = level.GetDefinition();
    CPathFinder::Clock pathClock;
    // Without a floor clock the path clock stays empty. The lambda holds the clock by pointer, so
    // that clock must outlive the player.
    if (const TClock* floorClock = GetFloorContext().clock) {
        pathClock = [floorClock] { return floorClock->GetTime(); };
    }
    auto* player = new CPlayer(std::move(pathClock));
    player->Init(def.playerStart, def.speedId, def.chainMultiplier);
    objects->AddObject(player);
    // Both fields point at the same object; tip pickup, for one, posts its walk message to
    // playerObject.
    level.GetFloor().player = player;
    level.GetFloor().playerObject = player;
}

void CShopFloorBuilder::MakeScoreboard(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& def = level.GetDefinition();
    auto* board = new CScoreBoardObject(objects);
    board->Init(def.scoreboardId, def.scoreboardPos.x, def.scoreboardPos.y);
    objects->AddObject(board);
    level.GetFloor().scoreboard = board;
}

void CShopFloorBuilder::MakeClock(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& def = level.GetDefinition();
    auto* clock = new CClockObject;
    clock->Init(def.clockId, def.clockPos.x, def.clockPos.y, def.clockTime);
    objects->AddObject(clock);
}

void CShopFloorBuilder::MakeStar(CLevel& level, TVec2 topLeft) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    auto* star = new CArtObject;
    star->Init(level.GetDefinition().starAsset, topLeft);
    objects->AddObject(star);
    level.GetFloor().stars.push_back(star);
}

bool CShopFloorBuilder::IsPlayerIdle(const CLevel& level) {
    const CPlayer* player = level.GetFloor().player;
    // A floor without a player reads as idle.
    return player == nullptr || player->IsIdle();
}

void CShopFloorBuilder::ApplyUpgrades(CLevel& level) {
    // The order is the player, the machines, the docks, the rack, then only accessories not yet
    // offered, and last the treat counter.
    if (CPlayer* player = level.GetFloor().player) player->LoadDefinition(1);
    ReloadMachines(level);
    for (CClientDock* dock : level.GetFloor().clientDocks) dock->LoadDefinition(CClientDock::kEndlessDockId, true);
    ReloadRack(level);
    OfferAccessories(level, true);
    UpgradeTreatCounter(level);
}
