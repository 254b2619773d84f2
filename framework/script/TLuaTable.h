// A script table held by the host, with typed getters. Every getter leaves the stack as it found
// it. Reads go through the table's metamethods, inside a protected call: a metamethod that fails is
// logged and the read gives the default.
#pragma once

#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/script/TLuaObjectWrapper.h"

class TLuaTable : public TLuaObjectWrapper {
public:
    // Takes (pops) the table on top of the stack.
    using TLuaObjectWrapper::TLuaObjectWrapper;

    // Wraps the value at index for the bound function being called: the wrapper is deleted when
    // the next outermost call into the state starts, so it is valid for the call and until the
    // script runs again. Null when no script of the host runs the state.
    static TLuaTable* CreateFromStack(lua_State* state, int index);
    // Hands the wrapper to the state the calling thread belongs to (not to whatever "_SCRIPT"
    // names); false for a state without a script.
    bool AutoRelease(lua_State* caller);

    // Pushes t[key] onto the state's main thread and returns true, or pushes nothing and returns
    // false when it is nil (or cannot be read).
    bool PushField(double key) const;
    bool PushField(const char* key) const;

    // The string form of t[key]; a value without one gives ""; nil gives the default.
    TString GetString(double key, const TString& fallback) const;
    // The number value of t[key] (a string that converts gives its number, anything else 0);
    // nil gives the default.
    double GetNumber(double key, double fallback) const;
    // A new wrapper owned by the caller when t[key] is a table, else null.
    TLuaTable* GetTable(double key) const;
    // Fields 1 to 4 of the table t[key], each with the matching default when nil; the defaults
    // when t[key] is not a table.
    TColor GetColor(double key, const TColor& defaults) const;

private:
    template <class PushKey>
    bool pushField(PushKey pushKey) const;
};
