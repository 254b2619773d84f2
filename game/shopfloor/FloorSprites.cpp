/*
 * Makes floor animation sprites on the floor's clock, reads and writes a sprite's position through
 * its draw matrix, and detaches sprites from their parents.
 */
#include "game/shopfloor/FloorSprites.h"

#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "game/shopfloor/CustomerFloor.h"

std::shared_ptr<TAnimatedSprite> MakeFloorAnimation(const TString& name) {
    std::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
    // Without a floor the sprite keeps whatever clock it was created with.
    if (CCustomerFloor* floor = CCustomerFloor::GetInstance()) sprite->SetClock(floor->GetAnimationClock());
    // A failed load still returns the sprite, with no texture set.
    if (sprite->Load(name, "", "")) sprite->SetTexture(sprite->GetAnimatedTexture());
    return sprite;
}

void SetSpriteTranslation(TSprite& sprite, TVec2 at) {
    TMat3& matrix = sprite.GetDrawSpec().matrix;
    // Row 2 of the 3x3 matrix holds the translation; rotation and scale entries stay as they are.
    matrix.m[2][0] = at.x;
    matrix.m[2][1] = at.y;
}

TVec2 GetSpriteTranslation(const TSprite& sprite) {
    const TMat3& matrix = sprite.GetDrawSpec().matrix;
    return TVec2(matrix.m[2][0], matrix.m[2][1]);
}

void DetachSprite(const std::shared_ptr<TSprite>& sprite) {
    if (sprite && sprite->GetParent()) sprite->GetParent()->RemoveChild(sprite);
}
