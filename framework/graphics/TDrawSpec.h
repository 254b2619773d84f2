// Where and how a texture is drawn: the record every draw call carries and that sprites compose
// down their tree.
#pragma once

#include <cstdint>

#include "framework/core/TColor.h"
#include "framework/core/TMat3.h"
#include "framework/core/TVec2.h"
#include "framework/graphics/TRect.h"

struct TDrawSpec {
    enum Flags : uint32_t {
        kMirrorHorizontally = 1,
        kMirrorVertically = 2,
        kUseSource = 4,   // draw only the source rectangle
        kUseAnchor = 8,   // place the quad by the anchor instead of centring it
    };
    static constexpr uint32_t kMirrorFlags = kMirrorHorizontally | kMirrorVertically;
    // Leave the renderer's blend mode as it is; composed, take the parent's.
    static constexpr int kInheritBlend = -1;

    // From the quad to the screen, row vectors: the translation is the third row.
    TMat3 matrix;
    TVec2 anchor;
    // Red, green and blue tint the texture; the colour's own alpha is not used.
    TColor colour{1.0f, 1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    TRect source;
    uint32_t flags = 0;
    int blendMode = kInheritBlend;

    // Identity scaled uniformly by scale (exactly 1 leaves it alone), translated to the position.
    TDrawSpec(const TVec2& position, float alpha, float scale, uint32_t flags);
    TDrawSpec(const TDrawSpec&) = default;
    TDrawSpec& operator=(const TDrawSpec&) = default;

    // These drawing settings under the parent's: the matrices multiplied (this one's transform
    // first), the alphas multiplied, mirroring toggled by the parent's, the blend mode inherited
    // when this one's is kInheritBlend. Anchor, colour and source are this one's own.
    TDrawSpec ComposedWith(const TDrawSpec& parent) const;
};
