// The user grabs customers in the queue, drops them on client docks and clicks seated ones.
#include "engine/CCursorManager.h"
#include "engine/CObjectManager.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/FloorSprites.h"

namespace {

// A seated customer's hit box reaches over its chair.
constexpr int kSeatedWiden = 50;
// Together with kSeatedWiden, this grows a seated customer's box 50 pixels to the left and 25
// down. HitTest applies both only while seated_.
constexpr int kSeatedDeepen = 25;
// Where the check mark stands beside a seated customer, from the dock's customer point.
const TVec2 kSeatedCheckOffset(53.0f, 55.0f);

// Does nothing when there is no cursor manager, so callers need no check of their own.
void SetCursor(int cursor) {
    if (CCursorManager* cursors = CCursorManager::GetInstance()) cursors->SetCursor(cursor);
}

}  // namespace

void CCustomer::PutSpriteAtPosition() {
    if (sprite) SetSpriteTranslation(*sprite, position);
}

// The sprite is moved to position first, so the rect is where the customer stands now. The test is
// half-open: a point on the right or bottom edge misses. Example: a seated box with left 100
// becomes left 50, so x = 60 hits.
bool CCustomer::HitTest(const TPoint& point) {
    if (!animSprite_ || !sprite) return false;
    PutSpriteAtPosition();
    TRect box = animSprite_->GetBoundingRect(sprite->GetDrawSpec(), 0);
    if (seated_) {
        box.left -= kSeatedWiden;
        box.bottom += kSeatedDeepen;
    }
    return box.left <= point.x && point.x < box.right && box.top <= point.y && point.y < box.bottom;
}

// A mad customer takes the press without reacting. A queued one starts a drag only if the cursor
// manager accepts it. The state change is asked for through wantedState rather than set, and the
// floor's buttons stay hidden until the drop.
bool CCustomer::OnMouseDown(const TPoint&) {
    if (currentMood_ == kMoodMad) return true;
    switch (currentState) {
        case kQueued: {
            CCursorManager* cursors = CCursorManager::GetInstance();
            if (cursors && cursors->BeginDrag(this, CCursorManager::kHandClosed)) {
                wantedState = kDragged;
                if (CCustomerFloor* floor = CCustomerFloor::GetInstance()) floor->SetButtonsHidden(true);
            }
            break;
        }
        case kAwaitingPlayer:
        case kWaitingForItems:
        case kReadyToPay: SetCursor(CCursorManager::kHandClickDown); break;
        default: break;
    }
    return true;
}

// Tries the docks in the floor's order and seats the customer at the first that accepts the point.
// If none does, it ends the drag, shows the buttons again and asks to go back to the queue.
void CCustomer::DropOnDock(const TPoint& point) {
    CCustomerFloor* floor = CCustomerFloor::GetInstance();
    if (floor != nullptr) {
        for (CClientDock* dock : floor->GetClientDocks()) {
            if (dock == nullptr || !dock->AcceptsDrop(point)) continue;
            dock_ = dock;
            wantedState = kBrowsing;
            // The customer stands at the dock's customer point shifted by its own charOffset_.
            position = dock->GetCustomerPoint() + charOffset_;
            // The queue learns of the seating through a message posted on the floor's object
            // manager, not by a direct call.
            floor->GetObjects().PostMessage(queue_, CCustomerQueue::kCustomerSeated, this, 0, 0, 0);
            // The check mark is drawn with the customer: its point is kept relative to it.
            checkPoint_ = dock->GetCustomerPoint() - kSeatedCheckOffset - position;
            if (checkSprite_) SetSpriteTranslation(*checkSprite_, checkPoint_);
            return;
        }
    }
    if (CCursorManager* cursors = CCursorManager::GetInstance()) cursors->EndDrag();
    if (floor) floor->SetButtonsHidden(false);
    // While the pointer still rests on another customer of the queue, the open hand shows that one
    // can be grabbed. Otherwise the arrow returns.
    const bool otherHovered = queue_ != nullptr && queue_->IsOtherCustomerHovered(this);
    SetCursor(otherHovered ? CCursorManager::kHandOpen : CCursorManager::kArrow);
    wantedState = kQueued;
}

// A drag is dropped only when this customer is the one the cursor manager is dragging. A seated
// customer that is clicked shows its check mark and posts kServeMe to the floor's player.
bool CCustomer::OnMouseUp(const TPoint& point) {
    switch (currentState) {
        case kDragged: {
            const CCursorManager* cursors = CCursorManager::GetInstance();
            if (cursors && cursors->GetDragged() == this) DropOnDock(point);
            break;
        }
        case kAwaitingPlayer:
        case kBrowsing:
        case kWaitingForItems:
        case kReadyToPay:
        case kAskingForAccessory:
            if (checkSprite_) {
                checkSprite_->SetVisible(true);
                // Attaches the check mark only when it is not already a child, so repeated clicks
                // do not add it twice.
                if (checkSprite_->GetParent() != sprite.get()) sprite->AddChild(checkSprite_);
            }
            if (CCustomerFloor* floor = CCustomerFloor::GetInstance()) {
                floor->GetObjects().PostMessage(floor->GetPlayer(), kServeMe, this, 0, 0, 0);
            }
            SetCursor(CCursorManager::kHandClickUp);
            break;
        default: break;
    }
    return true;
}

// Returns whether the customer took the move. Under a closed hand, during a drag, the move is left
// alone, so the open hand does not replace the closed one.
bool CCustomer::OnMouseMove(const TPoint&) {
    switch (currentState) {
        case kQueued: {
            const CCursorManager* cursors = CCursorManager::GetInstance();
            if (cursors && cursors->GetCursorIndex() == CCursorManager::kHandClosed) return false;
            SetCursor(CCursorManager::kHandOpen);
            return true;
        }
        case kAwaitingPlayer:
        case kWaitingForItems:
        case kReadyToPay: SetCursor(CCursorManager::kHandClickUp); return true;
        default: return false;
    }
}

void CCustomer::OnMouseEnter(const TPoint&) { mouseOver = true; }

// Resets to the arrow only when no other queued customer is under the pointer, so moving between
// neighbours keeps the hand.
void CCustomer::OnMouseLeave() {
    mouseOver = false;
    if (queue_ == nullptr || !queue_->IsOtherCustomerHovered(this)) SetCursor(CCursorManager::kArrow);
}
