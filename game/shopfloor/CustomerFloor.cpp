#include "game/shopfloor/CustomerFloor.h"

#include "engine/CSoundTable.h"

namespace {

CCustomerFloor* currentFloor = nullptr;

}  // namespace

CCustomerFloor::CCustomerFloor() { currentFloor = this; }

CCustomerFloor::~CCustomerFloor() {
    if (currentFloor == this) currentFloor = nullptr;
}

CCustomerFloor* CCustomerFloor::GetInstance() { return currentFloor; }

void CCustomerFloor::PlaySound(const TString& name) { CSoundTable::PlaySound(name, 0); }
