// One line for one step of a replayed day: time, money, tips, draws taken and every floor object
// with its state, and for each kind what a player of the day sees of it: customers with their
// mood, hearts, wish and what they wait for; the queue and the docks with the customers they hold,
// their colour chains and counters; the player with its walk and hands; each station with what it
// holds. Customers are named by the order they came in (c1, c2, ...), so that the queue and the
// docks can say who stands where.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

#include "engine/CParticleEngine.h"
#include "engine/CTextObject.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TTextGraphic.h"
#include "framework/ui/TText.h"
#include "framework/ui/TWindowManager.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CPlayState.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CRackObject.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "game/shopfloor/CTipObject.h"
#include "game/shopfloor/CTreatObject.h"
#include "game/shopfloor/LiveTipCount.h"

// Printf-style formatting into a std::string. The attribute lets the compiler check the format
// against its arguments.
inline std::string DayFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string DayFormat(const char* format, ...) {
    // vsnprintf cuts each formatted piece at 511 characters, so long names or texts are truncated
    // rather than overrun.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

// Only the customer names survive between steps. Everything else in a line is read fresh from the
// play screen each time Of is called.
class DayDigest {
public:
    // Customers seen for the first time get the next name: called on every step, so that names
    // do not depend on which steps are written out.
    void Track(CPlayState& play) { NameCustomers(play); }

    // The line of the step (after Track).
    std::string Of(int step, CPlayState& play) const {
        const CLevel& level = *play.GetLevel();
        const FloorObjects& floor = level.GetFloor();
        // The header shows floor time, the level's money, tips and goal, the live tip count, draws
        // taken, the paused and ended flags, the open modals and the stars.
        std::string line = DayFormat(
            "%d: t=%u money=%d tips=%d goal=%d live=%d draws=%llu paused=%d ended=%d modals=%zu stars=%zu", step,
            play.GetFloorTime(), level.GetMoney(), level.GetTips(), level.GetGoal(), GetLiveTipCount(),
            static_cast<unsigned long long>(play.GetDrawsTaken()), play.paused ? 1 : 0, level.HasDayEnded() ? 1 : 0,
            TWindowManager::GetInstance()->GetModals().size(), floor.stars.size());
        // Objects are written in the object manager's order, so a change in that order changes the
        // line.
        for (const Velox::CObject* object : play.objects->GetObjects()) line += Object(*object);
        // Each emitter slot shows its particle count and, when it has any, the first particle's
        // position to three decimals.
        for (int slot = 0; slot < play.particles->GetEmitterCount(); ++slot) {
            const Velox::CParticleEmitter& emitter = play.particles->GetEmitter(slot);
            line += DayFormat(" (emitter %d: %zu", slot, emitter.particles.size());
            if (!emitter.particles.empty()) {
                line += DayFormat(" first %.3f,%.3f", emitter.particles.front().x, emitter.particles.front().y);
            }
            line += ")";
        }
        line += DayFormat(" effects=%zu", play.effects->GetEffects().size());
        return line;
    }

    // "c3", or "-" for none.
    std::string NameOf(const Velox::CObject* customer) const {
        // An object that is not a tracked customer gives "-".
        const auto found = names_.find(customer);
        return found == names_.end() ? "-" : "c" + std::to_string(found->second);
    }

private:
    // An item is written as base/tint/item/doodad$value, and a null item as "-".
    static std::string Item(const CItemObject* item) {
        if (item == nullptr) return "-";
        const CItemDesc desc = item->GetDesc();
        return DayFormat("%d/%d/%d/%d$%d", desc.baseId, desc.tintId, desc.itemId, desc.doodadId, desc.value);
    }
    static std::string Hands(const std::vector<CItemObject*>& items) {
        std::string held = "{";
        // Items are separated by single spaces inside braces, so empty hands give "{}".
        for (size_t i = 0; i < items.size(); ++i) held += (i ? " " : "") + Item(items[i]);
        return held + "}";
    }

    // Customers keep their names while they are on the floor; a name is never given twice.
    void NameCustomers(CPlayState& play) {
        // The map is rebuilt from the objects present. Customers who left drop out, those still
        // there keep their number, and new ones get ++lastName_. Example: with c1 and c2 on the
        // floor, c1 leaves and a customer arrives, which makes it c3, never c1 again.
        std::map<const Velox::CObject*, int> present;
        for (const Velox::CObject* object : play.objects->GetObjects()) {
            // Only CCustomer objects get names.
            if (dynamic_cast<const CCustomer*>(object) == nullptr) continue;
            const auto known = names_.find(object);
            present[object] = known != names_.end() ? known->second : ++lastName_;
        }
        names_ = std::move(present);
    }

    std::string Object(const Velox::CObject& object) const {
        // Every object shows its name, flags in hex, layer, depth and position to two decimals.
        // The checks below are independent, so an object of several kinds gets each matching part,
        // in this order.
        std::string line = DayFormat(" [%s f=%x l=%d d=%d at %.2f,%.2f", object.name.CStr(), object.flags, object.layer,
                                     object.depth, object.position.x, object.position.y);
        if (const auto* state = dynamic_cast<const Velox::CStateObject*>(&object)) {
            // A state object adds its current state, wanted state and timer in ms.
            line += DayFormat(" s=%d w=%d timer=%d", state->currentState, state->wantedState, state->timerMs);
        }
        if (const auto* clock = dynamic_cast<const CClockObject*>(&object)) line += DayFormat(" hand=%.4f", clock->GetHandAngle());
        if (const auto* tip = dynamic_cast<const CTipObject*>(&object)) line += DayFormat(" claimed=%d", tip->IsClaimed());
        if (const auto* text = dynamic_cast<const Velox::CTextObject*>(&object)) {
            // A text object adds its window's text in quotes.
            line += DayFormat(" \"%s\"", text->GetTextWindow()->GetText().CStr());
        }
        if (const auto* customer = dynamic_cast<const CCustomer*>(&object)) line += Customer(*customer);
        if (const auto* queue = dynamic_cast<const CCustomerQueue*>(&object)) {
            line += DayFormat(" queue n=%d", queue->GetCustomerCount());
            // Each queue place is given by its customer's name, or "-" when the place holds no
            // tracked customer.
            for (const CCustomer* placed : queue->GetPlaces()) line += " " + NameOf(placed);
        }
        if (const auto* dock = dynamic_cast<const CClientDock*>(&object)) {
            const TTextGraphic* counter = dock->GetCounterText();
            // The dock shows its seated customer's name, colour, pad state and chain. A missing
            // counter text is written as empty quotes.
            line += DayFormat(" dock %s colour=%d pad=%d chain=%d counter=\"%s\"", NameOf(dock->GetCustomer()).c_str(),
                              dock->GetColor(), dock->GetPadState(), dock->GetChain(),
                              counter ? counter->GetText().CStr() : "");
        }
        if (const auto* player = dynamic_cast<const CPlayer*>(&object)) {
            const CPlayerTarget& target = player->GetCurrentTarget();
            // The player shows its target point, the number of queued targets, facing, chain count
            // and the items in its hands.
            line += DayFormat(" player to %d,%d queued=%zu facing=%d chain=%d hands=%s", target.x, target.y,
                              player->GetQueue().size(), player->GetDirection(), player->GetChainCount(),
                              Hands(const_cast<CPlayer*>(player)->GetHands()).c_str());
        }
        if (const auto* machine = dynamic_cast<const CMachineObject*>(&object)) {
            // A machine with no job is written as "-". Its product goes through Item, so an empty
            // product is also "-".
            line += DayFormat(" job=%s product=%s", machine->GetJob() ? machine->GetJob()->name.CStr() : "-",
                              Item(machine->GetProduct()).c_str());
        }
        if (const auto* button = dynamic_cast<const CButtonObject*>(&object)) {
            line += " taken=" + Item(button->GetTakenItem());
        }
        if (const auto* stand = dynamic_cast<const CAccessoryObject*>(&object)) {
            // The stand gives the id of its selected slot, then each slot's id and occupied flag.
            line += DayFormat(" selected=%d shows", stand->GetSelectedSlot().id);
            for (const AccessorySlot& slot : stand->GetSlots()) line += DayFormat(" %d:%d", slot.id, slot.occupied);
        }
        if (const auto* treats = dynamic_cast<const CTreatObject*>(&object)) {
            line += DayFormat(" treats=%zu", treats->GetShownTreats().size());
        }
        if (const auto* mannequin = dynamic_cast<const CMannequinObject*>(&object)) {
            line += " wears";
            // Every one of the kMannequinSlots slots is written, empty ones as "-".
            for (int slot = 0; slot < kMannequinSlots; ++slot) line += " " + Item(mannequin->GetSlot(slot));
        }
        if (const auto* rack = dynamic_cast<const CRackObject*>(&object)) {
            line += " hangs";
            for (const RackHanger& hanger : rack->GetHangers()) line += " " + Item(hanger.item);
        }
        if (const auto* bin = dynamic_cast<const CRecyclingObject*>(&object)) {
            const auto& toss = bin->GetAnimSprite();
            // tossing=1 only when the bin has an animated sprite and IsPlaying(0) is true for it.
            // A bin without a sprite gives 0.
            line += DayFormat(" tossing=%d", toss && toss->IsPlaying(0) ? 1 : 0);
        }
        if (const auto* item = dynamic_cast<const CItemObject*>(&object)) {
            line += " item=" + Item(item);
            // An owner that is a tracked customer is named c<n>, and any other owner by its object
            // name.
            if (const Velox::CObject* owner = item->GetOwner()) {
                const std::string customer = NameOf(owner);
                line += " of " + (customer != "-" ? customer : std::string(owner->name.CStr()));
            }
        }
        if (const auto* station = dynamic_cast<const CStation*>(&object)) {
            // Every station also shows whether its checkmark is up.
            line += DayFormat(" check=%d", station->IsCheckmarkShown() ? 1 : 0);
        }
        return line + "]";
    }

    std::string Customer(const CCustomer& customer) const {
        // A customer adds its name, mood, hearts, heart timer, wished item, delivered out of
        // quantity, and payment.
        std::string line = DayFormat(" %s mood=%d hearts=%d heart_ms=%d wish=%s got=%d/%d pays=%d", NameOf(&customer).c_str(),
                                     customer.GetCurrentMood(), customer.GetHeartCount(), customer.GetHeartTimerMs(),
                                     Item(customer.GetRequestItem()).c_str(), customer.GetDelivered(),
                                     customer.GetQuantity(), customer.GetPayment());
        // The asked accessory id is written only while the customer is in kAskingForAccessory.
        if (customer.currentState == CCustomer::kAskingForAccessory) line += DayFormat(" asks=%d", customer.GetAccessoryId());
        if (customer.HasMannequinBonus()) line += " mannequin";
        // The count of tips still in flight appears only when there are any.
        if (!customer.GetPendingTips().empty()) line += DayFormat(" tips_flying=%zu", customer.GetPendingTips().size());
        return line;
    }

    // Each customer on the floor maps to its number, and lastName_ is the last number handed out,
    // so numbering starts at c1.
    std::map<const Velox::CObject*, int> names_;
    int lastName_ = 0;
};
