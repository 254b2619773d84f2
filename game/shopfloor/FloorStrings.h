// Texts of the string table for the floor; the label itself while there is no platform.
#pragma once

#include "framework/core/TString.h"

TString LookUpFloorString(const TString& label);
