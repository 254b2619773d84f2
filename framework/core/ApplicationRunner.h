// The whole-process driver: start-up in order, the game's main function, shut-down.
#pragma once

#include "framework/core/VersionBlock.h"

class TPlatform;

// The game's main function owns the event loop: it pumps events until the quit event arrives.
using ApplicationMain = int (*)(TPlatform* platform, const char* commandLine);

// Returns the process exit code: 0 after a normal run and when another copy was brought forward
// instead, 255 (-1) when the program cannot run here (a portal window it cannot host, no window).
int RunApplication(int argc, const char* const* argv, ApplicationMain main, bool allowMultipleInstances,
                   const VersionBlock& version);
