// The preferences loader on any file content, in both the chunked and the older XML form. A
// chunked file yields more records than it has "USER" chunks only where it reports damage: a
// record whose own chunk was lost keeps its place. It never yields more than the most users a file
// may hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "framework/core/FileNames.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TSettingsMap.h"

namespace {

std::size_t CountUserTags(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find("USER"); at != std::string::npos; at = bytes.find("USER", at + 1)) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteScratchFile("user/prefs.dat", data, size);
    ResetFileNames();
    SetSpecialFolders(FuzzScratch().File("user").c_str(), FuzzScratch().File("user").c_str(), "");
    TSettingsMap::Set("encryptionkey", "FuzzKey12345");
    TSettingsMap::Set("installkey", "/games/boutique");
    TPrefs prefs(false);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool olderForm = bytes.compare(0, 2, "<>") == 0;
    // The shared values hold one "USER" chunk of their own.
    const std::size_t records = prefs.GetUserCount() > 0 ? std::size_t(prefs.GetUserCount()) + 1 : 0;
    if (!olderForm && records > CountUserTags(bytes) && prefs.GetLoadDamage().empty()) std::abort();
    if (prefs.GetUserCount() > int(prefs_chunks::kMaxUserIndex)) std::abort();
    TString value;
    for (int user = -1; user < prefs.GetUserCount(); ++user) {
        prefs.GetString(value, "curuser", "", user);
        prefs.GetData("blob", nullptr, 0, user);
    }
    prefs.DeleteUser(0);
    return 0;
}
