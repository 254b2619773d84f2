/*
 * Places a decorative picture by its top-left corner, keeps its centre as the position, and
 * refuses every click.
 */
#include "game/shopfloor/CArtObject.h"

#include "engine/FloatToInt.h"

// No walk message names a picture.
CArtObject::CArtObject() : CStation(0, Pointer::kDefault) {}

void CArtObject::Init(const TString& texture, TVec2 topLeft) {
    position = topLeft;
    sprite = CreateSprite(texture, position.x, position.y);
    SetSizeFromSprite();
    // A width of 33 at x 100 gives 116, because the integer halving rounds down.
    position.x += float(uint32_t(Velox::TruncateToInt32(size.x)) / 2);
    position.y += float(uint32_t(Velox::TruncateToInt32(size.y)) / 2);
    flags = kVisible | kDepthOnAdd;
}

bool CArtObject::OnClicked(const TPoint&) { return false; }
