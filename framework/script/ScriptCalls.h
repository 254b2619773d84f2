// Protected calls into script code from the host. Every call the host makes runs under lua_pcall:
// an error with no protected call to catch it would end the process.
#pragma once

#include "framework/core/TString.h"
#include "framework/script/lua/lua.h"

// Calls the function that stands below nargs arguments, with the global "_ALERT" as error handler
// placed just below the function for the call and removed afterwards. Leaves what lua_pcall
// leaves: nresults values, or one error value (nil when "_ALERT" took the error). When "_ALERT" is
// not a function, or fails itself, the error is logged here instead, so it is never lost.
int CallWithAlert(lua_State* state, int nargs, int nresults);

// Hands a message to "_ALERT" (protected; logged here when that fails). Stack unchanged.
void AlertScriptError(lua_State* state, const TString& message);
