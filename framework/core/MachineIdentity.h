// The machine identity: 8 characters from "@" to "_" derived from the first network adapter's
// hardware address. Stable for a machine whose adapter keeps its address; the cheat code is tied to it.
#pragma once

#include "framework/core/TString.h"

#include <cstdint>

// From this machine's address, or from a new GUID when the machine has no network hardware.
TString GetMachineIdentity();

// From the 8-byte address field of an adapter record (a 6-byte address is followed by zeros).
TString MachineIdentityFromAddress(const uint8_t address[8]);
