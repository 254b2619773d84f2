// The autopilot's hands on a shop day's floor: a planned move carried out by mouse as the event
// pump sends it, a click only where it reaches its target alone and the lessons of the moment let
// it through, a drag pressed, moved and let go over its dock. After each move the hands wait
// until the floor has taken it.
#pragma once

#include <algorithm>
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
    // Whether one of the moves can be made now.
    bool CanDoOne(const std::vector<FloorMove>& moves) {
        return std::any_of(moves.begin(), moves.end(),
                           [this](const FloorMove& move) { return PointOf(move).has_value(); });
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

    // Where the mouse goes first for the move: where a click reaches its target alone, or where a
    // drag picks up its customer (and has a dock to drop her on); none when the move cannot be made
    // now.
    std::optional<TPoint> PointOf(const FloorMove& move) {
        Velox::CMessageSniffer* rule = ClickRule();
        switch (move.kind) {
            case FloorMove::kClick:
                if (rule && !rule->AllowMouseUp(move.target)) return std::nullopt;
                return tour::NearClickPointOf(move.target);
            case FloorMove::kClickAt:
                if (!tour::ClickReaches(move.target, move.at)) return std::nullopt;
                return move.at;
            case FloorMove::kDrag: {
                auto* customer = static_cast<CCustomer*>(move.target);
                if (rule && !rule->AllowMouseDown(customer)) return std::nullopt;
                const std::optional<TPoint> from = tour::NearClickPointOf(customer);
                std::optional<TPoint>& drop = dropPoints_[move.dock];
                if (!drop) drop = tour::DropPointOf(move.dock);
                if (!from || !drop) return std::nullopt;
                return from;
            }
        }
        return std::nullopt;
    }

    bool Do(const FloorMove& move) {
        const std::optional<TPoint> at = PointOf(move);
        if (!at) return false;
        if (move.kind != FloorMove::kDrag) {
            ClickAt(move, *at);
            return true;
        }
        Trace(move, *at);
        game_.Mouse(platform::NativeEventType::MouseMove, *at);
        game_.Mouse(platform::NativeEventType::MouseDown, *at);
        pending_ = {Pending::kDragPressed, static_cast<CCustomer*>(move.target), *dropPoints_[move.dock],
                    run_.Now() + 500};
        return true;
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
