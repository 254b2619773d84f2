// The mannequin: a station that shows up to three garments at once. The player dresses it with the
// garment carried, takes a garment back off, or exchanges the carried garment for a worn one;
// customers may wish for what it wears and pay double for a garment it shows.
#pragma once

#include <array>
#include <memory>

#include "engine/CStateObject.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CWalkTarget.h"
#include "game/shopfloor/MannequinSlots.h"

class CItemObject;
class TSprite;
class TXmlNode;

class CMannequinObject : public Velox::CStateObject, public CPlayerInteractor, public CWalkTarget {
public:
    static constexpr int kGoToMessage = 6;
    static constexpr const char* kDefinitionFile = "data/mannequins.xml";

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

    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseDown(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;
    // A worn garment that was clicked sends the player here, as a click on the mannequin does.
    void OnMessage(int id, Velox::CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3) override;
    // The mannequin's own picture; worn garments do not count.
    bool HitTest(const TPoint& point) override;

    void OnPlayerArrived(std::vector<CItemObject*>& hands) override;
    TVec2 GetPlayerDockPoint() const override { return playerDock_; }
    int GetWalkMessageId() const override { return kGoToMessage; }

    CItemObject* GetSlot(int slot) const { return IsMannequinSlot(slot) ? slots_[slot] : nullptr; }
    int GetClickedSlot() const { return clickedSlot_; }
    const std::shared_ptr<TSprite>& GetCheckSprite() const { return checkSprite_; }
    TVec2 GetCheckOffset() const { return checkOffset_; }

private:
    bool ParseDefinition(TXmlNode& definition);
    MannequinOccupancy Occupancy() const;
    // The garment leaves its slot with its hanger shown again; null for an empty slot.
    CItemObject* TakeOff(int slot);
    void ArriveFromClickedSlot(std::vector<CItemObject*>& hands);
    void ArriveAtBody(std::vector<CItemObject*>& hands);
    void PostGoTo();

    std::array<CItemObject*, kMannequinSlots> slots_{};
    int clickedSlot_ = -1;
    std::shared_ptr<TSprite> checkSprite_;
    TVec2 checkOffset_;
    TVec2 playerDock_;
};
