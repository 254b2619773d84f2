/*
 * One floor is installed at a time: building one with install replaces it, destroying it clears it
 * only while still current, and GetInstance otherwise falls back to PlayStateFloor().
 */
#include "game/shopfloor/CustomerFloor.h"

#include "engine/CSoundTable.h"
#include "game/shopfloor/PlayStateFloor.h"

namespace {

CCustomerFloor* currentFloor = nullptr;

}  // namespace

CCustomerFloor::CCustomerFloor(bool install) {
    if (install) currentFloor = this;
}

CCustomerFloor::~CCustomerFloor() {
    if (currentFloor == this) currentFloor = nullptr;
}

CCustomerFloor* CCustomerFloor::GetInstance() { return currentFloor ? currentFloor : PlayStateFloor(); }

void CCustomerFloor::PlaySound(const TString& name) { CSoundTable::PlaySound(name, 0); }
