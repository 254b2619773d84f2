// Every value of one player's record in a loaded preferences store, by key, as the raw bytes the
// store gives back: what tests compare before and after a file was damaged and read again.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "framework/core/TPrefs.h"

inline std::map<std::string, std::string> PrefsRecordValues(const TPrefs& prefs, int user) {
    std::map<std::string, std::string> values;
    for (const TString& key : prefs.GetKeys(user)) {
        std::string bytes(static_cast<std::size_t>(prefs.GetData(key, nullptr, 0, user)), '\0');
        prefs.GetData(key, bytes.data(), static_cast<int>(bytes.size()), user);
        values[key.CStr()] = bytes;
    }
    return values;
}
