/*
 * Moves the object into the state asked for through wantedState at the next update, and lowers a
 * running timer by one step.
 */
#include "engine/CStateObject.h"

namespace Velox {

CStateObject::~CStateObject() = default;

void CStateObject::Update() {
    stateChanged = false;
    if (wantedState != currentState) {
        stateChanged = true;
        currentState = wantedState;
    }
    if (timerMs > 0) timerMs -= kStepMs;
}

}  // namespace Velox
