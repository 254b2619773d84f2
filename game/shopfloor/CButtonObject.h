// A clickable button on the floor that belongs to a machine: each offers one product or one
// treatment. A click tells the machine which button was chosen; when the player arrives the machine
// lets the button take what it needs from the player's hands, and when the work is done the button
// makes the product.
#pragma once

#include <memory>
#include <vector>

#include "engine/CObjectObserver.h"
#include "engine/CStateObject.h"
#include "framework/core/TVec2.h"

class CItemObject;
class TSprite;
class TXmlNode;

namespace Velox {
class CObjectManager;
}

class CButtonObject : public Velox::CStateObject, private Velox::CObjectObserver {
public:
    // Sent to the machine when the button is clicked.
    static constexpr int kClickedMessage = 203;
    enum State { kIdle = 0, kOver = 1, kDown = 2 };
    enum Type { kMakeGarment = 1, kStyleItem = 2, kAddDoodad = 3 };
    // "valid_inputs" longer than this is cut.
    static constexpr unsigned kMaxValidInputsLength = 99;

    // Watches the floor's object manager, when there is one, so that a deleted machine or taken
    // item is forgotten.
    CButtonObject();
    ~CButtonObject() override;

    // The definition of "data/buttons.xml" with the id; without one the button has no pictures
    // and makes nothing. A tint other than -1 colours the three state pictures. Always true.
    bool Init(Velox::CObject* target, TVec2 pos, int definitionId, int tintId);

    // Every id while the button accepts any input; else ids between the two limits, both included.
    bool AcceptsInput(int id) const;
    int GetValue() const { return value_; }
    int GetType() const { return type_; }
    int GetTintId() const { return tintId_; }
    // The machine the button belongs to.
    Velox::CObject* GetMachine() const { return target_; }
    // Takes what the button works on from the end of the hands (types 2 and 3); a garment maker
    // needs nothing. False when the last item does not fit.
    bool TakeInput(std::vector<CItemObject*>& hands);
    // The product at pos: a new garment (added to the floor), or the taken item treated; null when
    // nothing was taken or the type makes nothing.
    CItemObject* MakeProduct(TVec2 pos);
    CItemObject* GetTakenItem() const { return taken_; }

    void Update() override;
    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseDown(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;
    bool HitTest(const TPoint& point) override;

private:
    void OnDeletingObject(Velox::CObject* obj) override;
    bool LoadDefinition(int definitionId);
    void ReadArt(const TXmlNode& art);
    void ReadAction(const TXmlNode& action);
    // The picture of the current state, or null.
    const std::shared_ptr<TSprite>& StatePicture() const;
    void TakeLast(std::vector<CItemObject*>& hands);

    // Idle, over, down.
    std::shared_ptr<TSprite> pictures_[3];
    Velox::CObject* target_ = nullptr;
    int type_ = 0;
    int value_ = 0;
    int validMin_ = 0;
    int validMax_ = 0;
    // Both limits were given but named nothing: no input is accepted.
    bool acceptsNothing_ = false;
    CItemObject* taken_ = nullptr;
    std::shared_ptr<TSprite> overlay_;
    bool hasOverlay_ = false;
    int tintId_ = -1;
    Velox::CObjectManager* watched_ = nullptr;
};
