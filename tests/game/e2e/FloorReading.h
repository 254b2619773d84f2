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

// A seated customer who waits for her wish and has not given up; asking for an accessory on the
// way, she still takes her wish.
inline bool Waits(const CCustomer& customer) {
    const bool waiting =
        customer.currentState == CCustomer::kWaitingForItems || customer.currentState == CCustomer::kAskingForAccessory;
    return waiting && customer.GetRequestItem() != nullptr && customer.GetCurrentMood() != kMoodMad;
}

inline std::vector<CCustomer*> Seated(CPlayState& play) {
    std::vector<CCustomer*> seated;
    for (CClientDock* dock : play.GetClientDocks()) {
        if (CCustomer* customer = dock->GetCustomer()) seated.push_back(customer);
    }
    return seated;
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

// Something on its way to a wish: in hand, waiting at a machine (both with their item), or being
// made (a garment being sewn is its button's garment; a treatment is the taken item as it will
// come out).
struct Coming {
    CItemDesc desc;
    const CItemObject* item = nullptr;
    // The steps it has had: a pattern, a decoration.
    int Steps() const { return (desc.itemId != -1 ? 1 : 0) + (desc.doodadId != -1 ? 1 : 0); }
};

inline std::vector<Coming> OnItsWay(CPlayState& play) {
    std::vector<Coming> coming;
    for (CItemObject* item : play.GetPlayer()->GetHands()) coming.push_back({item->GetDesc(), item});
    for (CMachineObject* machine : tour::FloorObjectsOf<CMachineObject>()) {
        if (CItemObject* product = machine->GetProduct()) coming.push_back({product->GetDesc(), product});
        const CButtonObject* job = machine->GetJob();
        if (machine->currentState != CMachineObject::kWorking || !job) continue;
        CItemDesc made;
        if (job->GetType() == CButtonObject::kMakeGarment) {
            made.baseId = job->GetValue();
            made.tintId = job->GetTintId();
        } else if (const CItemObject* taken = job->GetTakenItem()) {
            made = taken->GetDesc();
            (job->GetType() == CButtonObject::kStyleItem ? made.itemId : made.doodadId) = job->GetValue();
        }
        coming.push_back({made});
    }
    return coming;
}

// Whether what comes can become the wished item: of its colour, with nothing on it the wish has
// not.
inline bool CanBecome(const CItemDesc& coming, const CItemDesc& wish) {
    return wish.tintId == coming.tintId && (coming.itemId == -1 || coming.itemId == wish.itemId) &&
           (coming.doodadId == -1 || coming.doodadId == wish.doodadId);
}

// One copy of a seated customer's wish, and what on its way will serve it.
struct Wish {
    CCustomer* customer;
    CItemDesc desc;
    bool covered = false;
    // The item that serves it, when it is in hand or at a machine.
    const CItemObject* coveredBy = nullptr;
};

// Every copy still wished for, the most impatient customer's first, each matched to one thing on
// its way that will serve it: what is furthest along is matched first, so that a finished
// product goes to a wish before a plain garment that could still become it.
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
    std::vector<Coming> coming = OnItsWay(play);
    std::stable_sort(coming.begin(), coming.end(),
                     [](const Coming& a, const Coming& b) { return a.Steps() > b.Steps(); });
    for (const Coming& thing : coming) {
        for (Wish& wish : wishes) {
            if (wish.covered || !CanBecome(thing.desc, wish.desc)) continue;
            wish.covered = true;
            wish.coveredBy = thing.item;
            break;
        }
    }
    return wishes;
}

// The wish the item in hand or at a machine is on its way to; none when nobody waits for it.
inline std::optional<Wish> WishServedBy(CPlayState& play, const CItemObject& item) {
    for (const Wish& wish : Wishes(play)) {
        if (wish.coveredBy == &item) return wish;
    }
    return std::nullopt;
}

// How long the seated customer waits before she walks out.
inline int PatienceMs(const CCustomer& customer) {
    return std::max(0, customer.GetHeartCount() - 1) * customer.GetHeartDecreaseMs() + customer.GetHeartTimerMs();
}

// About how long a wish takes from a free fabricator into her hands: each machine's work, and a
// walk after each.
inline int MakingMs(CPlayState& play, const CItemDesc& wish) {
    // A walk between two stations of the floor, or on to a dock, is about this long.
    constexpr float kWalk = 250.0f;
    const int walkMs = int(kWalk / std::max(play.GetPlayer()->GetWalkVelocity(), 1.0f) * 1000.0f);
    const auto work = [](const char* name) {
        const CMachineObject* machine = tour::Machine(name);
        return machine ? std::max(machine->GetWorkTime(), 0) : 0;
    };
    int ms = work("Fabricator") + walkMs;
    if (wish.itemId != -1) ms += work("Patternizer") + walkMs;
    if (wish.doodadId != -1) ms += work("Doodazzler") + walkMs;
    return ms;
}

// The wish to make next: the most impatient customer's that nothing on its way serves and that
// reaches her before she walks out; when none would, the most patient one's (a treat may keep
// her).
inline std::optional<CItemDesc> NextWishToMake(CPlayState& play) {
    const std::vector<Wish> wishes = Wishes(play);
    const Wish* mostPatient = nullptr;
    for (const Wish& wish : wishes) {
        if (wish.covered) continue;
        if (PatienceMs(*wish.customer) >= MakingMs(play, wish.desc)) return wish.desc;
        if (!mostPatient || PatienceMs(*wish.customer) > PatienceMs(*mostPatient->customer)) mostPatient = &wish;
    }
    return mostPatient ? std::optional<CItemDesc>(mostPatient->desc) : std::nullopt;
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
    return product && !WishServedBy(play, *product) ? product : nullptr;
}

}  // namespace autopilot
