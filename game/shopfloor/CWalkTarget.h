// A floor object the player can be sent to with a walk message: a station, a customer or a
// fashion tip. It says where the player stands to use it and which walk message names its kind,
// so that the player refuses a message whose id does not match its sender.
#pragma once

#include "framework/core/TVec2.h"

class CWalkTarget {
public:
    // The floor point, in screen pixels, where the player stands.
    virtual TVec2 GetPlayerDockPoint() const = 0;
    // The walk message id of the object's kind (1 fabricator ... 12 accessory stand).
    virtual int GetWalkMessageId() const = 0;

protected:
    // Floor objects are owned and deleted as engine objects, never through this side.
    ~CWalkTarget() = default;
};
