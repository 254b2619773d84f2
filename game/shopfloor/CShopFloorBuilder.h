// The floor builder of the game: makes the floor objects the game has, adds them to the play
// screen's object manager and keeps them in the level's floor objects. Objects whose classes the
// game does not have yet are left out (the base builder's defaults).
#pragma once

#include "game/shopfloor/CFloorBuilder.h"

namespace Velox {
class CObjectManager;
}

class CShopFloorBuilder : public CFloorBuilder {
public:
    // Objects join objects (by default the play screen's object manager; none are made without).
    explicit CShopFloorBuilder(Velox::CObjectManager* objects = nullptr);

    // The player at the level's start, with its speed and checkout chain pay; its paths are timed
    // on the floor clock, so that a day replays alike.
    void MakePlayer(CLevel& level) override;
    void MakeScoreboard(CLevel& level) override;
    void MakeClock(CLevel& level) override;
    // A picture of the level's star asset with its top-left corner at the point.
    void MakeStar(CLevel& level, TVec2 topLeft) override;

    bool IsPlayerIdle(const CLevel& level) override;
    // Customers (ShopFloorCustomers.cpp): the queue and the client docks.
    void MakeCustomerQueue(CLevel& level) override;
    void MakeClientDock(CLevel& level, const ClientDockDef& def) override;
    void OpenQueuePlace(CLevel& level) override;
    bool AnyDockHoldsCustomer(const CLevel& level) override;
    int CountUnservedCustomers(const CLevel& level) override;
    bool IsQueueEmpty(const CLevel& level) override;
    void PauseStations(CLevel& level, bool pause) override;
    void StopCustomerSpawning(CLevel& level) override;
    // The player, the machines and the client docks read their definitions again, for the
    // upgrades just bought; accessories and a treat counter now owned come to the floor.
    void ApplyUpgrades(CLevel& level) override;

    // Stations (ShopFloorStations.cpp).
    Velox::CObject* MakeMachine(CLevel& level, const MachineDef& def) override;
    void AddMachineButton(CLevel& level, const MachineButtonDef& def) override;
    void MakeAccessoryStand(CLevel& level) override;
    void MakeTreatCounter(CLevel& level) override;
    void ReloadCatalogue(CLevel& level) override;

    // The recycling bin, the mannequin and the rack (ShopFloorGarmentStations.cpp). The rack and
    // the mannequin also answer the customers' wishes for what they show.
    void MakeRecyclingBin(CLevel& level) override;
    void MakeMannequin(CLevel& level) override;
    void MakeRack(CLevel& level) override;
    // The rack reads its definition again with the upgrades owned now.
    static void ReloadRack(CLevel& level);

private:
    Velox::CObjectManager* Objects() const;
    // The button of the definition at the machine's place, named, registered in the level's
    // item lists and added.
    void MakeButton(CLevel& level, class CMachineObject& machine, int place, const MachineButtonDef& def);
    void PauseMachines(CLevel& level, bool pause);
    void ReloadMachines(CLevel& level);
    void OfferAccessories(CLevel& level, bool onlyNew);
    // The counter the owned treat upgrades bring, or a better one in place of the old.
    void UpgradeTreatCounter(CLevel& level);

    Velox::CObjectManager* objects_;
};
