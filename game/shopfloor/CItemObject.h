// Everything the player carries, hangs or dresses a mannequin with, and every wish in a customer's
// bubble: a small floor object made of a sprite tree (picture, optional hanger, optional doodad),
// drawn in a tint, with five numbers saying what it is and what it is worth. A click on an item is
// passed to the station or customer holding it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/CObject.h"
#include "engine/CObjectObserver.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CItemDesc.h"

class TSprite;

namespace Velox {
class CObjectManager;
}


class CItemObject : public Velox::CObject, private Velox::CObjectObserver {
public:
    // Sent to the owner when the item is clicked.
    static constexpr int kClickedMessage = 200;
    static constexpr const char* kHangerTexture = "items/hanger";

    // Watches the floor's object manager, when there is one, so that a deleted owner is forgotten.
    CItemObject();
    ~CItemObject() override;

    // A plain garment on its hanger, drawn in the tint.
    void InitGarment(Velox::CObject* owner, int baseId, TVec2 pos, int tintId);
    // The garment becomes the patterned item: its picture is replaced (the hanger stays) and it
    // gains the item's value.
    void InitStyled(Velox::CObject* owner, int itemId, TVec2 pos);
    // A decoration over the picture, from the item's asset root; adds the doodad's value.
    void AddDoodad(int doodadId);
    void InitAccessory(Velox::CObject* owner, int itemId, const TString& textureName, TVec2 pos, int value);
    void InitTreat(Velox::CObject* owner, const TString& textureName, int itemId, TVec2 pos, TVec2 offset);
    // A customer's wish bubble. Kinds 3 and 4 show what the rack or the mannequin holds, kind 5 the
    // given description; any other kind, or 3 and 4 with nothing to show, a random item of the
    // level's lists. A wish without a pattern (item id -1) shows its plain garment.
    void InitRequest(Velox::CObject* owner, int kind, const CItemDesc& desc, TVec2 pos);

    CItemDesc GetDesc() const { return desc_; }
    // Same item id, tint and doodad; base id and value do not count.
    bool IsSameAs(const CItemObject* other) const;

    // The point plus the item's carried offset.
    void SetPosition(TVec2 point);
    void SetNoClick(bool noClick) { noClick_ = noClick; }
    bool IsNoClick() const { return noClick_; }
    bool IsLocked() const { return locked_; }
    bool IsHangable() const { return hangable_; }
    void SetHangerVisible(bool visible);
    // value += percent of value, truncated toward zero; saturates at the int range.
    void AddValuePercent(int percent);
    TVec2 GetMannequinPoint() const;
    int GetMannequinType() const;
    TVec2 GetCarriedOffset() const { return carriedOffset_; }

    Velox::CObject* GetOwner() const { return owner_; }
    void SetOwner(Velox::CObject* owner) { owner_ = owner; }
    void SetTintId(int tintId) { desc_.tintId = tintId; }
    const std::shared_ptr<TSprite>& GetPicture() const { return picture_; }
    const std::shared_ptr<TSprite>& GetHanger() const { return hanger_; }

    bool OnMouseUp(const TPoint& point) override;
    bool OnMouseDown(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;
    // The picture's box decides; never for a no-click item.
    bool HitTest(const TPoint& point) override;

private:
    void OnDeletingObject(Velox::CObject* obj) override;
    void MakeRootSprite();
    // The picture of the definition at the point, in the item's tint, in place of the old one.
    void SetPicture(const TString& asset, TVec2 at);
    // The doodad's decoration over the picture, its value left as it is.
    void ShowDoodad(int doodadId);
    void DrawRandomItem();

    TVec2 carriedOffset_;
    CItemDesc desc_;
    bool locked_ = false;
    Velox::CObject* owner_ = nullptr;
    bool noClick_ = false;
    std::shared_ptr<TSprite> hanger_;
    std::shared_ptr<TSprite> picture_;
    bool hangable_ = false;
    Velox::CObjectManager* watched_ = nullptr;
};
