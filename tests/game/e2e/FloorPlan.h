// What the autopilot does next on a shop day's floor, decided from a reading of it as a good
// player would: the moves it may make now, the most pressing first. The hands (FloorHands.h)
// carry out the first move whose click reaches its target.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "FloorReading.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "game/shopfloor/CTipObject.h"
#include "game/shopfloor/CTreatObject.h"

namespace autopilot {

// One move on the floor: a click on an object, a click at a point of an object (an accessory on
// its stand), or the first customer in line dragged onto a dock.
struct FloorMove {
    enum Kind { kClick, kClickAt, kDrag };
    Kind kind = kClick;
    Velox::CObject* target = nullptr;
    TPoint at{0, 0};
    CClientDock* dock = nullptr;
    // Told when the clicks are traced.
    const char* why = "";
};

class FloorPlan {
public:
    // Paying in pairs, a customer ready to pay waits while another seated one is still served, so
    // that the two checkouts come in a row.
    explicit FloorPlan(CPlayState& play, bool payInPairs = false)
        : play_(play), player_(*play.GetPlayer()), seated_(Seated(play)), payInPairs_(payInPairs) {}

    // One thing to do, the most pressing first: payments and tips (whatever is in hand), what is
    // in hand to where it goes next, products and accessories, the queue, the next garment,
    // treats.
    std::vector<FloorMove> Moves() {
        const std::vector<CItemObject*>& hands = player_.GetHands();
        // A customer given a treat takes it whatever she waits for: no visit with one in hand.
        const bool treatInHand = !hands.empty() && IsTreat(*hands.back());
        for (CCustomer* customer : seated_) {
            if (!treatInHand && PaysNow() && customer->currentState == CCustomer::kReadyToPay)
                Click(customer, "payment");
        }
        for (CTipObject* tip : tour::FloorObjectsOf<CTipObject>()) {
            if (!tip->IsClaimed()) Click(tip, "tip");
        }
        // Standing at the free fabricator (its product just taken): the next garment starts
        // before the walk away, so the machine works while the last one is carried.
        if (AtTheFabricator()) NextGarment();
        if (!hands.empty()) {
            CarryOn(*hands.back());
        } else {
            CollectOrFetch();
        }
        DragFromTheQueue();
        NextGarment();
        FetchATreat();
        return std::move(moves_);
    }

    // While the assistant walks, the mouse still seats the next customer.
    std::vector<FloorMove> WhileWalking() {
        DragFromTheQueue();
        return std::move(moves_);
    }

private:
    void Click(Velox::CObject* target, const char* why) {
        if (target) moves_.push_back({FloorMove::kClick, target, {0, 0}, nullptr, why});
    }

    bool PaysNow() const {
        if (!payInPairs_) return true;
        const auto ready = std::count_if(seated_.begin(), seated_.end(),
                                         [](const CCustomer* c) { return c->currentState == CCustomer::kReadyToPay; });
        return ready > 1 || std::none_of(seated_.begin(), seated_.end(), [](const CCustomer* c) { return Waits(*c); });
    }

    bool AtTheFabricator() const {
        const CMachineObject* fabricator = FreeFabricator();
        if (!fabricator) return false;
        const TVec2 dock = fabricator->GetPlayerDockPoint();
        return std::abs(player_.position.x - dock.x) < 60.0f && std::abs(player_.position.y - dock.y) < 60.0f;
    }

    // The fabricator takes a new job when it is free, and, with empty hands, when it holds a
    // product nobody wants: the walk there hands that product over (for the bin) and starts the
    // job.
    bool FabricatorTakesAJob() const {
        if (FreeFabricator()) return true;
        const CMachineObject* fabricator = Fabricator();
        return fabricator && player_.GetHands().empty() && UnwantedProduct(play_, *fabricator);
    }

    // The next wish to make, into the fabricator.
    void NextGarment() {
        if (!FabricatorTakesAJob()) return;
        if (const std::optional<CItemDesc> wish = NextWishToMake(play_))
            Click(ButtonMaking(CButtonObject::kMakeGarment, wish->baseId, wish->tintId), "next garment");
    }

    // Whether a treat keeps the customer for a sale: she is not leaving, and what she waits for is
    // on its way or can be started now. One whose wish cannot come would only hold the day open.
    bool WorthATreat(const CCustomer& customer) const {
        if (customer.currentState == CCustomer::kMad || customer.currentState == CCustomer::kCheckingOut ||
            customer.currentState == CCustomer::kGone)
            return false;
        if (!Waits(customer)) return true;
        return AllOnItsWay(play_, customer) || FabricatorTakesAJob();
    }

    // What is in hand goes to the wish it serves, or on to its next machine for it (unless that
    // one is at work: then it waits in hand), or into the bin when it serves no wish.
    void CarryOn(CItemObject& item) {
        if (IsTreat(item)) {
            CCustomer* saddest = nullptr;
            for (CCustomer* customer : seated_) {
                if (!WorthATreat(*customer)) continue;
                if (!saddest || customer->GetHeartCount() < saddest->GetHeartCount()) saddest = customer;
            }
            Click(saddest, "treat");
            return Bin();
        }
        for (CCustomer* customer : seated_) {
            if (customer->currentState == CCustomer::kAskingForAccessory &&
                customer->GetAccessoryId() == item.GetDesc().itemId)
                Click(customer, "accessory");
        }
        if (const std::optional<Wish> wish = WishServedBy(play_, item)) {
            if (wish->customer->GetRequestItem()->IsSameAs(&item)) return Click(wish->customer, "delivery");
            const bool pattern = item.GetDesc().itemId == -1;
            // A machine that holds a product on arrival swaps it for the new job.
            const CMachineObject* machine = tour::Machine(pattern ? "Patternizer" : "Doodazzler");
            if (machine && machine->currentState == CMachineObject::kWorking) return;
            return Click(pattern ? ButtonMaking(CButtonObject::kStyleItem, wish->desc.itemId)
                                 : ButtonMaking(CButtonObject::kAddDoodad, wish->desc.doodadId),
                         "next machine");
        }
        Bin();
    }

    void Bin() {
        const std::vector<CRecyclingObject*> bins = tour::FloorObjectsOf<CRecyclingObject>();
        if (!bins.empty()) Click(bins.front(), "bin");
    }

    // With empty hands: a product someone wants from its machine, or an accessory asked for.
    void CollectOrFetch() {
        for (CMachineObject* machine : tour::FloorObjectsOf<CMachineObject>()) {
            CItemObject* product = machine->currentState == CMachineObject::kDone ? machine->GetProduct() : nullptr;
            if (product && WishServedBy(play_, *product)) Click(product, "product");
        }
        CAccessoryObject* stand = play_.GetLevel()->GetFloor().accessoryStand;
        if (!stand) return;
        for (CCustomer* customer : seated_) {
            if (customer->currentState != CCustomer::kAskingForAccessory) continue;
            // Not when her request lapses before the accessory can reach her.
            if (customer->timerMs <
                WalkMs(player_.position, stand->GetPlayerDockPoint(), customer->GetPlayerDockPoint()))
                continue;
            for (const AccessorySlot& slot : stand->GetSlots()) {
                if (!slot.occupied || slot.id != customer->GetAccessoryId()) continue;
                const TPoint at{int(stand->position.x + slot.pos.x), int(stand->position.y + slot.pos.y)};
                moves_.push_back({FloorMove::kClickAt, stand, at, nullptr, "accessory from the stand"});
            }
        }
    }

    // About how long the assistant walks from one point by another to a third: the straight way,
    // a little longer for the turns round the stations.
    int WalkMs(TVec2 from, TVec2 by, TVec2 to) const {
        constexpr float kDetour = 1.25f;
        constexpr int kTurnsMs = 300;
        const auto length = [](TVec2 a, TVec2 b) { return std::hypot(b.x - a.x, b.y - a.y); };
        const float velocity = std::max(player_.GetWalkVelocity(), 1.0f);
        return int((length(from, by) + length(by, to)) * kDetour / velocity * 1000.0f) + kTurnsMs;
    }

    // The first in line onto a free dock, one of her colour first.
    void DragFromTheQueue() {
        const CCustomerQueue* queue = play_.GetLevel()->GetFloor().customerQueue;
        if (!queue || queue->GetPlaces().empty()) return;
        CCustomer* waiting = queue->GetPlaces().front();
        if (!waiting || waiting->currentState != CCustomer::kQueued || waiting->GetCurrentMood() == kMoodMad) return;
        CClientDock* chosen = nullptr;
        for (CClientDock* dock : play_.GetClientDocks()) {
            if (dock->GetCustomer()) continue;
            if (!chosen || (dock->GetColor() == waiting->GetColor() && chosen->GetColor() != waiting->GetColor()))
                chosen = dock;
        }
        if (chosen) moves_.push_back({FloorMove::kDrag, waiting, {0, 0}, chosen, "seat"});
    }

    // A treat for a customer losing heart, fetched with empty hands.
    void FetchATreat() {
        CTreatObject* counter = play_.GetLevel()->GetFloor().treatCounter;
        if (!player_.GetHands().empty() || !counter || counter->currentState != CTreatObject::kReadyToServe) return;
        for (CCustomer* customer : seated_) {
            if (customer->GetHeartCount() <= 2 && WorthATreat(*customer)) return Click(counter, "treat counter");
        }
    }

    CPlayState& play_;
    CPlayer& player_;
    const std::vector<CCustomer*> seated_;
    const bool payInPairs_;
    std::vector<FloorMove> moves_;
};

}  // namespace autopilot
