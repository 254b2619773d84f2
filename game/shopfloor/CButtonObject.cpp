/*
 * Loads a machine button's pictures and action from "data/buttons.xml", follows its idle, over and
 * down states from the mouse, and on release posts a click message to its machine. The machine
 * then calls TakeInput, which for styling and doodad buttons hides and keeps the last item in the
 * hands. Later it calls MakeProduct, which either builds a new garment on the floor or finishes
 * the kept item and lets go of it. The button observes the floor's object manager, so a deleted
 * machine or kept item becomes null rather than a dangling pointer.
 */
#include "game/shopfloor/CButtonObject.h"

#include <string>

#include "engine/CCursorManager.h"
#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/Tints.h"

namespace {

constexpr const char* kButtonFile = "data/buttons.xml";

// Without a cursor manager the cursor stays as it is.
void SetCursor(int index) {
    if (CCursorManager* cursors = CCursorManager::GetInstance()) cursors->SetCursor(index);
}

// A product takes the button's layer and depth, so it is drawn at the button's level.
void TakeDepthOf(const Velox::CObject& from, Velox::CObject& to) {
    to.layer = from.layer;
    to.depth = from.depth;
}

}  // namespace

CButtonObject::CButtonObject() {
    wantedState = kIdle;
    // The manager is captured once here, so the destructor leaves the same manager it joined.
    watched_ = GetFloorContext().objects;
    if (watched_) watched_->AddObserver(this);
}

CButtonObject::~CButtonObject() {
    if (watched_) watched_->RemoveObserver(this);
}

void CButtonObject::OnDeletingObject(Velox::CObject* obj) {
    // Clearing both pointers keeps MakeProduct and the click message from reaching a deleted
    // object.
    if (obj == target_) target_ = nullptr;
    if (obj == taken_) taken_ = nullptr;
}

bool CButtonObject::Init(Velox::CObject* target, TVec2 pos, int definitionId, int tintId) {
    target_ = target;
    position = pos;
    tintId_ = tintId;
    flags = kUpdated | kVisible;
    LoadDefinition(definitionId);
    // The idle picture is attached at once, because Update swaps state pictures only when the
    // state changes.
    if (sprite && pictures_[kIdle]) sprite->AddChild(pictures_[kIdle]);
    return true;
}

bool CButtonObject::LoadDefinition(int definitionId) {
    if (!FileExists(kButtonFile)) return false;
    TXmlNode document;
    document.Load(kButtonFile);
    TXmlNode* buttons = document.FindChild("buttons");
    if (buttons == nullptr) return false;
    buttons->ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    // The first button element with the matching id wins; later ones with the same id are never
    // read.
    while (buttons->GetNextChild(name, child)) {
        if (name != TString("button") || child->GetAttribute("id").ToInt() != definitionId) continue;
        if (const TXmlNode* art = child->FindChild("art")) ReadArt(*art);
        if (const TXmlNode* action = child->FindChild("action")) ReadAction(*action);
        return true;
    }
    return false;
}

void CButtonObject::ReadArt(const TXmlNode& art) {
    sprite = CreateSprite(art.GetAttribute("bg"), position.x, position.y);
    SetSizeFromSprite();
    const char* const stateNames[] = {"idle", "over", "down"};
    for (int i = 0; i < 3; ++i) {
        pictures_[i] = CreateSprite(art.GetAttribute(stateNames[i]), 0.0f, 0.0f);
        // The tint applies only to the three state pictures; the background and the overlay keep
        // their own colours.
        if (tintId_ != -1) pictures_[i]->GetDrawSpec().colour = GetTintDrawColor(tintId_);
    }
    const TString overlay = art.GetAttribute("overlay");
    if (!overlay.IsEmpty()) {
        overlay_ = CreateSprite(overlay, 0.0f, 0.0f);
        hasOverlay_ = true;
    }
}

void CButtonObject::ReadAction(const TXmlNode& action) {
    type_ = action.GetAttribute("type").ToInt();
    value_ = action.GetAttribute("value").ToInt();
    std::string inputs = action.GetAttribute("valid_inputs").CStr();
    if (inputs.size() > kMaxValidInputsLength) inputs.resize(kMaxValidInputsLength);
    if (inputs.empty()) return;
    // "minimum-maximum"; the minimum may carry a sign of its own, so the dash looked for is the
    // first one after it.
    const size_t start = inputs.find_first_not_of(" \t");
    // For "-5-10", start is 0, the search begins at 1 and finds the dash at 2, giving a minimum of
    // -5 and a maximum of 10. With "3" there is no dash, so the button refuses everything.
    const size_t dash = inputs.find('-', start == std::string::npos ? 0 : start + 1);
    validMin_ = TString(inputs.substr(0, dash).c_str()).ToInt();
    if (dash == std::string::npos) {
        DebugLog("Button: valid_inputs \"%s\" has no maximum; the button accepts nothing", inputs.c_str());
        acceptsNothing_ = true;
        return;
    }
    validMax_ = TString(inputs.substr(dash + 1).c_str()).ToInt();
}

bool CButtonObject::AcceptsInput(int id) const {
    if (acceptsNothing_) return false;
    // Limits of 0 and 0, which is also the result of an empty or absent valid_inputs, let every id
    // pass.
    if (validMin_ == 0 && validMax_ == 0) return true;
    return validMin_ <= id && id <= validMax_;
}

void CButtonObject::TakeLast(std::vector<CItemObject*>& hands) {
    // The item is hidden, not deleted, and kept until MakeProduct hands it back.
    taken_ = hands.back();
    hands.pop_back();
    taken_->flags &= ~kVisible;
}

bool CButtonObject::TakeInput(std::vector<CItemObject*>& hands) {
    switch (type_) {
        case kMakeGarment: return true;
        case kStyleItem:
        case kAddDoodad: {
            if (hands.empty() || hands.back() == nullptr) return false;
            const CItemDesc desc = hands.back()->GetDesc();
            // A styling button wants a base garment in range that has no item id yet; a doodad
            // button wants an item in range that carries no doodad.
            const bool fits = type_ == kStyleItem ? AcceptsInput(desc.baseId) && desc.itemId == -1
                                                  : AcceptsInput(desc.itemId) && desc.doodadId == -1;
            if (!fits) return false;
            TakeLast(hands);
            return true;
        }
        default: return false;
    }
}

CItemObject* CButtonObject::MakeProduct(TVec2 pos) {
    Velox::CObjectManager* objects = GetFloorContext().objects;
    if (type_ == kMakeGarment) {
        if (objects == nullptr) {
            DebugLog("Button %s: no floor to put a product on", name.CStr());
            return nullptr;
        }
        // A garment button needs no input, so every call creates and registers a new item.
        auto* item = new CItemObject();
        item->InitGarment(target_, value_, pos, tintId_);
        TakeDepthOf(*this, *item);
        item->name = TString("item:") + name;
        objects->AddObject(item);
        return item;
    }
    // Styling and doodad buttons yield nothing when TakeInput took no item, or when the kept item
    // was deleted since.
    if ((type_ != kStyleItem && type_ != kAddDoodad) || taken_ == nullptr) return nullptr;
    // The product now belongs to the machine: the button lets it go, so that no later product
    // treats it a second time.
    CItemObject* item = taken_;
    taken_ = nullptr;
    if (type_ == kStyleItem) {
        // Without a tint of its own the button leaves the garment's colour as it is.
        if (tintId_ != -1) item->SetTintId(tintId_);
        item->SetNoClick(false);
        item->InitStyled(target_, value_, pos);
    } else {
        item->SetOwner(target_);
        item->SetNoClick(false);
        item->position = pos;
        item->AddDoodad(value_);
        item->flags |= kVisible;
    }
    TakeDepthOf(*this, *item);
    // The button's name is appended to the item's name, so each treatment lengthens it.
    item->name = item->name + name;
    return item;
}

const std::shared_ptr<TSprite>& CButtonObject::StatePicture() const {
    // A static null gives a valid reference to return for states outside the three pictures.
    static const std::shared_ptr<TSprite> none;
    return currentState >= kIdle && currentState <= kDown ? pictures_[currentState] : none;
}

void CButtonObject::Update() {
    Velox::CStateObject::Update();
    // Children are rebuilt only on a state change, and the overlay is added after the state
    // picture.
    if (!stateChanged || !sprite) return;
    sprite->RemoveAllChildren();
    if (const std::shared_ptr<TSprite>& picture = StatePicture()) sprite->AddChild(picture);
    if (hasOverlay_ && overlay_) sprite->AddChild(overlay_);
}

void CButtonObject::OnMouseEnter(const TPoint&) {
    mouseOver = true;
    SetCursor(CCursorManager::kHandClickUp);
    wantedState = kOver;
}

void CButtonObject::OnMouseLeave() {
    mouseOver = false;
    SetCursor(CCursorManager::kArrow);
    wantedState = kIdle;
}

bool CButtonObject::OnMouseDown(const TPoint&) {
    SetCursor(CCursorManager::kHandClickDown);
    wantedState = kDown;
    return true;
}

bool CButtonObject::OnMouseUp(const TPoint&) {
    SetCursor(CCursorManager::kHandClickUp);
    wantedState = kIdle;
    if (Velox::CObjectManager* objects = GetFloorContext().objects) {
        // Without an object manager the state and cursor still change, but the machine never hears
        // of the click.
        objects->PostMessage(target_, kClickedMessage, this, 0, 0, 0);
    }
    return true;
}

bool CButtonObject::HitTest(const TPoint& point) {
    const std::shared_ptr<TSprite>& picture = StatePicture();
    if (!picture || !sprite) return false;
    TDrawSpec root = sprite->GetDrawSpec();
    // The state picture is tested with the background's draw spec, translated to the button's
    // position.
    root.matrix.m[2][0] = position.x;
    root.matrix.m[2][1] = position.y;
    return picture->HitTest(point, root, -1, -1);
}
