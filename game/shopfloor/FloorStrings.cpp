/*
 * Looks a label up in the platform's string table, or returns the label itself when no platform
 * instance exists.
 */
#include "game/shopfloor/FloorStrings.h"

#include "framework/core/TPlatform.h"
#include "framework/core/TStringTable.h"

TString LookUpFloorString(const TString& label) {
    TPlatform* platform = TPlatform::GetInstance();
    return platform ? platform->GetStringTable()->GetString(label) : label;
}
