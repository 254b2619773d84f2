/*
 * Draws, sizes and places the base object's sprite, and derives the depth key the object manager
 * sorts by. Draw writes the object's position into the sprite's matrix before drawing, so the
 * sprite follows the object without being moved separately. ComputeDepthKey sets both depth and
 * layer from the box's lower edge.
 */
#include "engine/CObject.h"

#include "engine/FloatToInt.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"

namespace Velox {

CObject::~CObject() = default;

namespace {

// Writes only the translation row of the sprite's matrix, so a scale set by SetScale stays.
void SetTranslation(TSprite& sprite, float x, float y) {
    TMat3& matrix = sprite.GetDrawSpec().matrix;
    matrix.m[2][0] = x;
    matrix.m[2][1] = y;
    matrix.m[2][2] = 1.0f;
}

}  // namespace

void CObject::Draw() {
    if (!sprite) return;
    SetTranslation(*sprite, position.x, position.y);
    sprite->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

void CObject::SetSizeFromTexture(const std::shared_ptr<TTexture>& texture) {
    size = texture ? TVec2(float(texture->GetWidth()), float(texture->GetHeight())) : TVec2(0, 0);
}

void CObject::SetSizeFromSprite() { SetSizeFromTexture(sprite ? sprite->GetTexture() : nullptr); }

void CObject::SetScale(float s) {
    if (sprite) sprite->GetDrawSpec().matrix.Scale(s, s);
}

std::shared_ptr<TSprite> CObject::CreateSprite(const TString& textureName, float x, float y) {
    std::shared_ptr<TSprite> made = TSprite::Create(0, TTexture::Get(textureName, 0));
    SetTranslation(*made, x, y);
    return made;
}

void CObject::OnMessage(int, CObject*, uint32_t, uint32_t, uint32_t) {}

void CObject::SetLayer(int newLayer) {
    flags &= ~kAutoDepth;
    layer = newLayer;
}

// Example: height 40 and y 130 give depth 20 + 130 = 150, and layer (150 / 75) * 4 = 8.
void CObject::ComputeDepthKey() {
    // In 64 bits so that a far-off position saturates instead of wrapping.
    const int64_t key = int64_t(TruncateToInt32(size.y) >> 1) + TruncateToInt32(position.y);
    depth = TruncateToInt32(double(key));
    layer = (depth / kDepthBand) * 4;
}

// Example: size 40 x 30 and point (10, 10) give (10 - 20, 10 - 15) = (-10, -5).
TVec2 CObject::GetCenteredOffset(float x, float y) const {
    const int32_t halfWidth = TruncateToInt32(size.x) >> 1;
    const int32_t halfHeight = TruncateToInt32(size.y) >> 1;
    return TVec2(x - float(halfWidth), y - float(halfHeight));
}

TVec2 CObject::GetLocalPoint(float x, float y) const { return GetCenteredOffset(x, y) + position; }

}  // namespace Velox
