/*
 * Registers the message metatable and binds the message functions through the script's binding
 * set, so they are cleared with that set.
 */
#include "framework/script/MessageFunctions.h"

#include <cstdint>

#include "framework/core/TStringTable.h"
#include "framework/script/LuaBinding.h"
#include "framework/script/ScriptMessage.h"
#include "framework/script/TScript.h"

namespace {

// The message takes the moved name and has no target; as a bound result it is handed to the
// script, which takes ownership.
TMessage* CreateNamedMessage(uint32_t type, TString name) { return new TMessage(type, std::move(name), nullptr); }

}  // namespace

void RegisterMessageFunctions(TScript& script, TStringTable& strings) {
    lua_State* state = script.GetState();
    RegisterMessageMetatable(state);
    TLuaBindingSet& bindings = script.GetBindings();
    bindings.BindFunction(state, "CreateNamedMessage", &CreateNamedMessage);
    bindings.Bind(state, "HandleGetMessage", &script, &TScript::HandleGetMessage);
    bindings.Bind(state, "_GetString", &strings, &TStringTable::GetString);
}
