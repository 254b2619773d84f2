// One running effect: a drawable image moved, turned, scaled and faded by a list of numbered
// steps, with a life counter; and the description a caller fills to start one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/CEffectListener.h"
#include "framework/core/TColor.h"

class TTexture;

namespace Velox {

// Names one effect for as long as it runs; a holder tests it instead of keeping a pointer that
// goes stale when the effect ends.
struct CEffectHandle {
    uint64_t id = 0;
    friend bool operator==(const CEffectHandle&, const CEffectHandle&) = default;
};

struct CEffectDesc {
    // A data word holding a float, as most steps read them.
    static uint32_t Word(float value);
    // A data word holding an integer, as the step that places and aims the drawable reads them.
    static uint32_t Word(int32_t value);

    std::shared_ptr<TTexture> drawable;
    // Updated but not drawn.
    uint8_t hidden = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t alpha = 255;
    // Degrees.
    float angle = 0.0f;
    float scale = 1.0f;
    // Lowered by 10 every update; the effect ends when it reaches exactly 0.
    int32_t counter = 0;
    // 0 to 9; any other number gives an effect without steps.
    int32_t preset = 0;
    // Words for the steps that read data (motion, waypoints, positions).
    std::vector<uint32_t> data;
    CEffectListener* listener = nullptr;
    uintptr_t listenerWord = 0;
};

struct CEffect {
    // Bits of waitMask: what must hold before the next step starts.
    static constexpr uint32_t kWaitX = 0x01, kWaitY = 0x02, kWaitAlpha = 0x04, kWaitAngle = 0x08, kWaitScale = 0x10,
                              kWaitCounter = 0x20, kWaitNone = 0x40;
    // Bits of keepMask: the rates that survive into the next step.
    static constexpr uint32_t kKeepDx = 0x01, kKeepDy = 0x02, kKeepAx = 0x04, kKeepAy = 0x08, kKeepAlpha = 0x10,
                              kKeepAngle = 0x20, kKeepScale = 0x40;

    CEffectHandle GetHandle() const { return {id}; }

    std::vector<int32_t> steps;
    uint32_t hidden = 0;
    float x = 0.0f, y = 0.0f;
    // 0 to 255.
    float alpha = 0.0f;
    // Degrees.
    float angle = 0.0f;
    float scale = 1.0f;
    int32_t counter = 0;
    float dx = 0.0f, dy = 0.0f, dAlpha = 0.0f, dAngle = 0.0f, dScale = 0.0f;
    float ax = 0.0f, ay = 0.0f, aScale = 0.0f;
    uint32_t waitMask = 0;
    uint32_t keepMask = 0;
    float targetX = 0.0f, targetY = 0.0f, targetAlpha = 0.0f, targetAngle = 0.0f, targetScale = 0.0f;
    int32_t targetCounter = 0;
    // The index of the next step.
    uint32_t stepIndex = 0;
    std::shared_ptr<TTexture> drawable;
    // What a text effect's picture shows: the colour of its letters, outline aside, and their size
    // in pixels (0 for an effect that is no text).
    TColor textColour;
    int textSize = 0;
    std::vector<uint32_t> data;
    // Null when no listener was given; points at null once the listener is gone.
    std::shared_ptr<CEffectListener* const> listener;
    uintptr_t listenerWord = 0;

    uint64_t id = 0;
    // A step read past the data: said once in the log per effect.
    bool shortDataLogged = false;
};

}  // namespace Velox
