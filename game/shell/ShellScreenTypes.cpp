/*
 * Registers the map, hiscore and comic screen types with a given window manager, for tests that
 * build their own.
 */
#include "game/shell/ShellScreenTypes.h"

#include "framework/ui/TWindowManager.h"
#include "game/shell/CComicState.h"
#include "game/shell/CHiscore.h"
#include "game/shell/CMapState.h"

bool RegisterShellScreenTypes(TWindowManager* windows) {
    if (!windows) return false;
    // All three registrations run even if one fails, because each new call is evaluated before the
    // && with the earlier result.
    bool registered = windows->RegisterWindowType("MapState", CMapState::GetCreateFunction());
    registered = windows->RegisterWindowType("HiscoreWindow", CHiscore::GetCreateFunction()) && registered;
    registered = windows->RegisterWindowType("ComicState", CComicState::GetCreateFunction()) && registered;
    return registered;
}
