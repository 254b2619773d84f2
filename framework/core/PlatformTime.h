// The millisecond time that clocks and timed tasks run on.
#pragma once

#include <cstdint>

// The platform's time in milliseconds: the operating system's monotonic clock unless a source is set.
uint32_t GetPlatformTime();

// The platform object installs its own reading here (one that leaves out time a host kept the game
// paused); null goes back to the operating system's clock.
void SetPlatformTimeSource(uint32_t (*source)());
