// The rack: a clothes rail with a row of hangers. The player hangs the garment carried on it,
// takes a hung garment down, or exchanges the carried garment for a hung one; customers may wish
// for what hangs there. An endless upgrade swaps it for a rack with more hangers, keeping what
// hangs on it.
#pragma once

#include <vector>

#include "framework/core/TVec2.h"
#include "game/shopfloor/CStation.h"
#include "game/shopfloor/RackHangers.h"

class CItemObject;
class TXmlNode;

class CRackObject : public CStation {
public:
    // Shown to the message sniffer (the tutorial) when the player brings something to the rack.
    static constexpr int kSomethingBroughtMessage = 700;
    static constexpr const char* kDefinitionFile = "data/racks.xml";

    CRackObject();
    ~CRackObject() override;

    // At the point, with the definition of that id and the owned upgrades; always true. Called
    // again after an endless upgrade: the garments stay on their hanger numbers.
    bool Init(int id, TVec2 position);
    // False when the file, its "racks" or a "rack" of the chosen id is missing; the rack then keeps
    // what it had.
    bool LoadDefinition(int id);

    // -1 when every hanger holds a garment (or there are none).
    int FirstEmptyHanger() const;
    // The first hung garment that is styled (item id other than -1); null when there is none.
    CItemObject* FirstHungItem() const;

    // Does nothing: the rack only reacts to the player and the mouse.
    void Update() override {}
    // The press, like the release, passes on to what lies behind the rack (false).
    bool OnMouseDown(const TPoint& point) override;
    bool HitTest(const TPoint& point) override;

    const std::vector<RackHanger>& GetHangers() const { return hangers_; }
    int GetClickedHanger() const { return clickedHanger_; }

protected:
    // Sends the player, notes which hung garment, if any, was clicked and passes the click on
    // (false).
    bool OnClicked(const TPoint& point) override;
    void Arrive(std::vector<CItemObject*>& hands) override;

private:
    void ParseDefinition(TXmlNode& definition);
    void Hang(size_t hanger, CItemObject* garment);

    std::vector<RackHanger> hangers_;
    int clickedHanger_ = -1;
};
