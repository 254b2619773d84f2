/*
 * Keeps the 2-D scene tree: each sprite holds its children by shared pointer and points back at
 * its parent with a raw pointer, and the children stay stable-sorted by layer. Drawing and
 * bounding both recurse down the tree, composing each sprite's settings with its parent's before
 * going on. A count of live sprites lets the last one destroyed release the shared hit-test
 * surface.
 */
#include "framework/graphics/TSprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TTexture.h"

namespace {

// Rises in the constructor and falls in the destructor; when it reaches zero the shared hit
// surface is released.
int gLiveSprites = 0;

// Truncated toward zero; values past the integer range stop at its ends, NaN is 0.
int32_t ToPixel(float v) {
    if (std::isnan(v)) return 0;
    if (v >= float(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (v <= float(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

TRect Union(const TRect& a, const TRect& b) {
    // Takes the minimum and maximum of each side. Starting from kNoBounds (left 10000000, right
    // -10000000), any real rectangle wins on every side.
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

std::shared_ptr<TSprite> TSprite::Create(int layer, std::shared_ptr<TTexture> texture) {
    // Built with new because the constructor is protected. A null texture leaves the sprite
    // untextured.
    std::shared_ptr<TSprite> sprite(new TSprite(layer));
    if (texture) sprite->SetTexture(std::move(texture));
    return sprite;
}

TSprite::TSprite(int layer) : layer_(layer) { ++gLiveSprites; }

TSprite::~TSprite() {
    // Children kept alive by other owners must not keep pointing at this sprite once it is freed.
    for (const auto& child : children_) child->parent_ = nullptr;
    children_.clear();
    texture_.reset();
    if (--gLiveSprites == 0) HitTexture().reset();
}

int TSprite::GetLiveCount() { return gLiveSprites; }

void TSprite::SetTexture(std::shared_ptr<TTexture> texture) { texture_ = std::move(texture); }

void TSprite::SetLayer(int layer) {
    // Skipping an unchanged layer avoids a pointless re-sort of the parent's children.
    if (layer == layer_) return;
    layer_ = layer;
    if (parent_) parent_->SortChildren();
}

void TSprite::SortChildren() {
    // A stable sort keeps insertion order among equal layers, so a child added later draws over
    // earlier children of the same layer.
    std::stable_sort(children_.begin(), children_.end(),
                     [](const std::shared_ptr<TSprite>& a, const std::shared_ptr<TSprite>& b) { return a->layer_ < b->layer_; });
}

void TSprite::AddChild(std::shared_ptr<TSprite> child) {
    if (!child || child->parent_ == this) return;
    // A sprite under itself would be drawn, bounded and destroyed without end.
    for (const TSprite* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child.get()) {
            DebugLog("TSprite::AddChild: a sprite cannot become a child of itself or of its own descendant");
            return;
        }
    }
    // The shared pointer is passed by copy, so the local child keeps the sprite alive while its
    // old parent drops it.
    if (child->parent_) child->parent_->RemoveChild(child);
    child->parent_ = this;
    children_.push_back(std::move(child));
    SortChildren();
}

bool TSprite::RemoveChild(std::shared_ptr<TSprite> child) {
    // Matches by pointer identity; a sprite that is not a child here returns false and is left
    // untouched.
    const auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) return false;
    (*found)->parent_ = nullptr;
    children_.erase(found);
    return true;
}

void TSprite::RemoveAllChildren() {
    for (const auto& child : children_) child->parent_ = nullptr;
    children_.clear();
}

// Each level lowers depth by one, so 0 stops the recursion and a negative depth never reaches 0.
// Children are sorted, so `next` carries over from the first loop to the second. With layers -2,
// -1, 0, 3, the -2 and -1 children draw first, then the texture, then 0 and 3. An invisible sprite
// hides its whole subtree.
void TSprite::Draw(const TDrawSpec& parent, int depth) {
    if (!visible_) return;
    const TDrawSpec spec = spec_.ComposedWith(parent);
    size_t next = 0;
    if (depth != 0)
        for (; next < children_.size() && children_[next]->layer_ < 0; ++next) children_[next]->Draw(spec, depth - 1);
    if (texture_) texture_->Draw(spec);
    if (depth != 0)
        for (; next < children_.size(); ++next) children_[next]->Draw(spec, depth - 1);
}

// Visibility is not consulted here, so hidden sprites are still bounded.
TRect TSprite::GetBoundingRect(const TDrawSpec& parent, int depth) {
    const TDrawSpec spec = spec_.ComposedWith(parent);
    TRect bounds = kNoBounds;
    if (texture_) {
        float w = float(texture_->GetWidth()), h = float(texture_->GetHeight());
        // The size drawing uses, wherever the source rectangle starts.
        if (spec.flags & TDrawSpec::kUseSource) {
            // Subtracting in 64 bits keeps extreme source coordinates from overflowing int. A
            // source from 10 to 74 gives a width of 64.
            w = float(int64_t(spec.source.right) - spec.source.left);
            h = float(int64_t(spec.source.bottom) - spec.source.top);
        }
        // Without an anchor the image is centred on the sprite's origin: a 64 x 32 image starts at
        // (-32, -16).
        const TVec2 origin = (spec.flags & TDrawSpec::kUseAnchor) ? -spec.anchor : TVec2(-w * 0.5f, -h * 0.5f);
        const std::array<TVec2, 4> corners = {origin, origin + TVec2(w, 0), origin + TVec2(0, h), origin + TVec2(w, h)};
        float left = 0, top = 0, right = 0, bottom = 0;
        // All four corners are transformed because a rotation can make any of them the extreme
        // one.
        for (size_t i = 0; i < corners.size(); ++i) {
            const TVec2 p = corners[i] * spec.matrix;
            left = i == 0 ? p.x : std::min(left, p.x);
            top = i == 0 ? p.y : std::min(top, p.y);
            right = i == 0 ? p.x : std::max(right, p.x);
            bottom = i == 0 ? p.y : std::max(bottom, p.y);
        }
        bounds = TRect(ToPixel(left), ToPixel(top), ToPixel(right), ToPixel(bottom));
    }
    // A child with no texture and no children returns kNoBounds, which the union leaves without
    // effect.
    if (depth != 0)
        for (const auto& child : children_) bounds = Union(bounds, child->GetBoundingRect(spec, depth - 1));
    return bounds;
}
