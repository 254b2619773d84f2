// A node of the 2-D scene tree: it may show one texture and owns its children, kept sorted by
// layer. Drawing composes the sprite's own drawing settings under its parent's and draws the
// children of negative layers behind the texture, the others in front of it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TRect.h"

class TTexture;

class TSprite : public std::enable_shared_from_this<TSprite> {
public:
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }

    static std::shared_ptr<TSprite> Create(int layer, std::shared_ptr<TTexture> texture);
    virtual ~TSprite();
    TSprite(const TSprite&) = delete;
    TSprite& operator=(const TSprite&) = delete;

    virtual const char* GetClassName() const { return "TSprite"; }
    virtual bool IsKindOf(const void* classKey) const { return classKey == TypeKey(); }
    // depth 0 draws the sprite's own texture only; a negative depth the whole subtree.
    virtual void Draw(const TDrawSpec& parent, int depth);
    virtual bool RemoveChild(std::shared_ptr<TSprite> child);
    // In screen pixels; an inverted rectangle (kNoBounds) when there is nothing to bound.
    virtual TRect GetBoundingRect(const TDrawSpec& parent, int depth);
    virtual void SetTexture(std::shared_ptr<TTexture> texture);
    virtual void SortChildren();

    // What a union of bounding rectangles starts from: any real rectangle replaces it.
    static constexpr TRect kNoBounds{10000000, 10000000, -10000000, -10000000};

    std::shared_ptr<TTexture> GetTexture() const { return texture_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }
    int GetLayer() const { return layer_; }
    // Re-sorts the parent's children when the layer changes.
    void SetLayer(int layer);
    TSprite* GetParent() const { return parent_; }
    const std::vector<std::shared_ptr<TSprite>>& GetChildren() const { return children_; }
    // The sprite's own drawing settings, which callers tint and move in place.
    TDrawSpec& GetDrawSpec() { return spec_; }
    const TDrawSpec& GetDrawSpec() const { return spec_; }

    // Appends the child after its equals in layer, taking it from its former parent. Nothing
    // happens when it is already a child here; the sprite itself or one of its ancestors is
    // refused with a log line.
    void AddChild(std::shared_ptr<TSprite> child);
    void RemoveAllChildren();
    // With alphaThreshold below 0 the bounding rectangle decides; otherwise the pixel under the
    // point must have at least that alpha.
    bool HitTest(const TPoint& point, const TDrawSpec& parent, int alphaThreshold, int depth);

    static int GetLiveCount();

protected:
    explicit TSprite(int layer);

private:
    // The 4 x 4 surface the alpha hit tests draw into, shared by all sprites and released with
    // the last of them.
    static std::shared_ptr<TTexture>& HitTexture();

    TSprite* parent_ = nullptr;
    bool visible_ = true;
    int layer_;
    std::shared_ptr<TTexture> texture_;
    TDrawSpec spec_{TVec2(0, 0), 1.0f, 1.0f, 0};
    std::vector<std::shared_ptr<TSprite>> children_;
};
