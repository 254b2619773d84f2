// What the player character calls when it reaches a station, a customer or a fashion tip it was
// sent to: items move between the player's hands and the object.
#pragma once

#include <vector>

class CItemObject;

class CPlayerInteractor {
public:
    // hands holds what the player carries, in order. The object may add items, take them out or
    // set entries to null; the player tidies the vector and reacts to it after the call.
    virtual void OnPlayerArrived(std::vector<CItemObject*>& hands) = 0;

protected:
    // Floor objects are owned and deleted as engine objects, never through this side.
    ~CPlayerInteractor() = default;
};
