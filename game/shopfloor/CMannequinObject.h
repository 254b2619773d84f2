// The mannequin: a station that shows up to three garments at once. The player dresses it with the
// garment carried, takes a garment back off, or exchanges the carried garment for a worn one;
// customers may wish for what it wears and pay double for a garment it shows.
#pragma once

#include <array>

#include "framework/core/TVec2.h"
#include "game/shopfloor/CStation.h"
#include "game/shopfloor/MannequinSlots.h"

class CItemObject;
class TXmlNode;

class CMannequinObject : public CStation {
public:
    static constexpr StationFile kFile{"data/mannequins.xml", "mannequins", "mannequin"};

    CMannequinObject();
    ~CMannequinObject() override;

    // At the point, with the definition of that id (without one: no picture, size 0); always true.
    bool Init(int id, TVec2 position);
    // False when the file, its "mannequins" or a "mannequin" of that id is missing.
    bool LoadDefinition(int id);

    // A worn garment drawn at random from the floor's generator (ten tries, then the first worn in
    // slot order); null when the mannequin is bare.
    CItemObject* GetRandomItem();
    // Wears a garment the same as this one (item, tint and doodad).
    bool HoldsItem(const CItemObject* item) const;
    bool CanPlace(int type) const;
    bool CanSwap(int wornType, int heldType) const;
    // Into the slot of its type, at its mannequin point, drawn above the mannequin (slot 0 in front),
    // without its hanger.
    void PlaceItem(CItemObject* item);

    // A worn garment that was clicked sends the player here, as a click on the mannequin does.
    void OnMessage(int id, Velox::CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3) override;
    // The mannequin's own picture; worn garments do not count.
    bool HitTest(const TPoint& point) override;

    CItemObject* GetSlot(int slot) const { return IsMannequinSlot(slot) ? slots_[slot] : nullptr; }
    int GetClickedSlot() const { return clickedSlot_; }

protected:
    // Sends the player and notes which worn garment, if any, was clicked.
    bool OnClicked(const TPoint& point) override;
    void Arrive(std::vector<CItemObject*>& hands) override;

private:
    bool ParseDefinition(TXmlNode& definition);
    MannequinOccupancy Occupancy() const;
    // The garment leaves its slot with its hanger shown again; null for an empty slot.
    CItemObject* TakeOff(int slot);
    void ArriveFromClickedSlot(std::vector<CItemObject*>& hands);
    void ArriveAtBody(std::vector<CItemObject*>& hands);

    std::array<CItemObject*, kMannequinSlots> slots_{};
    int clickedSlot_ = -1;
};
