/*
 * Answers string lookups and the window script's Lua state, checking each singleton before use so
 * the floor works without the surrounding program.
 */
#include "game/shopfloor/FloorServices.h"

#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"

TString LookUpFloorString(const TString& label) {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetStringTable()->GetString(label) : label;
}

lua_State* FloorScriptState() {
    TWindowManager* manager = TWindowManager::GetInstance();
    // A missing manager or a manager without a script both give null.
    TWindowScript* script = manager ? manager->GetScript() : nullptr;
    return script ? script->GetState() : nullptr;
}
