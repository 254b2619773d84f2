// The floor builder's garment stations: the recycling bin every shop has, and the mannequin and the
// rack the shop names.
#include "engine/CObjectManager.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CRackObject.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "game/shopfloor/CShopFloorBuilder.h"
#include "game/shopfloor/FloorContext.h"

namespace {

constexpr int kRackLayer = 32;

std::optional<CItemDesc> DescOf(const CItemObject* item) {
    if (item == nullptr) return std::nullopt;
    return item->GetDesc();
}

// What the current level's rack and mannequin show to a customer's wish.
std::optional<CItemDesc> RackOffer() {
    const CLevel* level = CLevel::GetInstance();
    const CRackObject* rack = level ? level->GetFloor().rack : nullptr;
    return rack ? DescOf(rack->FirstHungItem()) : std::nullopt;
}

std::optional<CItemDesc> MannequinOffer() {
    const CLevel* level = CLevel::GetInstance();
    CMannequinObject* mannequin = level ? level->GetFloor().mannequin : nullptr;
    return mannequin ? DescOf(mannequin->GetRandomItem()) : std::nullopt;
}

}  // namespace

void CShopFloorBuilder::MakeRecyclingBin(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& def = level.GetDefinition();
    auto* bin = new CRecyclingObject();
    bin->Init(def.recyclePos);
    bin->name = def.recycleName;
    objects->AddObject(bin);
}

void CShopFloorBuilder::MakeMannequin(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& def = level.GetDefinition();
    auto* mannequin = new CMannequinObject();
    mannequin->Init(def.mannequinId, def.mannequinPos);
    objects->AddObject(mannequin);
    // An endless day may bring a new mannequin: it takes over what the old one wears, so that no
    // garment is left on a mannequin nobody can reach any more.
    CMannequinObject*& current = level.GetFloor().mannequin;
    if (CMannequinObject* old = current) {
        for (int slot = 0; slot < kMannequinSlots; ++slot) {
            if (CItemObject* worn = old->GetSlot(slot)) mannequin->PlaceItem(worn);
        }
        objects->RemoveObject(old);
    }
    current = mannequin;
    GetFloorContext().mannequinOffer = &MannequinOffer;
}

void CShopFloorBuilder::MakeRack(CLevel& level) {
    Velox::CObjectManager* objects = Objects();
    if (!objects) return;
    const LevelDefinition& def = level.GetDefinition();
    auto* rack = new CRackObject();
    rack->name = def.rackName;
    rack->Init(def.rackId, def.rackPos);
    objects->AddObject(rack);
    rack->SetLayer(kRackLayer);
    level.GetFloor().rack = rack;
    GetFloorContext().rackOffer = &RackOffer;
}

void CShopFloorBuilder::ReloadRack(CLevel& level) {
    const LevelDefinition& def = level.GetDefinition();
    if (CRackObject* rack = level.GetFloor().rack) rack->Init(def.rackId, def.rackPos);
}
