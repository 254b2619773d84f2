// Makes the floor's objects for a level and asks them what the day's running needs to know. The
// level decides what is made, from which data and in which order (CLevel::Populate, and endless
// days as they grow); a builder makes each object, adds it to the play screen's object manager and
// keeps it where the floor finds it (CLevel::GetFloor). This one makes nothing and finds the floor
// empty: a level on it is its data alone.
#pragma once

#include "framework/core/TVec2.h"
#include "game/shopfloor/LevelDefinition.h"

class CLevel;

namespace Velox {
class CObject;
}

class CFloorBuilder {
public:
    virtual ~CFloorBuilder() = default;

    virtual void MakePlayer(CLevel&) {}
    virtual void MakeScoreboard(CLevel&) {}
    virtual void MakeCustomerQueue(CLevel&) {}
    // The station with its buttons, registering the buttons' products in the level's item lists;
    // null when the type id names no machine.
    virtual Velox::CObject* MakeMachine(CLevel&, const MachineDef&) { return nullptr; }
    // An endless button on a machine already on the floor.
    virtual void AddMachineButton(CLevel&, const MachineButtonDef&) {}
    virtual void MakeClientDock(CLevel&, const ClientDockDef&) {}
    virtual void MakeRecyclingBin(CLevel&) {}
    // From the definition's mannequin id and place; an endless day's new mannequin replaces the
    // one on the floor.
    virtual void MakeMannequin(CLevel&) {}
    virtual void MakeRack(CLevel&) {}
    virtual void MakeAccessoryStand(CLevel&) {}
    virtual void MakeClock(CLevel&) {}
    virtual void MakeTreatCounter(CLevel&) {}
    // An endless star with its top-left corner at the point, appended to the floor's stars.
    virtual void MakeStar(CLevel&, TVec2) {}
    // Endless: the customer queue opens its next place.
    virtual void OpenQueuePlace(CLevel&) {}
    // Endless: machines or buttons were added, so customers may ask for their products.
    virtual void ReloadCatalogue(CLevel&) {}

    // What the day's running asks of the objects.
    virtual bool AnyDockHoldsCustomer(const CLevel&) { return false; }
    virtual bool IsQueueEmpty(const CLevel&) { return true; }
    virtual bool IsPlayerIdle(const CLevel&) { return true; }
    // The customers still in the queue, seated or carried who have not paid and are not walking out.
    virtual int CountUnservedCustomers(const CLevel&) { return 0; }
    // The machines of the level's definitions, then the client docks.
    virtual void PauseStations(CLevel&, bool) {}
    // The day's time is up: the customer queue sends nobody more.
    virtual void StopCustomerSpawning(CLevel&) {}
    // After the endless upgrade screen, in this order: the player's definition, the machines'
    // definitions, the docks' definitions, the rack set up again, accessories newly on offer, and
    // the treat counter an upgrade brings or improves.
    virtual void ApplyUpgrades(CLevel&) {}
};
