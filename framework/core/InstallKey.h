#pragma once

#include "framework/core/TString.h"

// The install key that partitions the preferences file (the setting "installkey"): the program's
// folder with links resolved, lower-cased, so that every way of reaching one installation gives the
// same key. A folder that cannot be resolved is used as given, lower-cased.
TString MakeInstallKey(const char* programFolder);
