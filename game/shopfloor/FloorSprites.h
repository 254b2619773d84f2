// Sprite chores shared by the floor's customers and docks.
#pragma once

#include <memory>

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"

class TAnimatedSprite;
class TSprite;

// A sprite of layer 0 showing the animation of that script, on the floor's animation clock; it
// shows nothing when the script cannot be loaded (GetAnimatedTexture is then null).
std::shared_ptr<TAnimatedSprite> MakeFloorAnimation(const TString& name);
// Where the sprite's picture sits relative to its parent.
void SetSpriteTranslation(TSprite& sprite, TVec2 at);
TVec2 GetSpriteTranslation(const TSprite& sprite);
// Out of its parent's children, when it has a parent.
void DetachSprite(const std::shared_ptr<TSprite>& sprite);
