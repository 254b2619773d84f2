// The rack: a clothes rail with a row of hangers. The player hangs the garment carried on it,
// takes a hung garment down, or exchanges the carried garment for a hung one; customers may wish
// for what hangs there. An endless upgrade swaps it for a rack with more hangers, keeping what
// hangs on it.
#pragma once

#include <memory>
#include <vector>

#include "engine/CStateObject.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CWalkTarget.h"
#include "game/shopfloor/RackHangers.h"

class CItemObject;
class TSprite;
class TXmlNode;

class CRackObject : public Velox::CStateObject, public CPlayerInteractor, public CWalkTarget {
public:
    static constexpr int kGoToMessage = 7;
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
    // Both pass the click on to what lies behind the rack (false).
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseDown(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;
    bool HitTest(const TPoint& point) override;

    void OnPlayerArrived(std::vector<CItemObject*>& hands) override;
    TVec2 GetPlayerDockPoint() const override { return playerDock_; }
    int GetWalkMessageId() const override { return kGoToMessage; }

    const std::vector<RackHanger>& GetHangers() const { return hangers_; }
    int GetClickedHanger() const { return clickedHanger_; }
    const std::shared_ptr<TSprite>& GetCheckSprite() const { return checkSprite_; }
    TVec2 GetCheckOffset() const { return checkOffset_; }

private:
    void ParseDefinition(TXmlNode& definition);
    void Hang(size_t hanger, CItemObject* garment);

    std::shared_ptr<TSprite> checkSprite_;
    TVec2 checkOffset_;
    TVec2 playerDock_;
    std::vector<RackHanger> hangers_;
    int clickedHanger_ = -1;
};
