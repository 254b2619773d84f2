// The numbered steps of effects and the ten step lists (presets) callers choose from.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/CEffect.h"
#include "engine/RandomSource.h"

namespace Velox {

// The step ids of a preset; none for a number outside 0 to 9.
std::vector<int32_t> EffectPresetSteps(int32_t preset);

// Takes the effect's next step (or none when its list is used up; step 1 starts the list again),
// clears the rates it does not keep and applies the step.
void StartNextEffectStep(CEffect& effect, const RandomSource& random);

// One update of a running effect: takes the next step when the current one's wait holds, then
// counts down and moves. The caller handles an effect whose counter has reached 0.
void AdvanceEffect(CEffect& effect, const RandomSource& random);

}  // namespace Velox
