/*
 * Builds each kind of item from its definitions. An Init call sets owner, position, flags and the
 * description, then fills the sprite tree under a root sprite, with the picture drawn in the
 * description's tint. Wish bubbles take their description from the rack or mannequin offer, from
 * the given description, or from random draws over the current level's item lists, and are valued
 * from the item and doodad definitions. The mouse handlers do nothing on locked items and
 * otherwise switch the cursor. A mouse-up posts the click message to the owner through the floor's
 * object manager, with which the constructor registers so that OnDeletingObject can forget a
 * deleted owner.
 */
#include "game/shopfloor/CItemObject.h"

#include <cmath>

#include "engine/CCursorManager.h"
#include "engine/CObjectManager.h"
#include "engine/FloatToInt.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "game/shopfloor/Tints.h"

namespace {

// Does nothing when there is no cursor manager.
void SetCursor(int index) {
    if (CCursorManager* cursors = CCursorManager::GetInstance()) cursors->SetCursor(index);
}

// Reads the translation part of the sprite's draw matrix (row 2, columns 0 and 1).
TVec2 TranslationOf(const TSprite& sprite) {
    const TMat3& matrix = sprite.GetDrawSpec().matrix;
    return TVec2(matrix.m[2][0], matrix.m[2][1]);
}

// A uniformly drawn element of the list; -1 for an empty list (the word is drawn all the same, so
// that the draws after it stay where they are).
int DrawFrom(const std::vector<int>& list) {
    const uint32_t word = FloorRandom();
    // The word is reduced modulo the list's size. For a list of three and a word of 10, element 1
    // is returned.
    return list.empty() ? -1 : list[word % list.size()];
}

// What a wish is worth: its garment, its pattern and its doodad.
int32_t WishValue(const CItemDesc& desc) {
    // Summed in 64 bits and then clamped to the int range, so large definition values saturate
    // instead of wrapping.
    int64_t value = int64_t(GetItemDefinition(desc.baseId).value) + GetItemDefinition(desc.itemId).value;
    if (desc.doodadId != -1) value += GetDoodadDefinition(desc.doodadId).value;
    return ClampToInt(value);
}

}  // namespace

CItemObject::CItemObject() {
    // The manager is remembered so that the destructor unregisters from the same one it registered
    // with.
    watched_ = GetFloorContext().objects;
    if (watched_) watched_->AddObserver(this);
}

CItemObject::~CItemObject() {
    if (watched_) watched_->RemoveObserver(this);
}

// Clearing the owner keeps a later mouse-up from posting to a deleted object.
void CItemObject::OnDeletingObject(Velox::CObject* obj) {
    if (obj == owner_) owner_ = nullptr;
}

// Resetting picture_ matters: otherwise SetPicture would try to remove an old picture from the
// new, empty root.
void CItemObject::MakeRootSprite() {
    sprite = TSprite::Create(0, nullptr);
    picture_.reset();
    hanger_.reset();
}

void CItemObject::SetPicture(const TString& asset, TVec2 at) {
    // The tint is read from desc_, so each caller sets tintId, or the whole description, before
    // calling this.
    if (picture_ && sprite) sprite->RemoveChild(picture_);
    picture_ = CreateSprite(asset, at.x, at.y);
    picture_->GetDrawSpec().colour = GetTintDrawColor(desc_.tintId);
    if (sprite) sprite->AddChild(picture_);
}

// The value is left as it was (0 on a new item); InitStyled and AddDoodad add to it later.
void CItemObject::InitGarment(Velox::CObject* owner, int baseId, TVec2 pos, int tintId) {
    position = pos;
    owner_ = owner;
    locked_ = false;
    hangable_ = true;
    desc_.baseId = baseId;
    desc_.tintId = tintId;
    const ItemDefinition& def = GetItemDefinition(baseId);
    carriedOffset_ = def.carriedPoint;
    MakeRootSprite();
    // The hanger goes first so that the garment covers its bar.
    hanger_ = CreateSprite(kHangerTexture, 0.0f, 0.0f);
    sprite->AddChild(hanger_);
    SetPicture(def.asset, def.onHangerPoint);
    flags = kVisible;
}

// Keeps the existing root, hanger, base id, tint, carried offset and hangability, so the patterned
// picture appears in the garment's tint on the garment's hanger.
void CItemObject::InitStyled(Velox::CObject* owner, int itemId, TVec2 pos) {
    position = pos;
    owner_ = owner;
    locked_ = false;
    desc_.itemId = itemId;
    if (!sprite) sprite = TSprite::Create(0, nullptr);
    const ItemDefinition& def = GetItemDefinition(itemId);
    SetPicture(def.asset, def.onHangerPoint);
    desc_.value = AddClamped(desc_.value, def.value);
    // The machine took the garment in out of sight: the patterned one comes out to be seen.
    flags = kVisible;
}

void CItemObject::AddDoodad(int doodadId) {
    ShowDoodad(doodadId);
    desc_.value = AddClamped(desc_.value, GetDoodadDefinition(doodadId).value);
}

void CItemObject::ShowDoodad(int doodadId) {
    desc_.doodadId = doodadId;
    const DoodadDefinition& doodad = GetDoodadDefinition(doodadId);
    // The doodad's asset lies under the pattern item's asset root, so desc_.itemId must already be
    // set.
    const TString asset =
        TString::Format("%s/%s", GetItemDefinition(desc_.itemId).assetRoot.CStr(), doodad.asset.CStr());
    // Over the picture, in the same place.
    const TVec2 at = picture_ ? TranslationOf(*picture_) : TVec2();
    if (!sprite) sprite = TSprite::Create(0, nullptr);
    sprite->AddChild(CreateSprite(asset, at.x, at.y));
}

// Unlike a garment, the texture is the root sprite itself and there is no picture, so HitTest
// always fails. The carried offset equals the given position.
void CItemObject::InitAccessory(Velox::CObject* owner, int itemId, const TString& textureName, TVec2 pos, int value) {
    owner_ = owner;
    locked_ = false;
    noClick_ = true;
    hangable_ = false;
    desc_.itemId = itemId;
    desc_.value = value;
    position = pos;
    carriedOffset_ = pos;
    picture_.reset();
    hanger_.reset();
    sprite = CreateSprite(textureName, 0.0f, 0.0f);
    flags = kVisible;
}

// A treat is worth nothing, and its carried offset is given apart from its position.
void CItemObject::InitTreat(Velox::CObject* owner, const TString& textureName, int itemId, TVec2 pos, TVec2 offset) {
    owner_ = owner;
    locked_ = false;
    noClick_ = true;
    hangable_ = false;
    desc_.itemId = itemId;
    desc_.value = 0;
    position = pos;
    carriedOffset_ = offset;
    picture_.reset();
    hanger_.reset();
    sprite = CreateSprite(textureName, 0.0f, 0.0f);
    flags = kVisible;
}

void CItemObject::DrawRandomItem() {
    const LevelItemLists& lists = GetCurrentItemLists();
    desc_.baseId = DrawFrom(lists.baseIds);
    desc_.tintId = DrawFrom(lists.tintIds);
    desc_.itemId = DrawFrom(lists.itemIds);
    // One extra slot stands for "no doodad". With two doodads, r is 0..2 and 2 gives -1; an empty
    // list always gives -1.
    const uint32_t r = FloorRandom() % uint32_t(lists.doodadIds.size() + 1);
    desc_.doodadId = r == lists.doodadIds.size() ? -1 : lists.doodadIds[r];
    desc_.value = WishValue(desc_);
}

void CItemObject::InitRequest(Velox::CObject* owner, int kind, const CItemDesc& desc, TVec2 pos) {
    owner_ = owner;
    position = pos;
    // Wishes are locked, so the mouse handlers ignore them and a bubble never posts a click to its
    // owner.
    locked_ = true;
    hangable_ = true;
    MakeRootSprite();
    carriedOffset_ = TVec2();

    const FloorContext& floor = GetFloorContext();
    std::optional<CItemDesc> shown;
    if (kind == 3 && floor.rackOffer) shown = floor.rackOffer();
    if (kind == 4 && floor.mannequinOffer) shown = floor.mannequinOffer();
    if (kind == 5) {
        // Kind 5 recomputes the value from the definitions; the given description's value field is
        // ignored.
        desc_ = desc;
        desc_.value = WishValue(desc_);
    } else if (shown) {
        // An offer is taken whole, value included, without being revalued.
        desc_ = *shown;
    } else {
        DrawRandomItem();
    }

    // A wish without a pattern (a day whose machines make plain garments only) shows its garment.
    const ItemDefinition& def = GetItemDefinition(desc_.itemId == -1 ? desc_.baseId : desc_.itemId);
    SetPicture(def.asset, def.bubblePoint);
    // The wish's value counts its doodad already: the decoration is only shown.
    if (desc_.doodadId != -1) ShowDoodad(desc_.doodadId);
    SetScale(def.bubbleScale);
    flags = kVisible;
}

bool CItemObject::IsSameAs(const CItemObject* other) const {
    if (other == nullptr) return false;
    return desc_.itemId == other->desc_.itemId && desc_.tintId == other->desc_.tintId &&
           desc_.doodadId == other->desc_.doodadId;
}

void CItemObject::SetPosition(TVec2 point) { position = point + carriedOffset_; }

void CItemObject::SetHangerVisible(bool visible) {
    if (hanger_) hanger_->SetVisible(visible);
}

void CItemObject::AddValuePercent(int percent) {
    // The gain is truncated before it is added. +15% of 10 is 1.5, truncated to 1, giving 11; -15%
    // is -1.5, truncated to -1, giving 9.
    const double gain = std::trunc(double(percent) / 100.0 * double(desc_.value));
    desc_.value = Velox::TruncateToInt32(double(desc_.value) + gain);
}

TVec2 CItemObject::GetMannequinPoint() const { return GetItemDefinition(desc_.itemId).mannequinPoint; }

int CItemObject::GetMannequinType() const { return GetItemDefinition(desc_.itemId).mannequinType; }

void CItemObject::OnMouseEnter(const TPoint&) {
    if (locked_) return;
    mouseOver = true;
    SetCursor(CCursorManager::kHandClickUp);
}

void CItemObject::OnMouseLeave() {
    if (locked_) return;
    mouseOver = false;
    SetCursor(CCursorManager::kArrow);
}

bool CItemObject::OnMouseDown(const TPoint&) {
    if (locked_) return false;
    SetCursor(CCursorManager::kHandClickDown);
    return true;
}

bool CItemObject::OnMouseUp(const TPoint&) {
    if (locked_) return false;
    SetCursor(CCursorManager::kHandClickUp);
    // The click reaches the owner through the manager's messages. Without a manager nothing is
    // sent, but the press is still reported as handled.
    if (Velox::CObjectManager* objects = GetFloorContext().objects) {
        objects->PostMessage(owner_, kClickedMessage, this, 0, 0, 0);
    }
    return true;
}

bool CItemObject::HitTest(const TPoint& point) {
    if (noClick_ || !picture_ || !sprite) return false;
    // The root sprite is placed at the item's position when it is drawn; the test places it there too.
    TDrawSpec root = sprite->GetDrawSpec();
    root.matrix.m[2][0] = position.x;
    root.matrix.m[2][1] = position.y;
    return picture_->HitTest(point, root, -1, -1);
}
