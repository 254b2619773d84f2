/*
 * Runs an effect's list of numbered steps. StartNextEffectStep picks the next id, clears every
 * rate not marked to be kept, and lets ApplyStep set new rates, targets and wait bits;
 * AdvanceEffect, called once per update, starts the next step when the wait bits hold and then
 * moves every channel by its rate. Steps read data words through DataWord, which gives 0 past the
 * end.
 */
#include "engine/CEffectSteps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/FloatToInt.h"
#include "framework/core/DebugLog.h"
#include "framework/graphics/TTexture.h"

namespace Velox {

namespace {

// Two waypoint steps move the drawable; the list then starts again (1).
const std::vector<int32_t> kPresets[] = {
    {2, 15, 18}, {2, 16, 18}, {31, 31, 1}, {6, 4, 11, 12}, {23}, {17}, {3, 22, 12}, {9}, {2, 24, 25, 26}, {7, 8, 28, 29},
};

// A data word; past the end of the data (or with none) 0, said once per effect.
uint32_t DataWord(CEffect& effect, size_t index) {
    if (index < effect.data.size()) return effect.data[index];
    if (!effect.shortDataLogged) {
        effect.shortDataLogged = true;
        DebugLog("Effect: a step reads data word %u of %u; reading 0", unsigned(index), unsigned(effect.data.size()));
    }
    return 0;
}

float DataFloat(CEffect& effect, size_t index) { return std::bit_cast<float>(DataWord(effect, index)); }

int32_t DataInt(CEffect& effect, size_t index) { return std::bit_cast<int32_t>(DataWord(effect, index)); }

// A random word reduced to 0 .. range - 1, as a signed number.
int32_t RandomBelow(const RandomSource& random, uint32_t range) { return int32_t(random() % range); }

// Keeps step 27's target inside the int32 range when the counter is already near its bottom.
int32_t ClampToInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Heads for (targetX, targetY) in as many updates as the time (data word 2, in ms) holds tens;
// at least one, so a short or missing time arrives at once.
void HeadForWaypoint(CEffect& effect, size_t first) {
    effect.targetX = DataFloat(effect, first);
    effect.targetY = DataFloat(effect, first + 1);
    // Example: x from 100 to a target of 200 in 500 ms gives 50 updates and dx 2; a time of 5 ms
    // truncates to 0 updates, is raised to 1, and dx is the whole distance.
    const int32_t updates = std::max(TruncateToInt32(double(DataFloat(effect, first + 2)) / 10.0), 1);
    effect.dx = (effect.targetX - effect.x) / float(updates);
    effect.dy = (effect.targetY - effect.y) / float(updates);
    effect.waitMask = CEffect::kWaitX | CEffect::kWaitY;
}

// position is the step's place in the list; only step 31 reads it.
void ApplyStep(CEffect& effect, int32_t id, uint32_t position, const RandomSource& random) {
    CEffect& e = effect;
    switch (id) {
    // Fixed rates from data words 0 and 1, kept into later steps; kWaitNone lets the next step
    // start at the next update. Preset 0 runs this, then step 15 while the drift goes on, then
    // step 18.
    case 2:
        e.dx = DataFloat(e, 0);
        e.dy = DataFloat(e, 1);
        e.keepMask |= CEffect::kKeepDx | CEffect::kKeepDy;
        e.waitMask = CEffect::kWaitNone;
        break;
    case 3:
        // Alpha 0 reaches 255 after 100 updates; the target is not waited on, and the clamp in
        // AdvanceEffect holds alpha there while later steps run.
        e.dAlpha = 2.55f;
        e.targetAlpha = 255.0f;
        e.keepMask |= CEffect::kKeepAlpha;
        e.waitMask = CEffect::kWaitNone;
        break;
    case 4:
        e.dAngle = -4.8f;
        e.keepMask |= CEffect::kKeepAngle;
        e.waitMask = CEffect::kWaitNone;
        break;
    case 5:
        e.dScale = 0.005f;
        e.keepMask |= CEffect::kKeepScale;
        e.waitMask = CEffect::kWaitNone;
        break;
    case 6:
        e.dx = DataFloat(e, 0);
        e.dy = DataFloat(e, 1);
        e.ax = DataFloat(e, 2);
        e.ay = DataFloat(e, 3);
        e.keepMask |= CEffect::kKeepDx | CEffect::kKeepDy | CEffect::kKeepAx | CEffect::kKeepAy;
        e.waitMask = CEffect::kWaitNone;
        break;
    case 7:
        // RandomBelow gives 0 to 1439, so the rate lies between -4.8 and about 4.79 degrees per
        // update.
        e.dAngle = float(double(RandomBelow(random, 1440) - 720) / 150.0);
        e.keepMask |= CEffect::kKeepAngle;
        e.waitMask = CEffect::kWaitNone;
        break;
    case 8: {
        const int32_t first = RandomBelow(random, 40);
        e.dx = float(double(first) / 100.0 - 0.2);
        const int32_t second = RandomBelow(random, 40);
        e.dy = float(double(second) / 100.0 - 0.2);
        e.keepMask |= CEffect::kKeepDx | CEffect::kKeepDy;
        e.waitMask = CEffect::kWaitNone;
        break;
    }
    // In preset 7, where no rate is kept, x starts from rest at data word 0 (an integer word) and
    // gains 0.4 of speed per update.
    case 9:
        e.ax = 0.4f;
        e.x = float(DataInt(e, 0));
        e.targetX = float(DataInt(e, 1));
        e.waitMask = CEffect::kWaitX;
        break;
    case 11:
        e.dScale = 0.04f;
        e.targetScale = 2.0f;
        e.waitMask = CEffect::kWaitScale;
        break;
    case 12:
        e.dScale = -0.024f;
        e.targetScale = 1.0f;
        e.waitMask = CEffect::kWaitScale;
        break;
    case 13:
        // Holds until the counter, falling 10 per update, comes down to 1000.
        e.targetCounter = 1000;
        e.waitMask = CEffect::kWaitCounter;
        break;
    case 14:
        // A drawable 100 wide starts at x -50 and moves 4 per update towards 400.
        e.x = -float((e.drawable ? e.drawable->GetWidth() : 0) / 2);
        e.dx = 4.0f;
        e.targetX = 400.0f;
        e.waitMask = CEffect::kWaitX;
        break;
    case 15:
        e.dScale = 0.016f;
        e.targetScale = 1.0f;
        e.dAlpha = 8.16f;
        e.targetAlpha = 255.0f;
        e.dAngle = -8.0f;
        e.targetAngle = -360.0f;
        // Each channel stops at its own target and the step ends when all three have; the angle,
        // at -8 per update from 0, needs 45 updates.
        e.waitMask = CEffect::kWaitAlpha | CEffect::kWaitAngle | CEffect::kWaitScale;
        break;
    case 16:
        // The scale rate itself grows by 0.001024 every update, so the growth speeds up.
        e.aScale = 0.001024f;
        e.dScale = 0.001024f;
        e.targetScale = 1.0f;
        e.waitMask = CEffect::kWaitScale;
        break;
    case 17:
        e.dAlpha = 5.1f;
        e.targetAlpha = 255.0f;
        e.waitMask = CEffect::kWaitAlpha;
        break;
    case 18:
        e.dAlpha = -2.55f;
        e.targetAlpha = 0.0f;
        e.waitMask = CEffect::kWaitAlpha;
        break;
    case 19:
        e.angle = 0.0f;
        e.dAngle = -6.0f;
        e.targetCounter = 2000;
        e.waitMask = CEffect::kWaitCounter;
        break;
    case 20:
        e.angle = 0.0f;
        e.dAngle = 3.6f;
        e.targetAngle = 360.0f;
        e.waitMask = CEffect::kWaitAngle;
        break;
    case 21:
        e.dAlpha = -2.55f;
        e.targetAlpha = 0.0f;
        e.angle = 0.0f;
        e.dAngle = -5.0f;
        // The turn has no target: it goes on until alpha reaches 0, 100 updates from 255.
        e.waitMask = CEffect::kWaitAlpha;
        break;
    case 22:
        e.aScale = 0.004f;
        e.targetScale = 1.4f;
        e.waitMask = CEffect::kWaitScale;
        break;
    case 23:
        e.dAlpha = 5.1f;
        e.targetAlpha = 255.0f;
        e.dScale = -0.024f;
        e.targetScale = 1.0f;
        e.angle = 0.0f;
        e.dAngle = 7.0f;
        e.targetAngle = 360.0f;
        e.waitMask = CEffect::kWaitAlpha | CEffect::kWaitAngle | CEffect::kWaitScale;
        break;
    case 24:
        e.dScale = -0.024f;
        e.targetScale = 0.6f;
        e.waitMask = CEffect::kWaitScale;
        break;
    case 25:
        e.dScale = 0.024f;
        e.targetScale = 1.0f;
        e.waitMask = CEffect::kWaitScale;
        break;
    case 26:
        e.dScale = -0.024f;
        e.targetScale = 0.4f;
        e.dAlpha = -4.0f;
        e.targetAlpha = 0.0f;
        e.waitMask = CEffect::kWaitAlpha | CEffect::kWaitScale;
        break;
    case 27:
        // Example: counter 5000 and a draw of 300 give a target of 4700, reached 30 updates later.
        e.targetCounter = ClampToInt32(int64_t(e.counter) - RandomBelow(random, 1000));
        e.waitMask = CEffect::kWaitCounter;
        break;
    case 28:
        e.dAlpha = float(double(RandomBelow(random, 712) + 255) / 100.0);
        e.targetAlpha = 255.0f;
        e.waitMask = CEffect::kWaitAlpha;
        break;
    case 29:
        e.dAlpha = -10.24f;
        e.targetAlpha = 0.0f;
        e.waitMask = CEffect::kWaitAlpha;
        break;
    case 30:
        HeadForWaypoint(e, 0);
        break;
    case 31:
        // Waypoint n reads words 3n to 3n+2. In preset 2, {31, 31, 1}, the first 31 reads words 0
        // to 2, the second words 3 to 5, and the 1 returns to the first, so the drawable shuttles
        // between two waypoints.
        HeadForWaypoint(e, size_t(position) * 3);
        break;
    default:
        // 0 (no step), 10 and unknown ids: the effect keeps its kept rates and stays here.
        break;
    }
}

// Whether the next move of value by rate would not bring it closer to target.
bool Reached(float value, float rate, float target) { return std::fabs(target - value) <= std::fabs(target - (value + rate)); }

// Checks the wait bits of the current step; each channel that has reached its target is set to
// it and stops. True when every bit holds.
bool WaitHolds(CEffect& e) {
    if (e.waitMask & CEffect::kWaitNone) return true;
    bool all = true;
    // X and Y pass their acceleration as extra, so the test uses the move the next update will
    // make once the rate has grown.
    const auto channel = [&](uint32_t bit, float& value, float& rate, float extra, float target) {
        if (!(e.waitMask & bit)) return;
        if (Reached(value, rate + extra, target)) {
            value = target;
            rate = 0.0f;
        } else {
            all = false;
        }
    };
    channel(CEffect::kWaitX, e.x, e.dx, e.ax, e.targetX);
    channel(CEffect::kWaitY, e.y, e.dy, e.ay, e.targetY);
    channel(CEffect::kWaitAlpha, e.alpha, e.dAlpha, 0.0f, e.targetAlpha);
    channel(CEffect::kWaitAngle, e.angle, e.dAngle, 0.0f, e.targetAngle);
    channel(CEffect::kWaitScale, e.scale, e.dScale, 0.0f, e.targetScale);
    if (e.waitMask & CEffect::kWaitCounter) {
        const int64_t left = int64_t(e.targetCounter) - e.counter;
        // The counter is not set to its target. With target 1000: at 1010 another 10 down brings
        // it nearer, so the wait goes on; at 1000 it would move away, so the wait holds.
        if (std::llabs(left + 10) < std::llabs(left)) all = false;
    }
    return all;
}

}  // namespace

std::vector<int32_t> EffectPresetSteps(int32_t preset) {
    if (preset < 0 || preset >= int32_t(std::size(kPresets))) return {};
    return kPresets[preset];
}

void StartNextEffectStep(CEffect& e, const RandomSource& random) {
    int32_t id = 0;
    uint32_t position = e.stepIndex;
    // Past the end of the list, and for an empty list, id stays 0: the effect keeps its kept rates
    // until its counter ends it.
    if (e.stepIndex < e.steps.size()) {
        id = e.steps[e.stepIndex];
        // Id 1 restarts the list: the first step runs again with position 0, and the list goes on
        // from its second entry.
        if (id == 1) {
            id = e.steps[0];
            position = 0;
            e.stepIndex = 1;
        } else {
            ++e.stepIndex;
        }
    }
    if (!(e.keepMask & CEffect::kKeepDx)) e.dx = 0.0f;
    if (!(e.keepMask & CEffect::kKeepDy)) e.dy = 0.0f;
    if (!(e.keepMask & CEffect::kKeepAx)) e.ax = 0.0f;
    if (!(e.keepMask & CEffect::kKeepAy)) e.ay = 0.0f;
    if (!(e.keepMask & CEffect::kKeepAlpha)) e.dAlpha = 0.0f;
    if (!(e.keepMask & CEffect::kKeepAngle)) e.dAngle = 0.0f;
    if (!(e.keepMask & CEffect::kKeepScale)) e.dScale = 0.0f;
    e.aScale = 0.0f;
    // A step that sets no wait bits, such as 0 or an unknown id, leaves this at 0, and
    // AdvanceEffect then never starts another step.
    e.waitMask = 0;
    ApplyStep(e, id, position, random);
}

void AdvanceEffect(CEffect& e, const RandomSource& random) {
    // The wait is tested against the values the previous update left, and the new step's rates
    // already move the channels in this same update.
    if (e.waitMask != 0 && WaitHolds(e)) StartNextEffectStep(e, random);
    // Stops at the bottom of the range: a counter that never meets 0 runs on instead of wrapping.
    if (e.counter >= std::numeric_limits<int32_t>::min() + 10) e.counter -= 10;
    // Acceleration goes into the rate before the move: preset 3 with dx 1 and ax 0.5 moves x by
    // 1.5 in its first update, then 2.
    e.dx += e.ax;
    e.dy += e.ay;
    e.dScale += e.aScale;
    e.x += e.dx;
    e.y += e.dy;
    // Only alpha is clamped; x, y, angle and scale have no bounds.
    e.alpha = std::clamp(e.alpha + e.dAlpha, 0.0f, 255.0f);
    e.angle += e.dAngle;
    e.scale += e.dScale;
}

}  // namespace Velox
