// The accessory stand: a display of accessories from which the player takes one at a time for a
// customer. Taking one makes a new item and leaves the displayed one in place. Which accessories
// are on display depends on the upgrades the player owns; customers who wish for an accessory
// draw from the ones on display. The bare stand takes no clicks: only its accessories do.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CStation.h"

class TSprite;
class TXmlNode;

// One place for an accessory on the stand; copies share the picture.
struct AccessorySlot {
    // The accessory's item id; -1 in the selection means nothing is selected.
    int id = 0;
    bool occupied = false;
    // The displayed picture and the picture of the item handed over.
    TString asset;
    TString output;
    std::shared_ptr<TSprite> picture;
    // Relative to the centre of the stand's picture.
    TVec2 pos;
    int value = 0;
};

class CAccessoryObject : public CStation {
public:
    static constexpr StationFile kStandFile{"data/accessories.xml", "accessory_stands", "accessory_stand"};
    // The accessories the floor offers, in order.
    static constexpr int kOfferedAccessories[] = {8600, 8601, 8602, 8603};

    CAccessoryObject();

    // Placed at pos with the stand of that id; invisible until an accessory is on display.
    // Always true: a stand without definition has no picture and no places.
    bool Init(int id, TVec2 pos);
    bool LoadDefinition(int id);
    // Puts the first accessory with the id whose upgrade the player owns on display; false when
    // none is owned or the file has none.
    bool OfferAccessory(int id);
    // The accessory goes to the first free place; with none free nothing changes. True.
    bool AddAccessory(const TXmlNode& accessory);
    bool HasAccessory(int id) const;
    // One accessory on display, drawn from the floor's generator; id 0 (asset as it was) when
    // none is shown.
    void GetRandomAccessory(int& id, TString& asset) const;

    // Only the pictures of the accessories on display take the mouse.
    bool HitTest(const TPoint& point) override;

    int GetStandId() const { return standId_; }
    const std::vector<AccessorySlot>& GetSlots() const { return slots_; }
    const AccessorySlot& GetSelectedSlot() const { return selectedSlot_; }
    int GetAccessoryCount() const { return accessoryCount_; }
    const TString& GetSelectedSound() const { return selectedSound_; }

protected:
    // Sends the player and remembers the accessory under the point (none: nothing selected).
    bool OnClicked(const TPoint& point) override;
    // Empty hands and a selection: a new accessory item goes into the hands.
    void Arrive(std::vector<CItemObject*>& hands) override;

private:
    bool ParseDefinition(TXmlNode& stand);
    // The first occupied place whose picture is under the point, or -1.
    int SlotAt(const TPoint& point);

    int standId_ = 0;
    TString selectedSound_;
    std::vector<AccessorySlot> slots_;
    AccessorySlot selectedSlot_;
    int accessoryCount_ = 0;
};
