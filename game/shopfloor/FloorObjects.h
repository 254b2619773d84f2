// The objects of a day's floor that the floor reaches by kind: made by the floor builder, owned by
// the play screen's object manager, kept here so that stations, customers and the screen find each
// other. A pointer is null while the floor has no such object.
#pragma once

#include <vector>

class CAccessoryObject;
class CClientDock;
class CCustomerQueue;
class CMannequinObject;
class CPlayer;
class CRackObject;
class CScoreBoardObject;
class CTreatObject;

namespace Velox {
class CObject;
}

struct FloorObjects {
    CPlayer* player = nullptr;
    // The same player as an engine object, to which floor objects post their requests (a fashion
    // tip sends the player to itself).
    Velox::CObject* playerObject = nullptr;
    CCustomerQueue* customerQueue = nullptr;
    // In the order they were made.
    std::vector<CClientDock*> clientDocks;
    CRackObject* rack = nullptr;
    CAccessoryObject* accessoryStand = nullptr;
    CMannequinObject* mannequin = nullptr;
    CScoreBoardObject* scoreboard = nullptr;
    // The treat counter, from the start of the day or brought by an endless upgrade, which replaces
    // the one standing.
    CTreatObject* treatCounter = nullptr;
    // Endless stars, left to right; the last one goes first.
    std::vector<Velox::CObject*> stars;
};
