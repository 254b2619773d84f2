// The floor builder's stations: machines with their buttons, the accessory stand and the treat
// counter, as the day begins and as endless upgrades are bought.
#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CShopFloorBuilder.h"
#include "game/shopfloor/CTreatObject.h"
#include "game/shopfloor/ItemCatalogue.h"

namespace {

// Ordered from worse to better: BestOwnedTreatUpgrade and TreatUpgradeRank both rely on this
// order.
constexpr const char* kTreatUpgrades[] = {"9.0", "9.1"};

// The better of the treat upgrades owned, or null.
const char* BestOwnedTreatUpgrade() {
    const char* best = nullptr;
    // A later owned key overwrites an earlier one, so owning both gives "9.1".
    for (const char* key : kTreatUpgrades) {
        if (CLevel::OwnsUpgrade(key)) best = key;
    }
    return best;
}

int TreatUpgradeRank(const TString& key) {
    // "9.0" ranks 1 and "9.1" ranks 2; any other key ranks 0, below every owned upgrade. The bound
    // 2 is the array's length.
    for (int i = 0; i < 2; ++i) {
        if (key == TString(kTreatUpgrades[i])) return i + 1;
    }
    return 0;
}

}  // namespace

Velox::CObject* CShopFloorBuilder::MakeMachine(CLevel& level, const MachineDef& def) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return nullptr;
    CMachineObject* machine = NewMachineObject(def.typeId);
    // NewMachineObject gave no object for this type id; the definition's buttons are not made
    // either.
    if (machine == nullptr) {
        DebugLog("Floor: machine type %d is no machine; nothing is made", def.typeId);
        return nullptr;
    }
    machine->name = def.name;
    machine->Init(def.pos, def.typeId);
    objects->AddObject(machine);
    // Each button's place on the machine is its index in def.buttons.
    for (size_t i = 0; i < def.buttons.size(); ++i) MakeButton(level, *machine, int(i), def.buttons[i]);
    return machine;
}

void CShopFloorBuilder::MakeButton(CLevel& level, CMachineObject& machine, int place, const MachineButtonDef& def) {
    Velox::CObjectManager* objects = Objects();
    TVec2 point;
    // Also taken when there is no object manager; the log then names the place all the same.
    if (!objects || !machine.GetButtonPoint(place, point)) {
        DebugLog("Floor: machine %s has no button place %d; button %s is left out", machine.name.CStr(), place,
                 def.name.CStr());
        return;
    }
    const MachineKind kind = MachineKindOf(machine.GetTypeId());
    auto* button = new CButtonObject();
    button->Init(&machine, point, def.id, def.tintId);
    // Every button on a doodazzler is named "Doodazzler" instead of its own name.
    button->name = kind == MachineKind::kDoodazzler ? TString("Doodazzler") : def.name;
    objects->AddObject(button);
    // Drawn just above its machine.
    button->SetLayer(machine.layer + 1);
    button->depth = machine.depth;
    // Registers the button's value with the level's item lists under the machine's kind and the
    // button's tint.
    level.GetItemLists()->Register(kind, button->GetValue(), def.tintId);
    if (auto* doodazzler = dynamic_cast<CDoodazzlerObject*>(&machine)) doodazzler->SetButton(button);
}

void CShopFloorBuilder::AddMachineButton(CLevel& level, const MachineButtonDef& def) {
    Velox::CObjectManager* objects = Objects();
    // An empty optional means the target names no machine and place; it is logged with the machine
    // check below.
    const std::optional<ButtonTarget> target = ParseButtonTarget(def.target);
    if (!objects || !target) {
        DebugLog("Floor: button %s names no machine place (\"%s\")", def.name.CStr(), def.target.CStr());
        return;
    }
    // Looked up by object name; the cast turns an object that is no machine into null.
    auto* machine = dynamic_cast<CMachineObject*>(objects->FindObject(target->machineName));
    if (machine == nullptr) {
        DebugLog("Floor: button %s: no machine named %s", def.name.CStr(), target->machineName.CStr());
        return;
    }
    MakeButton(level, *machine, target->place, def);
}

void CShopFloorBuilder::PauseMachines(CLevel& level, bool pause) {
    for (const MachineDef& def : level.GetDefinition().machineDefs) {
        // A definition whose object is null or not a machine is skipped.
        if (auto* machine = dynamic_cast<CMachineObject*>(def.object)) machine->SetPaused(pause);
    }
}

void CShopFloorBuilder::ReloadMachines(CLevel& level) {
    for (const MachineDef& def : level.GetDefinition().machineDefs) {
        // Each machine reloads from its definition's type id; the same null and non-machine skip
        // applies.
        if (auto* machine = dynamic_cast<CMachineObject*>(def.object)) machine->LoadDefinition(def.typeId);
    }
}

void CShopFloorBuilder::MakeAccessoryStand(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& def = level.GetDefinition();
    auto* stand = new CAccessoryObject();
    stand->Init(def.accessoryStandId, def.accessoryStandPos);
    // Stored on the floor before OfferAccessories, which looks the stand up there, and only then
    // added to the object manager.
    level.GetFloor().accessoryStand = stand;
    OfferAccessories(level, false);
    objects->AddObject(stand);
}

void CShopFloorBuilder::OfferAccessories(CLevel& level, bool onlyNew) {
    CAccessoryObject* stand = level.GetFloor().accessoryStand;
    if (stand == nullptr) return;
    // onlyNew false offers every listed accessory again; true offers only those the stand lacks.
    for (int id : CAccessoryObject::kOfferedAccessories) {
        if (!onlyNew || !stand->HasAccessory(id)) stand->OfferAccessory(id);
    }
}

void CShopFloorBuilder::MakeTreatCounter(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& def = level.GetDefinition();
    auto* counter = new CTreatObject();
    // On a failed Init the counter is deleted, never added, and treatCounter keeps its earlier
    // value.
    if (!counter->Init(def.treatsPos, def.treatsTime)) {
        delete counter;
        return;
    }
    objects->AddObject(counter);
    // Kept, so that an endless upgrade replaces it instead of standing a second counter on it.
    level.GetFloor().treatCounter = counter;
}

void CShopFloorBuilder::UpgradeTreatCounter(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    const char* best = BestOwnedTreatUpgrade();
    if (!objects || best == nullptr) return;
    CTreatObject*& counter = level.GetFloor().treatCounter;
    // Nothing happens when the standing counter's key already ranks as high as the best owned one;
    // a rank 1 counter is replaced once "9.1" is owned.
    if (counter != nullptr && TreatUpgradeRank(counter->GetUpgradeKey()) >= TreatUpgradeRank(best)) return;
    const LevelDefinition& def = level.GetDefinition();
    auto* better = new CTreatObject();
    // The new counter is built before the old one is touched, so a failed Init leaves the old
    // counter standing.
    if (!better->Init(def.treatsPos, def.treatsTime)) {
        delete better;
        return;
    }
    // The player and the treats taken from the old counter let go of it as it goes.
    if (counter != nullptr) objects->RemoveObject(counter);
    counter = better;
    objects->AddObject(better);
}

// Reloads the item catalogue into the level's item lists.
void CShopFloorBuilder::ReloadCatalogue(CLevel& level) { LoadItemCatalogue(*level.GetItemLists()); }
