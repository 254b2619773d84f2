#include "engine/CObject.h"

#include "engine/FloatToInt.h"

namespace Velox {

CObject::~CObject() = default;

// Drawing the object's sprite comes with the sprite class; until then objects draw themselves.
void CObject::Draw() {}

void CObject::OnMessage(int, CObject*, uint32_t, uint32_t, uint32_t) {}

void CObject::SetLayer(int newLayer) {
    flags &= ~kAutoDepth;
    layer = newLayer;
}

void CObject::ComputeDepthKey() {
    // In 64 bits so that a far-off position saturates instead of wrapping.
    const int64_t key = int64_t(TruncateToInt32(size.y) >> 1) + TruncateToInt32(position.y);
    depth = TruncateToInt32(double(key));
    layer = (depth / kDepthBand) * 4;
}

TVec2 CObject::GetCenteredOffset(float x, float y) const {
    const int32_t halfWidth = TruncateToInt32(size.x) >> 1;
    const int32_t halfHeight = TruncateToInt32(size.y) >> 1;
    return TVec2(x - float(halfWidth), y - float(halfHeight));
}

TVec2 CObject::GetLocalPoint(float x, float y) const { return GetCenteredOffset(x, y) + position; }

}  // namespace Velox
