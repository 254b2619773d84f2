/*
 * Manages a station with three garment slots, indexed by each garment's mannequin type. OnClicked
 * records which worn garment, if any, was under the click. Arrive then either works on that slot
 * or treats the mannequin as a whole. Placement and swaps are checked against a snapshot from
 * Occupancy through CanPlaceInSlots and CanSwapInSlots. PlaceItem positions and layers a garment
 * and hides its hanger; TakeOff shows the hanger again.
 */
#include "game/shopfloor/CMannequinObject.h"

#include "engine/CObjectManager.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TSprite.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/MetricsCounters.h"

namespace {

constexpr int kRandomTries = 10;

}  // namespace

CMannequinObject::CMannequinObject() : CStation(kMannequinWalk, Pointer::kHand) {}

CMannequinObject::~CMannequinObject() = default;

// The result of LoadDefinition is ignored, so a missing definition still yields a bare mannequin.
bool CMannequinObject::Init(int id, TVec2 pos) {
    position = pos;
    LoadDefinition(id);
    flags = kUpdated | kVisible | kReceivesMessages | kDepthOnAdd;
    return true;
}

bool CMannequinObject::LoadDefinition(int id) {
    return LoadStationDefinition(kFile, id, [this](TXmlNode& definition) { return ParseDefinition(definition); });
}

bool CMannequinObject::ParseDefinition(TXmlNode& definition) {
    if (const TXmlNode* art = definition.FindChild("art")) {
        sprite = CreateSprite(art->GetAttribute("asset"), position.x, position.y);
        SetSizeFromSprite();
    }
    const TXmlNode* positions = definition.FindChild("positions");
    ReadDockPoint(positions);
    ReadCheckmark(positions);
    ApplyStationCollision(definition);
    return true;
}

// One flag per slot, true when a garment is worn there.
MannequinOccupancy CMannequinObject::Occupancy() const {
    return {slots_[0] != nullptr, slots_[1] != nullptr, slots_[2] != nullptr};
}

bool CMannequinObject::CanPlace(int type) const { return CanPlaceInSlots(Occupancy(), type); }

bool CMannequinObject::CanSwap(int wornType, int heldType) const {
    return CanSwapInSlots(Occupancy(), wornType, heldType);
}

// Overwrites the slot without checking it; callers test CanPlace or CanSwap, or take the worn
// garment off first. Layer example with layer 10: slot 0 goes to 13 and slot 2 to 11, both above
// the mannequin.
void CMannequinObject::PlaceItem(CItemObject* item) {
    const int type = item->GetMannequinType();
    if (!IsMannequinSlot(type)) return;
    // A type that is not a slot leaves the item where it was.
    slots_[type] = item;
    const TVec2 at = item->GetMannequinPoint();
    item->position = GetLocalPoint(at.x, at.y);
    item->SetLayer(layer - type + 3);
    item->SetHangerVisible(false);
}

// The slot is not range-checked; callers pass clickedSlot_ or a loop index below kMannequinSlots.
CItemObject* CMannequinObject::TakeOff(int slot) {
    CItemObject* item = slots_[slot];
    slots_[slot] = nullptr;
    if (item != nullptr) item->SetHangerVisible(true);
    return item;
}

// With one garment worn, each try hits it about one time in three; after ten misses the ordered
// scan still finds it.
CItemObject* CMannequinObject::GetRandomItem() {
    for (int i = 0; i < kRandomTries; ++i) {
        if (CItemObject* item = slots_[FloorRandom() % kMannequinSlots]) return item;
    }
    for (CItemObject* item : slots_) {
        if (item != nullptr) return item;
    }
    return nullptr;
}

// Compares with IsSameAs, so an equal copy counts, not only the same object.
bool CMannequinObject::HoldsItem(const CItemObject* item) const {
    if (item == nullptr) return false;
    for (const CItemObject* worn : slots_) {
        if (worn != nullptr && worn->IsSameAs(item)) return true;
    }
    return false;
}

// Worn garments are made clickable only for their own hit test and are left set to no-click
// afterwards.
bool CMannequinObject::OnClicked(const TPoint& point) {
    SendPlayer();
    clickedSlot_ = -1;
    // Every worn garment is asked: where they overlap, the last hit in slot order wins.
    for (int slot = 0; slot < kMannequinSlots; ++slot) {
        CItemObject* item = slots_[slot];
        if (item == nullptr) continue;
        item->SetNoClick(false);
        if (item->HitTest(point)) clickedSlot_ = slot;
        item->SetNoClick(true);
    }
    return true;
}

// Needs both the object manager and the player; the mannequin is sent as the sender.
void CMannequinObject::OnMessage(int id, Velox::CObject*, uint32_t, uint32_t, uint32_t) {
    if (id != CItemObject::kClickedMessage) return;
    Velox::CObjectManager* objects = FloorObjects();
    Velox::CObject* player = FloorPlayer();
    if (objects != nullptr && player != nullptr) objects->PostMessage(player, kMannequinWalk, this, 0, 0, 0);
}

bool CMannequinObject::HitTest(const TPoint& point) {
    return sprite && sprite->HitTest(point, TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1, -1);
}

void CMannequinObject::Arrive(std::vector<CItemObject*>& hands) {
    if (const auto metrics = CMetrics::GetInstance()) metrics->AddToCounter(kMetricsMannequinVisits, 1);
    // clickedSlot_ is reset after use, so the next arrival without a garment click works on the
    // body.
    if (clickedSlot_ != -1) {
        ArriveFromClickedSlot(hands);
        clickedSlot_ = -1;
    } else {
        ArriveAtBody(hands);
    }
}

// Only the top of the hands is offered. After a swap the worn garment is on top of the hands.
void CMannequinObject::ArriveFromClickedSlot(std::vector<CItemObject*>& hands) {
    if (hands.empty()) {
        if (CItemObject* item = TakeOff(clickedSlot_)) hands.push_back(item);
        return;
    }
    CItemObject* held = hands.back();
    // Only styled garments are worn, whichever way the player was sent here.
    if (held == nullptr || !IsMannequinItemId(held->GetDesc().itemId)) return;
    const int heldType = held->GetMannequinType();
    // A click on an empty slot never places a garment, even one that would fit.
    if (!IsMannequinSlot(heldType) || slots_[clickedSlot_] == nullptr) return;
    if (!CanSwap(clickedSlot_, heldType)) return;
    CItemObject* worn = TakeOff(clickedSlot_);
    hands.pop_back();
    PlaceItem(held);
    hands.push_back(worn);
}

// Empty hands take the first worn garment in slot order. A bare mannequin takes the garment
// without the slot rules. Otherwise CanPlace does not depend on the loop slot, so the first worn
// slot already decides placement. Failing that, the first worn slot that CanSwap allows is
// exchanged; if none does, the garment stays in the hands.
void CMannequinObject::ArriveAtBody(std::vector<CItemObject*>& hands) {
    if (hands.empty()) {
        for (int slot = 0; slot < kMannequinSlots; ++slot) {
            if (CItemObject* item = TakeOff(slot)) {
                hands.push_back(item);
                return;
            }
        }
        return;
    }
    CItemObject* held = hands.back();
    if (held == nullptr || !IsMannequinItemId(held->GetDesc().itemId)) return;
    const int heldType = held->GetMannequinType();
    // A type that names no slot would index past the three.
    if (!IsMannequinSlot(heldType)) return;
    if (Occupancy() == MannequinOccupancy{false, false, false}) {
        hands.pop_back();
        PlaceItem(held);
        return;
    }
    for (int slot = 0; slot < kMannequinSlots; ++slot) {
        if (slots_[slot] == nullptr) continue;
        if (CanPlace(heldType)) {
            hands.pop_back();
            PlaceItem(held);
            return;
        }
        if (CanSwap(slot, heldType)) {
            CItemObject* worn = TakeOff(slot);
            hands.pop_back();
            PlaceItem(held);
            hands.push_back(worn);
            return;
        }
    }
}
