/*
 * Keeps every setting in one map built on first call, so Get, Has, Set and Clear work even from
 * other static constructors; Set overwrites and Clear empties.
 */
#include "framework/core/TSettingsMap.h"

#include <map>

namespace {

std::map<TString, TString>& Settings() {
    static std::map<TString, TString> settings;
    return settings;
}

}  // namespace

TString TSettingsMap::Get(const TString& key, const TString& fallback) {
    const auto found = Settings().find(key);
    return found == Settings().end() ? fallback : found->second;
}

bool TSettingsMap::Has(const TString& key) { return Settings().count(key) > 0; }

void TSettingsMap::Set(const TString& key, const TString& value) { Settings()[key] = value; }

void TSettingsMap::Clear() { Settings().clear(); }
