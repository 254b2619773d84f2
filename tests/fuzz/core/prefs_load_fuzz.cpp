// The preferences loader on any file content, in both the chunked and the older XML form. A
// chunked file yields more records than it has "USER" chunks only where it reports damage (a
// record whose own chunk was lost keeps its place) or where a whole previous copy beside it gave
// players back: each input is read with one (two installations of three players each). It never
// yields more than the most users a file may hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzScratch.h"
#include "framework/core/FileNames.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TSettingsMap.h"

namespace {

constexpr char kKey[] = "FuzzKey12345";

// A previous copy as the store writes it, made once.
const std::string& PreviousCopy() {
    static const std::string bytes = [] {
        TSettingsMap::Set("encryptionkey", kKey);
        for (const char* install : {"/old/boutique", "/games/boutique"}) {
            TSettingsMap::Set("installkey", install);
            TPrefs prefs(true);
            prefs.SetString("curuser", "2", -1, false);
            for (int user = 0; user < 3; ++user) {
                prefs.SetString("name", TString::Format("%s %d", install, user), user, false);
                prefs.SetInt("musiclevel", 80, user, false);
            }
            prefs.Save();
        }
        std::ifstream in(FuzzScratch().File("user/prefs.dat"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

std::size_t CountUserTags(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find("USER"); at != std::string::npos; at = bytes.find("USER", at + 1)) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ResetFileNames();
    SetSpecialFolders(FuzzScratch().File("user").c_str(), FuzzScratch().File("user").c_str(), "");
    const std::string& previous = PreviousCopy();
    WriteScratchFile("user/prefs.dat.previous", previous.data(), previous.size());
    WriteScratchFile("user/prefs.dat", data, size);
    TSettingsMap::Set("encryptionkey", kKey);
    TSettingsMap::Set("installkey", "/games/boutique");
    TPrefs prefs(false);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool olderForm = bytes.compare(0, 2, "<>") == 0;
    // The shared values hold one "USER" chunk of their own.
    const std::size_t records = prefs.GetUserCount() > 0 ? std::size_t(prefs.GetUserCount()) + 1 : 0;
    if (!olderForm && records > CountUserTags(bytes) + CountUserTags(previous) && prefs.GetLoadDamage().empty())
        std::abort();
    if (prefs.GetUserCount() > int(prefs_chunks::kMaxUserIndex)) std::abort();
    TString value;
    for (int user = -1; user < prefs.GetUserCount(); ++user) {
        prefs.GetString(value, "curuser", "", user);
        prefs.GetData("blob", nullptr, 0, user);
    }
    prefs.DeleteUser(0);
    return 0;
}
