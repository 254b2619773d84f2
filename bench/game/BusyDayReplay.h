// A shop day played as a busy user plays it, by the mouse at the play screen's handlers: the
// front customer of the line is dragged onto the first free client dock as soon as one is free,
// and the machines' buttons are clicked in turn, so that machines work, the player walks and
// items come out. The floor's generator is seeded: the same day replays step for step.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/game/GameStage.h"
#include "framework/core/TRandom.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayState.h"

class BusyDayReplay {
public:
    // Steps between two moves of the user.
    static constexpr int kStepsPerMove = 20;

    explicit BusyDayReplay(uint32_t seed) { random_.InitGenRand(seed); }

    // Opens the day with the floor's generator seeded; the play screen, or null.
    CPlayState* Open(GameStage& stage, int shopIndex, int levelIndex) {
        CPlayState::SetFloorRandom(&random_);
        CPlayState* play = stage.OpenDay(shopIndex, levelIndex);
        CPlayState::SetFloorRandom(nullptr);
        stage.Tick();
        return play;
    }

    // One step of the day, and on every kStepsPerMove-th the user's next move.
    void Step(GameStage& stage, CPlayState& play) {
        stage.Step();
        if (++steps_ % kStepsPerMove != 0) return;
        if (!SeatFrontCustomer(stage, play)) ClickNextButton(play);
    }

private:
    static TPoint At(TVec2 point) { return TPoint{int(point.x), int(point.y)}; }
    static void Click(CPlayState& play, TVec2 at) {
        play.OnMouseMove(At(at));
        play.OnMouseDown(At(at));
        play.OnMouseUp(At(at));
    }

    bool SeatFrontCustomer(GameStage& stage, CPlayState& play) {
        CClientDock* free = nullptr;
        for (CClientDock* dock : play.GetClientDocks()) {
            if (dock->GetCustomer() == nullptr) {
                free = dock;
                break;
            }
        }
        CCustomer* front = nullptr;
        for (Velox::CObject* object : play.objects->GetObjects()) {
            auto* customer = dynamic_cast<CCustomer*>(object);
            if (customer && customer->currentState == CCustomer::kQueued && customer->GetQueue() &&
                !customer->GetQueue()->GetPlaces().empty() && customer->GetQueue()->GetPlaces().front() == customer) {
                front = customer;
            }
        }
        if (free == nullptr || front == nullptr) return false;
        play.OnMouseMove(At(front->position));
        play.OnMouseDown(At(front->position));
        stage.Step();
        play.OnMouseMove(At(free->position));
        stage.Step();
        play.OnMouseUp(At(free->position));
        return true;
    }

    void ClickNextButton(CPlayState& play) {
        std::vector<CButtonObject*> buttons;
        for (Velox::CObject* object : play.objects->GetObjects()) {
            if (auto* button = dynamic_cast<CButtonObject*>(object)) buttons.push_back(button);
        }
        if (buttons.empty()) return;
        Click(play, buttons[size_t(clicks_++) % buttons.size()]->position);
    }

    TRandom random_;
    int steps_ = 0;
    int clicks_ = 0;
};
