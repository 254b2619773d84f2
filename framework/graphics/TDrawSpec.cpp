/*
 * Builds a draw record from a position, alpha and scale, and composes a child's record under its
 * parent's.
 */
#include "framework/graphics/TDrawSpec.h"

TDrawSpec::TDrawSpec(const TVec2& position, float alpha_, float scale, uint32_t flags_) : alpha(alpha_), flags(flags_) {
    if (scale != 1.0f) matrix.Scale(scale);
    matrix.m[2][0] = position.x;
    matrix.m[2][1] = position.y;
    matrix.m[2][2] = 1.0f;
}

TDrawSpec TDrawSpec::ComposedWith(const TDrawSpec& parent) const {
    TDrawSpec composed(*this);
    composed.matrix = matrix * parent.matrix;
    composed.alpha = alpha * parent.alpha;
    // Mirroring is an exclusive or: a horizontally mirrored child under a horizontally mirrored
    // parent draws unmirrored.
    composed.flags = flags ^ (parent.flags & kMirrorFlags);
    if (blendMode == kInheritBlend) composed.blendMode = parent.blendMode;
    return composed;
}
