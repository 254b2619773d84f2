/*
 * Runs the day clock. A face with a turning hand counts down the day's seconds through the state
 * object's timer. When time is up it stops customer spawning, waits for the floor to go idle, runs
 * a closing delay and ends the day. GetInstance returns the most recently constructed clock until
 * that clock is destroyed.
 */
#include "game/shopfloor/CClockObject.h"

#include <numbers>

#include "framework/core/TXmlNode.h"
#include "framework/graphics/TSprite.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/ClampedMath.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/FloorDefinitions.h"

namespace {
CClockObject* currentClock = nullptr;
}

CClockObject::CClockObject() { currentClock = this; }

CClockObject::~CClockObject() {
    if (currentClock == this) currentClock = nullptr;
}

CClockObject* CClockObject::GetInstance() { return currentClock; }

bool CClockObject::Init(int id, float x, float y, int seconds) {
    position = TVec2(x, y);
    // Seconds are held as milliseconds, clamped to int: 90 gives 90000.
    totalMs_ = ClampToInt(int64_t(seconds) * 1000);
    timerMs = totalMs_;
    wantedState = kRunning;
    LoadDefinition(id);
    flags = kUpdated | kVisible;
    SetLayer(32);
    return true;
}

bool CClockObject::LoadDefinition(int id) {
    TXmlNode document;
    TXmlNode* clock = FindDefinition(document, kDefinitionFile, "clocks", "clock", id);
    if (clock == nullptr) return false;
    TXmlNode empty;
    const TXmlNode* art = clock->FindChild("art");
    // A clock without an art element reads its attributes from an empty node instead.
    if (art == nullptr) art = &empty;
    sprite = CreateSprite(art->GetAttribute("face"), 0.0f, 0.0f);
    SetSizeFromSprite();
    handPos_ = ParsePoint(art->GetAttribute("hand_pos"));
    hand_ = CreateSprite(art->GetAttribute("hand"), handPos_.x, handPos_.y);
    sprite->AddChild(hand_);
    return true;
}

void CClockObject::Hide() {
    flags &= ~kVisible;
    wantedState = kHidden;
}

void CClockObject::ShowAndRun() {
    // Only a hidden clock restarts; on a running clock the countdown is left alone.
    if (!IsHidden()) return;
    flags |= kVisible;
    timerMs = totalMs_;
    wantedState = kRunning;
}

float CClockObject::GetHandAngle() const {
    if (totalMs_ <= 0) return 0.0f;
    const double elapsed = double(totalMs_) - double(timerMs);
    // With half the time gone the angle is pi, a half turn; it grows from 0 to 2 pi over the day.
    return static_cast<float>(2.0 * std::numbers::pi * elapsed / double(totalMs_));
}

void CClockObject::Update() {
    Velox::CStateObject::Update();
    CLevel* level = CLevel::GetInstance();
    switch (currentState) {
        case kRunning:
            if (hand_) {
                TMat3 turn;
                turn.Rotate(GetHandAngle());
                hand_->GetDrawSpec().matrix = turn;
            }
            // Time is up when less than one millisecond remains.
            if (timerMs < 1) wantedState = kTimeUp;
            break;
        case kTimeUp:
            // Spawning stops once, on entering the state; after that the clock checks every frame
            // whether the floor is idle.
            if (stateChanged && level) level->StopCustomerSpawning();
            if (level && level->IsFloorIdle()) wantedState = kClosing;
            break;
        case kClosing:
            if (stateChanged) {
                // Entering the closing state restarts the timer at kClosingMs, and EndDay runs
                // when it runs out.
                timerMs = kClosingMs;
            } else if (timerMs < 1) {
                if (level) level->EndDay();
                wantedState = kEnded;
            }
            break;
        default: break;
    }
}
