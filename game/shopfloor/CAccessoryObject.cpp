/*
 * A floor stand that shows accessories in slots read from its definition. ParseDefinition makes
 * one empty slot per "accessory" position, and OfferAccessory then fills the first free slot, but
 * only with an accessory whose upgrade is owned. A click selects the occupied slot under the
 * pointer and sends the player. When the player arrives with empty hands, Arrive creates an item
 * from the selected slot. The stand is neither drawn nor updated until its first accessory is
 * added.
 */
#include "game/shopfloor/CAccessoryObject.h"

#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/DefinitionFile.h"
#include "game/shopfloor/FloorContext.h"

// An id of -1 in selectedSlot_ means that no slot is selected, which Arrive checks.
CAccessoryObject::CAccessoryObject() : CStation(kAccessoryStandWalk, Pointer::kHand) { selectedSlot_.id = -1; }

bool CAccessoryObject::Init(int id, TVec2 pos) {
    position = pos;
    accessoryCount_ = 0;
    standId_ = id;
    // The result of LoadDefinition is not used, so Init reports true even when the definition
    // fails to load.
    LoadDefinition(id);
    // Neither drawn nor updated until an accessory is on display.
    flags = kDepthOnAdd;
    return true;
}

bool CAccessoryObject::LoadDefinition(int id) {
    return LoadStationDefinition(kStandFile, id, [this](TXmlNode& stand) { return ParseDefinition(stand); });
}

bool CAccessoryObject::ParseDefinition(TXmlNode& stand) {
    if (const TXmlNode* art = stand.FindChild("art")) {
        sprite = CreateSprite(art->GetAttribute("asset"), position.x, position.y);
        // The stand's size is set only when it has art. Without it, the stand has no sprite, and
        // SlotAt never hits anything.
        SetSizeFromSprite();
    }
    const TXmlNode* positions = stand.FindChild("positions");
    ReadDockPoint(positions);
    ReadPlayerAnchor(positions);
    ReadCheckmark(positions);
    if (const TXmlNode* sound = stand.FindChild("sound")) selectedSound_ = sound->GetAttribute("selected");
    ApplyStationCollision(stand);
    ForEachDefinitionChild(stand, [this](const TString& name, TXmlNode& child) {
        if (name != TString("accessory")) return;
        AccessorySlot slot;
        const TVec2 at = ParsePoint(child.GetAttribute("pos"));
        // Slot positions are stored centred through GetCenteredOffset and start out unoccupied.
        slot.pos = GetCenteredOffset(at.x, at.y);
        slots_.push_back(slot);
    });
    return true;
}

bool CAccessoryObject::OfferAccessory(int id) {
    const char* path = kStandFile.path;
    // The stand file is loaded again on every offer rather than being kept from ParseDefinition.
    if (!FileExists(path)) return false;
    TXmlNode document;
    document.Load(path);
    TXmlNode* accessories = document.FindChild("accessories");
    if (accessories == nullptr) return false;
    bool offered = false;
    bool done = false;
    ForEachDefinitionChild(*accessories, [&](const TString& name, TXmlNode& accessory) {
        // After the first accessory has been added, done makes every later child get skipped.
        if (done || name != TString("accessory") || accessory.GetAttribute("id").ToInt() != id) return;
        // One not owned lets a later one with the same id and another upgrade be offered.
        if (!CLevel::OwnsUpgrade(accessory.GetAttribute("upgrade_key"))) return;
        offered = AddAccessory(accessory);
        done = true;
    });
    return offered;
}

bool CAccessoryObject::AddAccessory(const TXmlNode& accessory) {
    for (AccessorySlot& slot : slots_) {
        // Slots are filled in file order and none shown here is emptied again, so the first
        // accessoryCount_ slots are always the occupied ones.
        if (slot.occupied) continue;
        slot.id = accessory.GetAttribute("id").ToInt();
        slot.occupied = true;
        const TXmlNode* art = accessory.FindChild("art");
        slot.asset = art ? art->GetAttribute("asset") : TString();
        slot.picture = CreateSprite(slot.asset, slot.pos.x, slot.pos.y);
        // The picture is attached to the stand's sprite, so it is drawn and hit-tested relative to
        // the stand.
        if (sprite) sprite->AddChild(slot.picture);
        slot.output = art ? art->GetAttribute("output") : TString();
        const TXmlNode* value = accessory.FindChild("value");
        slot.value = value ? value->GetAttribute("param").ToInt() : 0;
        ++accessoryCount_;
        // The first accessory makes the stand updated and visible, replacing the hidden state that
        // Init set.
        flags = kUpdated | kVisible | kDepthOnAdd;
        return true;
    }
    return true;
}

bool CAccessoryObject::HasAccessory(int id) const {
    for (const AccessorySlot& slot : slots_) {
        if (slot.occupied && slot.id == id) return true;
    }
    return false;
}

void CAccessoryObject::GetRandomAccessory(int& id, TString& asset) const {
    // With no accessories, id becomes 0 and asset is left as the caller passed it.
    if (accessoryCount_ == 0) {
        id = 0;
        return;
    }
    // Picks among the first accessoryCount_ slots, which are the ones already filled.
    const AccessorySlot& slot = slots_[FloorRandom() % uint32_t(accessoryCount_)];
    id = slot.id;
    asset = slot.asset;
}

int CAccessoryObject::SlotAt(const TPoint& point) {
    if (!sprite) return -1;
    // The sprite is moved to the current position first, so slot pictures are tested where they
    // are drawn.
    PlaceSpriteAtPosition();
    for (size_t i = 0; i < slots_.size(); ++i) {
        const AccessorySlot& slot = slots_[i];
        if (slot.occupied && slot.picture && slot.picture->HitTest(point, sprite->GetDrawSpec(), -1, -1)) return int(i);
    }
    return -1;
}

// Only an occupied slot's picture counts as a hit, so clicks on the bare stand fall through.
bool CAccessoryObject::HitTest(const TPoint& point) { return SlotAt(point) != -1; }

bool CAccessoryObject::OnClicked(const TPoint& point) {
    SendPlayer();
    selectedSlot_.id = -1;
    const int hit = SlotAt(point);
    // The slot is copied, so the selection keeps the id, output and value it had at the moment of
    // the click.
    if (hit != -1) selectedSlot_ = slots_[size_t(hit)];
    return true;
}

void CAccessoryObject::Arrive(std::vector<CItemObject*>& hands) {
    // Nothing is handed over if the player already carries something or if the click missed every
    // slot.
    if (!hands.empty() || selectedSlot_.id == -1) return;
    Velox::CObjectManager* objects = FloorObjects();
    if (objects == nullptr) return;
    auto* item = new CItemObject();
    item->InitAccessory(this, selectedSlot_.id, selectedSlot_.output, playerAnchor, selectedSlot_.value);
    objects->AddObject(item);
    hands.push_back(item);
    // Clearing the selection means one click gives at most one item.
    selectedSlot_.id = -1;
}
