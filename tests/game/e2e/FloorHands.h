// The autopilot's hands on a shop day's floor: a planned move carried out by mouse as the event
// pump sends it, a click only where it reaches its target alone and the lessons of the moment let
// it through, a drag pressed, moved and let go over its dock. After each move the hands wait
// until the floor has taken it.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "FloorPlan.h"
#include "GameDriver.h"
#include "TourSteps.h"
#include "engine/CMessageSniffer.h"

namespace autopilot {

class FloorHands {
public:
    FloorHands(GameRun& run, GameDriver& game) : run_(run), game_(game) {}

    // A new day: its drop points are found again, and times in traces count from now.
    void NewDay() {
        dropPoints_.clear();
        dayStart_ = run_.Now();
    }
    // Whatever was under way is let go (the screen changed).
    void Forget() { pending_ = {}; }
    // The floor is left to take what a screen button did for that long.
    void WaitFor(uint32_t ms) { pending_ = {Pending::kClick, nullptr, {0, 0}, run_.Now() + ms}; }

    // Carries a drag on; false while something asked of the floor is still to show.
    bool Ready() {
        using platform::NativeEventType;
        switch (pending_.kind) {
            case Pending::kNone: return true;
            case Pending::kClick:
                if (run_.Now() < pending_.until) return false;
                pending_ = {};
                return true;
            case Pending::kDragPressed:
                if (pending_.customer->currentState == CCustomer::kDragged) {
                    game_.Mouse(NativeEventType::MouseMove, pending_.drop);
                    pending_.kind = Pending::kDragMoved;
                    pending_.until = run_.Now() + 2000;
                } else if (run_.Now() > pending_.until) {
                    game_.Mouse(NativeEventType::MouseUp, pending_.drop);
                    pending_ = {};
                }
                return false;
            case Pending::kDragMoved: {
                const TVec2 at = pending_.customer->position;
                const bool over =
                    std::abs(at.x - float(pending_.drop.x)) <= 1.0f && std::abs(at.y - float(pending_.drop.y)) <= 1.0f;
                if (over || run_.Now() > pending_.until) {
                    game_.Mouse(NativeEventType::MouseUp, pending_.drop);
                    WaitFor(100);
                }
                return false;
            }
        }
        return true;
    }

    // The first of the moves that can be made now is made; false when none can.
    bool DoFirst(const std::vector<FloorMove>& moves) {
        for (const FloorMove& move : moves) {
            if (Do(move)) return true;
        }
        return false;
    }

private:
    // What was asked of the floor last, and until when the hands wait for it to show.
    struct Pending {
        enum Kind { kNone, kClick, kDragPressed, kDragMoved } kind = kNone;
        CCustomer* customer = nullptr;
        TPoint drop{0, 0};
        uint32_t until = 0;
    };

    // What lets the floor's clicks through at the moment: the lessons, while they watch them.
    static Velox::CMessageSniffer* ClickRule() {
        CPlayState* play = tour::Play();
        return play && play->objects ? play->objects->GetSniffer() : nullptr;
    }

    bool Do(const FloorMove& move) {
        Velox::CMessageSniffer* rule = ClickRule();
        switch (move.kind) {
            case FloorMove::kClick: {
                if (rule && !rule->AllowMouseUp(move.target)) return false;
                const std::optional<TPoint> at = tour::NearClickPointOf(move.target);
                if (!at) return false;
                ClickAt(move, *at);
                return true;
            }
            case FloorMove::kClickAt:
                if (!tour::ClickReaches(move.target, move.at)) return false;
                ClickAt(move, move.at);
                return true;
            case FloorMove::kDrag: {
                auto* customer = static_cast<CCustomer*>(move.target);
                if (rule && !rule->AllowMouseDown(customer)) return false;
                const std::optional<TPoint> from = tour::NearClickPointOf(customer);
                std::optional<TPoint>& drop = dropPoints_[move.dock];
                if (!drop) drop = tour::DropPointOf(move.dock);
                if (!from || !drop) return false;
                Trace(move, *from);
                game_.Mouse(platform::NativeEventType::MouseMove, *from);
                game_.Mouse(platform::NativeEventType::MouseDown, *from);
                pending_ = {Pending::kDragPressed, customer, *drop, run_.Now() + 500};
                return true;
            }
        }
        return false;
    }

    void ClickAt(const FloorMove& move, TPoint at) {
        Trace(move, at);
        game_.ClickAt(at);
        WaitFor(120);
    }

    // AUTOPILOT_TRACE=2 tells every move on the floor.
    void Trace(const FloorMove& move, TPoint at) const {
        const char* trace = std::getenv("AUTOPILOT_TRACE");
        if (!trace || std::string(trace) != "2") return;
        std::fprintf(stderr, "%7u ms: %s: %s %s at (%d, %d)\n", run_.Now() - dayStart_, move.why,
                     typeid(*move.target).name(), move.target->name.CStr(), at.x, at.y);
    }

    GameRun& run_;
    GameDriver& game_;
    Pending pending_;
    uint32_t dayStart_ = 0;
    std::map<CClientDock*, std::optional<TPoint>> dropPoints_;
};

}  // namespace autopilot
