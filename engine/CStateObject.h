// An object with a small state machine and a countdown timer: the base of everything on a screen
// that acts over time.
#pragma once

#include <cstdint>

#include "engine/CObject.h"

namespace Velox {

class CStateObject : public CObject {
public:
    // Milliseconds of one engine update.
    static constexpr int32_t kStepMs = 16;

    CStateObject() = default;
    ~CStateObject() override;

    // Moves to the wanted state (stateChanged is true for exactly this update) and lowers a running
    // timer by one step. Derived classes call this first and then act on stateChanged.
    void Update() override;
    virtual int GetState() const { return currentState; }

    bool stateChanged = false;
    int32_t currentState = -1;
    // Taken at the next update. Starts at -1 so that an object whose constructor asks for nothing
    // stays in its first state instead of reading an unset value.
    int32_t wantedState = -1;
    // A wait in milliseconds: lowered while positive, so it may end below zero and stays there.
    int32_t timerMs = 0;
};

}  // namespace Velox
