#pragma once

#include "framework/core/TString.h"

// The process-wide named settings (configuration keys and values as text), readable and writable
// by name before the platform object exists. Keys are case-sensitive.
//
// This is the bare store; the platform object's GetConfig/SetConfig are the public face and add
// the side effects some keys have when set.
class TSettingsMap {
public:
    // The value, or `fallback` when the key is absent (a stored empty value is returned as empty).
    static TString Get(const TString& key, const TString& fallback);
    static bool Has(const TString& key);
    static void Set(const TString& key, const TString& value);
    static void Clear();
};
