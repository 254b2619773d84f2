// The floor rectangle a station stands on, which the player may not walk into.
#pragma once

#include <functional>

#include "framework/core/TVec2.h"
#include "framework/graphics/TRect.h"

class TXmlNode;

// The box of a station's "collision" element ("offset" and "box", both x,y): "box" wide and high,
// standing on the middle of the bottom edge of the station's picture moved by "offset". pos is the
// picture's centre and size its size. A null element reads as an empty box at that point.
TRect CollisionRect(TVec2 pos, TVec2 size, const TXmlNode* collision);

// Blocks CollisionRect on the player's path grid; nothing for a null element.
void ApplyCollision(TVec2 pos, TVec2 size, const TXmlNode* collision);

// Where ApplyCollision sends its boxes: the player installs its grid while it lives; with none
// installed the boxes are dropped.
void SetCollisionReceiver(std::function<void(const TRect&)> receiver);
