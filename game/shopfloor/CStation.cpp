/*
 * Carries out the behaviour every station shares: pointer feedback, the click that sends the
 * player walking, the checkmark shown on the way, and reading the common "positions" keys. A click
 * runs OnMouseUp, then OnClicked, then SendPlayer, which attaches the checkmark and posts
 * walkMessageId_ to the floor's player. On arrival OnPlayerArrived removes the checkmark and hands
 * over to the subclass's Arrive. Floor lookups prefer the CCustomerFloor singleton; only the
 * object manager falls back to the floor context.
 */
#include "game/shopfloor/CStation.h"

#include "engine/CCursorManager.h"
#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/FloorDefinitions.h"
#include "game/shopfloor/FloorSprites.h"
#include "game/shopfloor/StationCollision.h"

namespace {

// Does nothing when there is no cursor manager.
void SetFloorCursor(int index) {
    if (CCursorManager* cursors = CCursorManager::GetInstance()) cursors->SetCursor(index);
}

}  // namespace

CStation::CStation(int walkMessageId, Pointer pointer) : walkMessageId_(walkMessageId), pointer_(pointer) {}

CStation::~CStation() = default;

Velox::CObjectManager* CStation::FloorObjects() {
    // The floor context is consulted only when no customer floor exists. The player and the
    // particles have no such fallback and come back null.
    if (CCustomerFloor* floor = CCustomerFloor::GetInstance()) return &floor->GetObjects();
    return GetFloorContext().objects;
}

Velox::CObject* CStation::FloorPlayer() {
    CCustomerFloor* floor = CCustomerFloor::GetInstance();
    return floor ? floor->GetPlayer() : nullptr;
}

Velox::CParticleEngine* CStation::FloorParticles() {
    CCustomerFloor* floor = CCustomerFloor::GetInstance();
    return floor ? &floor->GetParticles() : nullptr;
}

bool CStation::LoadStationDefinition(const StationFile& file, int id, const std::function<bool(TXmlNode&)>& parse) {
    // The document lives in this stack frame, so the node handed to parse is only valid during the
    // call; parse must copy out whatever it keeps.
    TXmlNode document;
    TXmlNode* definition = FindDefinition(document, file.path, file.collection, file.element, id);
    if (definition == nullptr) return false;
    return parse(*definition);
}

void CStation::OnPlayerArrived(std::vector<CItemObject*>& hands) {
    // HideCheckmark does nothing when the checkmark is not attached, so an arrival without an
    // earlier click goes straight to Arrive.
    HideCheckmark();
    Arrive(hands);
}

void CStation::Arrive(std::vector<CItemObject*>&) {}

bool CStation::OnMouseUp(const TPoint& point) {
    // The cursor goes back to the open hand before OnClicked acts on the click.
    if (pointer_ == Pointer::kHand) SetFloorCursor(CCursorManager::kHandClickUp);
    return OnClicked(point);
}

bool CStation::OnClicked(const TPoint&) {
    SendPlayer();
    return true;
}

bool CStation::OnMouseDown(const TPoint& point) {
    // Other stations leave the press to the base object, which decides whether it is taken.
    if (pointer_ != Pointer::kHand) return CStateObject::OnMouseDown(point);
    SetFloorCursor(CCursorManager::kHandClickDown);
    return true;
}

void CStation::OnMouseEnter(const TPoint& point) {
    if (pointer_ == Pointer::kHand) {
        // The queue and the floor's hover logic read this byte to know what the pointer rests on.
        mouseOver = true;
        SetFloorCursor(CCursorManager::kHandClickUp);
    } else {
        CStateObject::OnMouseEnter(point);
    }
}

void CStation::OnMouseLeave() {
    if (pointer_ == Pointer::kHand) {
        mouseOver = false;
        SetFloorCursor(CCursorManager::kArrow);
    } else {
        CStateObject::OnMouseLeave();
    }
}

void CStation::SendPlayer() {
    ShowCheckmark();
    Velox::CObjectManager* objects = FloorObjects();
    Velox::CObject* player = FloorPlayer();
    // Without a floor or a player the checkmark still appears but no walk is posted. The checkmark
    // then stays until HideCheckmark runs.
    if (objects != nullptr && player != nullptr) objects->PostMessage(player, walkMessageId_, this, 0, 0, 0);
}

bool CStation::IsCheckmarkShown() const {
    // Whether it is shown is read from the checkmark's parent, not from a flag, so detaching it
    // anywhere else also counts as hidden.
    return checkSprite && sprite && checkSprite->GetParent() == sprite.get();
}

void CStation::ShowCheckmark() {
    // A station without a picture has nothing to show it on.
    if (checkSprite && sprite) sprite->AddChild(checkSprite);
}

void CStation::HideCheckmark() {
    if (IsCheckmarkShown()) sprite->RemoveChild(checkSprite);
}

void CStation::ReadDockPoint(const TXmlNode* positions) {
    const TVec2 dock = positions ? ParsePoint(positions->GetAttribute("player_dock")) : TVec2();
    // GetLocalPoint turns the file's point, measured from the picture's top-left corner, into
    // station coordinates. A null node gives (0, 0).
    playerDock = GetLocalPoint(dock.x, dock.y);
}

void CStation::ReadCheckmark(const TXmlNode* positions) {
    const TVec2 check = positions ? ParsePoint(positions->GetAttribute("check")) : TVec2();
    checkOffset = GetCenteredOffset(check.x, check.y);
    // The old checkmark is detached before a new one replaces it, so a re-read leaves no stale
    // checkmark on the picture.
    HideCheckmark();
    checkSprite = CreateSprite(kCheckmarkTexture, checkOffset.x, checkOffset.y);
}

void CStation::ReadPlayerAnchor(const TXmlNode* positions) {
    playerAnchor = positions ? ParsePoint(positions->GetAttribute("player_anchor")) : TVec2();
}

void CStation::PlaceSpriteAtPosition() {
    if (sprite) SetSpriteTranslation(*sprite, position);
}

void CStation::ApplyStationCollision(const TXmlNode& definition) {
    ApplyCollision(position, size, definition.FindChild("collision"));
}
