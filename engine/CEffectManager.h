// The effects of one game screen: started from descriptions (or from a text), updated every 16 ms
// and drawn above the objects and particles, in the order they were started.
#pragma once

#include <memory>
#include <vector>

#include "engine/CEffect.h"
#include "engine/RandomSource.h"
#include "framework/core/TColor.h"
#include "framework/core/TString.h"

namespace Velox {

class CEffectManager {
public:
    // Steps that pick random rates draw from random (by default the platform's generator).
    explicit CEffectManager(RandomSource random = PlatformRandom());
    // Removes every effect; no listener is told.
    virtual ~CEffectManager();
    CEffectManager(const CEffectManager&) = delete;
    CEffectManager& operator=(const CEffectManager&) = delete;

    // Starts an effect from the description and takes its first step. The pointer stays valid
    // until the effect ends or is removed; the handle, when asked for, tells whether it still runs.
    CEffect* AddEffect(const CEffectDesc& desc, CEffectHandle* handle = nullptr);
    // As AddEffect with the text, laid out in the font at fontSize with the alignment flags (1 =
    // centred) and, for an outline size above 0, outlined in the outline colour, as the drawable.
    // Inside a drawing pass, or for an empty text, the effect runs without a drawable.
    CEffect* AddTextEffect(const TString& text, const TString& font, const TColor& textColour,
                           const TColor& outlineColour, int outlineSize, int fontSize, uint32_t alignment,
                           const CEffectDesc& desc, CEffectHandle* handle = nullptr);

    // Nothing happens for an effect that is not running; the listener is not told.
    void RemoveEffect(CEffect* effect);
    void RemoveEffect(CEffectHandle handle);
    // Removes every effect; no listener is told.
    void Clear();
    bool IsAlive(CEffectHandle handle) const;
    // The running effect of the handle, or null.
    CEffect* Find(CEffectHandle handle) const;

    // One step of every effect. An effect whose counter has reached 0 leaves the list and then
    // tells its listener, who may start, remove or clear effects: those started begin with the
    // next update, those removed are not updated.
    void Update();
    // Every shown effect with a drawable, in starting order; only in 2-D drawing.
    void Draw();
    // One effect as Draw draws it.
    static void DrawEffect(const CEffect* effect);
    // Whether the effects would draw a different picture than at the last call: an effect shown,
    // gone, moved, turned, scaled, faded or given another drawable, however it came about (an
    // update, a start, a removal, a holder writing its fields).
    bool TakePictureChange();

    // The running effects in starting order; during an update, ended and removed ones show as null.
    const std::vector<std::unique_ptr<CEffect>>& GetEffects() const { return effects_; }

private:
    // What drawing one effect reads, and which effect it was. The drawable is held, so that a
    // new picture cannot come at the address of one that went.
    struct DrawnEffect {
        uint64_t id;
        std::shared_ptr<TTexture> drawable;
        float x, y, alpha, angle, scale;
        friend bool operator==(const DrawnEffect&, const DrawnEffect&) = default;
    };

    static bool IsDrawn(const CEffect* effect);
    void Compact();

    RandomSource random_;
    std::vector<std::unique_ptr<CEffect>> effects_;
    uint64_t nextId_ = 1;
    int updateDepth_ = 0;
    // The effects drawn as the last TakePictureChange saw them, in drawing order.
    std::vector<DrawnEffect> reported_;
};

}  // namespace Velox
