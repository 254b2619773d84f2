// The preferences loader on any file content, in both the chunked and the older XML form.
#include <cstddef>
#include <cstdint>

#include "FuzzScratch.h"
#include "framework/core/FileNames.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TSettingsMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteScratchFile("user/prefs.dat", data, size);
    ResetFileNames();
    SetSpecialFolders(FuzzScratch().File("user").c_str(), FuzzScratch().File("user").c_str(), "");
    TSettingsMap::Set("encryptionkey", "FuzzKey12345");
    TSettingsMap::Set("installkey", "/games/boutique");
    TPrefs prefs(false);
    TString value;
    for (int user = -1; user < prefs.GetUserCount(); ++user) {
        prefs.GetString(value, "curuser", "", user);
        prefs.GetData("blob", nullptr, 0, user);
    }
    prefs.DeleteUser(0);
    return 0;
}
