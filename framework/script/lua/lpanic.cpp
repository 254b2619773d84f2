/*
 * Writes the message of an unprotected script error to the debug log.
 */
#include "framework/script/lua/lpanic.h"

#include "framework/core/DebugLog.h"

void luaI_logpanic(const char *msg) { DebugLog("PANIC: unprotected error in call to Lua API (%s)", msg); }
