// The window types of the map, hiscore and comic screens, for tests that open those screens on a
// window manager of their own ("MapState", "HiscoreWindow", "ComicState"); the game's main
// registers them from its window table.
#pragma once

class TWindowManager;

// False when a type could not be registered (no UI script; logged by the manager).
bool RegisterShellScreenTypes(TWindowManager* windows);
