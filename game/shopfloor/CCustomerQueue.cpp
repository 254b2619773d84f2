/*
 * Keeps a row of queue places, each empty or holding a customer it made, and fills them over time.
 * After a fixed first wait it puts one customer in place 0, then one per interval, taken in turn
 * from the level's list, into the first free place. Customers look up their standing point by
 * finding themselves in the row. When one leaves or is seated its place empties and those behind
 * move up. A time-up message moves it to the stopped state, which its update does nothing in.
 */
#include "game/shopfloor/CCustomerQueue.h"

#include <algorithm>

#include "engine/CCursorManager.h"
#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CustomerFloor.h"
#include "game/shopfloor/LevelDefinition.h"

namespace {

// Moves the first entry to the back and returns it.
int Rotate(std::vector<int>& values) {
    // Callers check the list is not empty first. The values cycle: with {a, b, c} successive calls
    // return a, b, c, then a again, and the level's own list is reordered each time.
    std::rotate(values.begin(), values.begin() + 1, values.end());
    return values.back();
}

}  // namespace

CCustomerQueue::CCustomerQueue() { wantedState = kStarting; }

void CCustomerQueue::Init(ClientDef* def) {
    wantedState = kStarting;
    clientDef_ = def;
    flags = kUpdated | kReceivesMessages;
    // A negative count gives no places, and one above the limit is cut to it.
    const int count = def ? std::clamp(def->queueCount, 0, ClientDef::kMaxQueuePoints) : 0;
    places_.assign(size_t(count), nullptr);
}

void CCustomerQueue::AddPlace(ClientDef* def) {
    clientDef_ = def;
    if (places_.size() >= size_t(ClientDef::kMaxQueuePoints)) {
        DebugLog("Customer queue: no place beyond the sixth");
        return;
    }
    places_.push_back(nullptr);
}

TVec2 CCustomerQueue::GetPlacePoint(const CCustomer* c) const {
    const auto place = std::find(places_.begin(), places_.end(), c);
    // A null customer, one not in the row or a missing definition gets the origin.
    if (c == nullptr || place == places_.end() || clientDef_ == nullptr) return TVec2(0, 0);
    return clientDef_->queuePoints[size_t(place - places_.begin())];
}

int CCustomerQueue::FirstFreePlace() const {
    const auto place = std::find(places_.begin(), places_.end(), nullptr);
    return place == places_.end() ? -1 : int(place - places_.begin());
}

bool CCustomerQueue::IsEmpty() const {
    return std::all_of(places_.begin(), places_.end(), [](const CCustomer* c) { return c == nullptr; });
}

bool CCustomerQueue::IsOtherCustomerHovered(const CCustomer* c) const {
    return std::any_of(places_.begin(), places_.end(),
                       [c](const CCustomer* other) { return other != nullptr && other != c && other->mouseOver; });
}

void CCustomerQueue::LogOnce(bool& logged, const char* message) {
    if (logged) return;
    logged = true;
    DebugLog("Customer queue: %s", message);
}

bool CCustomerQueue::PickType(int& type) {
    if (clientDef_ != nullptr && !clientDef_->spawnSequence.empty()) {
        // A spawn sequence, when the level has one, decides every type and no random pick is made.
        type = Rotate(clientDef_->spawnSequence);
        return true;
    }
    if (clientDef_ == nullptr || clientDef_->types.empty()) {
        LogOnce(noTypesLogged_, "the level names no customer types and no spawn sequence; nobody comes");
        return false;
    }
    CCustomerFloor* floor = CCustomerFloor::GetInstance();
    const uint32_t word = floor ? floor->Random() : 0;
    // Without a floor the word is 0, so the first listed type is always picked.
    type = clientDef_->types[word % clientDef_->types.size()].id;
    return true;
}

bool CCustomerQueue::TakeInterval(int& ms) {
    if (clientDef_ == nullptr || clientDef_->spawnIntervals.empty()) {
        LogOnce(noIntervalsLogged_, "the level gives no spawn intervals; nobody comes after the first customer");
        return false;
    }
    ms = Rotate(clientDef_->spawnIntervals);
    return true;
}

void CCustomerQueue::SpawnCustomer(int place) {
    if (place < 0 || size_t(place) >= places_.size()) {
        DebugLog("Customer queue: there is no place %d", place);
        return;
    }
    int type = 0;
    if (!PickType(type)) return;
    CCustomerFloor* floor = CCustomerFloor::GetInstance();
    if (floor == nullptr) {
        DebugLog("Customer queue: no floor to stand on");
        return;
    }
    auto* customer = new CCustomer();
    // The place is filled before Init because Init asks GetPlacePoint for this customer's point,
    // and it would get the origin if the customer were not yet in the row.
    places_[size_t(place)] = customer;
    customer->Init(this, type);
    floor->GetObjects().AddObject(customer);
    ++customerCount_;
}

void CCustomerQueue::RemoveCustomer(const CCustomer* c) {
    const auto place = std::find(places_.begin(), places_.end(), c);
    if (c == nullptr || place == places_.end()) return;
    *place = nullptr;
    --customerCount_;
    // The count only bounds the work. With [A, B, C, empty], B leaving gives [A, empty, C, empty],
    // and the rotate from B's slot gives [A, C, empty, empty].
    if (customerCount_ < 1) return;
    // Everyone behind moves one place forward; each takes its new point on its next update.
    std::rotate(place, place + 1, places_.end());
}

void CCustomerQueue::Update() {
    CStateObject::Update();
    switch (currentState) {
        case kStarting:
            if (stateChanged) {
                timerMs = kFirstSpawnMs;
                // The first interval waits for the third customer.
                if (clientDef_ != nullptr && !clientDef_->spawnIntervals.empty()) Rotate(clientDef_->spawnIntervals);
            }
            if (timerMs <= 0) {
                // The state still moves on to spawning, where a later opened place can be filled.
                if (places_.empty()) {
                    LogOnce(noPlacesLogged_, "the level opens no places; nobody comes until one opens");
                } else {
                    SpawnCustomer(0);
                }
                wantedState = kSpawning;
            }
            break;
        case kSpawning:
            // With no intervals intervalRunning_ stays false, so this state waits and spawns
            // nobody.
            if (stateChanged) intervalRunning_ = TakeInterval(timerMs);
            if (intervalRunning_ && timerMs <= 0) {
                const int place = FirstFreePlace();
                // When every place is taken the interval is spent with nobody added.
                if (place != -1) SpawnCustomer(place);
                // Entered again at the next update, with the next interval.
                currentState = -1;
                wantedState = kSpawning;
            }
            break;
        default: break;
    }
}

void CCustomerQueue::OnMessage(int id, Velox::CObject* sender, uint32_t, uint32_t, uint32_t) {
    switch (id) {
        // A sender that is not a customer casts to null, which RemoveCustomer ignores.
        case kCustomerGone: RemoveCustomer(dynamic_cast<CCustomer*>(sender)); break;
        // A customer dropped on a dock leaves the row: the drag ends, the cursor returns to the
        // arrow and the floor's buttons show again.
        case kCustomerSeated:
            if (CCustomerFloor* floor = CCustomerFloor::GetInstance()) floor->SetButtonsHidden(false);
            if (CCursorManager* cursors = CCursorManager::GetInstance()) {
                cursors->EndDrag();
                cursors->SetCursor(CCursorManager::kArrow);
            }
            RemoveCustomer(dynamic_cast<CCustomer*>(sender));
            break;
        // The switch has no case for the stopped state, so spawning ends here.
        case kTimeUp: wantedState = kStopped; break;
        default: break;
    }
}
