/*
 * Reads the index of the state's current call record, or 0 when no frame is active.
 */
#include "framework/script/TLuaStackGuard.h"

int CurrentLuaFrame(lua_State* state) {
    lua_Debug record;
    return lua_getstack(state, 0, &record) ? record.i_ci : 0;
}
