// A plain picture on the shop floor that takes no part in play: endless days show their stars
// with it. It is kept with the stations but is never clicked and hands nothing over.
#pragma once

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CStation.h"

class CArtObject : public CStation {
public:
    CArtObject();

    // The texture with its top-left corner at topLeft; the position becomes the picture's centre
    // (odd sizes halve down). Drawn, not updated.
    void Init(const TString& texture, TVec2 topLeft);

protected:
    bool OnClicked(const TPoint& point) override;
};
