// Globally unique identifiers: 16 bytes from the operating system's random source (never from the
// game's seeded generator), handled as four words (the bytes in memory order as little-endian words).
#pragma once

#include "framework/core/TString.h"

#include <cstdint>

void CreateGuid(uint32_t out[4]);

// A new GUID as 32 lower-case hexadecimal digits, the four words in order.
TString CreateGuidString();
