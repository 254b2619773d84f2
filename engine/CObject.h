// The engine's base object: anything on a game screen that updates, draws, takes the mouse or
// receives engine messages. Objects belong to the object manager they were added to.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "engine/CObjectMessage.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "framework/graphics/TRect.h"

class TSprite;
class TTexture;

namespace Velox {

class CObject {
public:
    // Behaviour bits of `flags`: the object sets them, the object manager reads them.
    static constexpr uint32_t kUpdated = 0x01;
    // Set and cleared by the manager's mouse-move routing.
    static constexpr uint32_t kHovered = 0x02;
    // Drawn, hit-tested and offered the mouse.
    static constexpr uint32_t kVisible = 0x04;
    // Removed and deleted by the manager at the object's turn in its next update.
    static constexpr uint32_t kDead = 0x08;
    // Without it, posted messages stay queued.
    static constexpr uint32_t kReceivesMessages = 0x10;
    static constexpr uint32_t kGetsMouseMoves = 0x20;
    // The depth key is computed once, when the object is added to the manager.
    static constexpr uint32_t kDepthOnAdd = 0x40;
    // The depth key is computed after every update, two layers above fixed objects of its band.
    static constexpr uint32_t kAutoDepth = 0x80;

    // Height of the screen band whose objects share a layer.
    static constexpr int32_t kDepthBand = 75;

    CObject() = default;
    virtual ~CObject();
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    virtual void Update() {}
    // Moves the sprite to the object's position and draws it with its whole tree; nothing for an
    // object without a sprite.
    virtual void Draw();
    // The mouse handlers return whether the object took the event.
    virtual bool OnMouseUp(const TPoint&) { return false; }
    virtual bool OnMouseDown(const TPoint&) { return false; }
    virtual bool OnMouseMove(const TPoint&) { return false; }
    virtual void OnMouseEnter(const TPoint&) {}
    virtual void OnMouseLeave() {}
    virtual void OnMessage(int id, CObject* sender, uint32_t param1, uint32_t param2, uint32_t param3);
    virtual bool HitTest(const TPoint&) { return false; }

    // A fixed layer: the object stops taking an automatic depth; depth is kept.
    void SetLayer(int newLayer);
    // Sorts the object by the lower edge of its box: depth = half the height + y, and objects
    // whose lower edges share a band of the screen share a layer (a multiple of 4).
    void ComputeDepthKey();

    // A point given from the top-left corner of the object's box, as a screen point.
    TVec2 GetLocalPoint(float x, float y) const;
    TVec2 GetOffsetFrom(float x, float y) const { return TVec2(x, y) - position; }
    // A point given from the top-left corner, relative to the object's anchor.
    TVec2 GetCenteredOffset(float x, float y) const;

    // The size of the texture's image (0 x 0 for none).
    void SetSizeFromTexture(const std::shared_ptr<TTexture>& texture);
    // The same with the texture of the object's own sprite.
    void SetSizeFromSprite();
    // Scales the sprite's picture about its position; the translation stays.
    void SetScale(float s);
    // The named texture in a sprite of layer 0 placed at (x, y); the sprite has no picture when
    // the texture cannot be loaded. Stations and most floor objects make their sprites this way.
    static std::shared_ptr<TSprite> CreateSprite(const TString& textureName, float x, float y);

    bool HasFlags(uint32_t bits) const { return (flags & bits) == bits; }

    // The game's type id; messages can be posted to every object of one kind.
    int32_t kind = -1;
    TString name;
    uint32_t flags = 0;
    // The anchor, by convention the centre of the sprite, in screen pixels.
    TVec2 position;
    TVec2 size;
    // Sort keys: layer first, then depth; larger is drawn later, nearer the viewer.
    int32_t depth = 0;
    int32_t layer = 0;
    // Messages posted and not yet delivered, oldest first.
    std::deque<CObjectMessage> queue;
    std::shared_ptr<TSprite> sprite;
    // Kept by the game's own enter and leave handlers; the engine never touches it.
    bool mouseOver = false;
};

}  // namespace Velox
