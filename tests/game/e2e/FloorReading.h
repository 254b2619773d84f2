// What the autopilot reads of a shop day's floor: who sits at the docks and what she waits for,
// what the machines hold and make, what is on its way to whom, and which product nobody wants.
// Reading only: nothing here clicks or changes the floor.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "TourSteps.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CPlayState.h"

namespace autopilot {

inline bool IsTreat(const CItemObject& item) {
    const int id = item.GetDesc().itemId;
    return id >= CCustomer::kFirstTreatId && id <= CCustomer::kLastTreatId;
}

// A seated customer who waits for her wish and has not given up.
inline bool Waits(const CCustomer& customer) {
    return customer.currentState == CCustomer::kWaitingForItems && customer.GetRequestItem() != nullptr &&
           customer.GetCurrentMood() != kMoodMad;
}

inline std::vector<CCustomer*> Seated(CPlayState& play) {
    std::vector<CCustomer*> seated;
    for (CClientDock* dock : play.GetClientDocks()) {
        if (CCustomer* customer = dock->GetCustomer()) seated.push_back(customer);
    }
    return seated;
}

// The seated customer, still waiting, whose wish the item is (finished), or is on its way to
// (a plain garment of her colour that wants its pattern, a patterned one that wants its
// decoration).
inline CCustomer* WisherOf(CPlayState& play, const CItemObject& item, bool finished) {
    const CItemDesc have = item.GetDesc();
    for (CCustomer* customer : Seated(play)) {
        if (!Waits(*customer)) continue;
        const CItemDesc want = customer->GetRequestItem()->GetDesc();
        if (finished && customer->GetRequestItem()->IsSameAs(&item)) return customer;
        if (finished || want.tintId != have.tintId) continue;
        const bool patternNext = have.itemId == -1 && want.itemId != -1;
        const bool decorationNext =
            have.itemId != -1 && have.itemId == want.itemId && have.doodadId == -1 && want.doodadId != -1;
        if (patternNext || decorationNext) return customer;
    }
    return nullptr;
}

// Whether a seated customer waits for the item, finished or on its way.
inline bool SomeoneWants(CPlayState& play, const CItemObject& item) {
    return WisherOf(play, item, true) || WisherOf(play, item, false);
}

// The machine button of that type and value (a garment maker's of that tint, its garment where a
// button names it).
inline CButtonObject* ButtonMaking(int type, int value, int tint = -1) {
    CButtonObject* best = nullptr;
    for (CButtonObject* button : tour::FloorObjectsOf<CButtonObject>()) {
        if (button->GetType() != type) continue;
        if (type == CButtonObject::kMakeGarment) {
            if (button->GetTintId() != tint) continue;
            if (button->GetValue() == value) return button;
            if (!best) best = button;
        } else if (button->GetValue() == value) {
            return button;
        }
    }
    return best;
}

// What is on its way: in hand, waiting at a machine, or being made (a garment being sewn is its
// button's garment; a treatment is the taken item as it will come out).
inline std::vector<CItemDesc> OnItsWay(CPlayState& play) {
    std::vector<CItemDesc> made;
    for (CItemObject* item : play.GetPlayer()->GetHands()) made.push_back(item->GetDesc());
    for (CMachineObject* machine : tour::FloorObjectsOf<CMachineObject>()) {
        if (CItemObject* product = machine->GetProduct()) made.push_back(product->GetDesc());
        const CButtonObject* job = machine->GetJob();
        if (machine->currentState != CMachineObject::kWorking || !job) continue;
        CItemDesc coming;
        if (job->GetType() == CButtonObject::kMakeGarment) {
            coming.baseId = job->GetValue();
            coming.tintId = job->GetTintId();
        } else if (const CItemObject* taken = job->GetTakenItem()) {
            coming = taken->GetDesc();
            (job->GetType() == CButtonObject::kStyleItem ? coming.itemId : coming.doodadId) = job->GetValue();
        }
        made.push_back(coming);
    }
    return made;
}

// One copy of a seated customer's wish, and whether something on its way will serve it.
struct Wish {
    CCustomer* customer;
    CItemDesc desc;
    bool covered = false;
};

// Every copy still wished for, the most impatient customer's first, each matched to one thing on
// its way that will serve it.
inline std::vector<Wish> Wishes(CPlayState& play) {
    std::vector<CCustomer*> seated = Seated(play);
    std::stable_sort(seated.begin(), seated.end(),
                     [](const CCustomer* a, const CCustomer* b) { return a->GetHeartCount() < b->GetHeartCount(); });
    std::vector<Wish> wishes;
    for (CCustomer* customer : seated) {
        if (!Waits(*customer)) continue;
        for (int copy = customer->GetDelivered(); copy < customer->GetQuantity(); ++copy)
            wishes.push_back({customer, customer->GetRequestItem()->GetDesc()});
    }
    for (const CItemDesc& coming : OnItsWay(play)) {
        for (Wish& wish : wishes) {
            const bool serves = !wish.covered && wish.desc.tintId == coming.tintId &&
                                (coming.itemId == -1 || coming.itemId == wish.desc.itemId) &&
                                (coming.doodadId == -1 || coming.doodadId == wish.desc.doodadId);
            if (serves) {
                wish.covered = true;
                break;
            }
        }
    }
    return wishes;
}

// The wish of the most impatient seated customer that nothing on its way will serve.
inline std::optional<CItemDesc> FirstUncoveredWish(CPlayState& play) {
    for (const Wish& wish : Wishes(play)) {
        if (!wish.covered) return wish.desc;
    }
    return std::nullopt;
}

// Whether everything the customer still waits for is on its way.
inline bool AllOnItsWay(CPlayState& play, const CCustomer& customer) {
    for (const Wish& wish : Wishes(play)) {
        if (wish.customer == &customer && !wish.covered) return false;
    }
    return true;
}

inline CMachineObject* Fabricator() { return tour::Machine("Fabricator"); }

// The fabricator with nothing to do and nothing to hand over.
inline CMachineObject* FreeFabricator() {
    CMachineObject* fabricator = Fabricator();
    const bool free = fabricator && fabricator->currentState == CMachineObject::kIdle && !fabricator->GetJob() &&
                      !fabricator->GetProduct();
    return free ? fabricator : nullptr;
}

// The finished product a machine holds that no seated customer waits for: it stands in the way of
// the machine's next job.
inline CItemObject* UnwantedProduct(CPlayState& play, const CMachineObject& machine) {
    CItemObject* product = machine.currentState == CMachineObject::kDone ? machine.GetProduct() : nullptr;
    return product && !SomeoneWants(play, *product) ? product : nullptr;
}

}  // namespace autopilot
