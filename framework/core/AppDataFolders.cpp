/*
 * Resolves the per-user data folder and the desktop folder to absolute paths and copies them into
 * caller buffers. Both go through CopyIfFits, which returns the needed length instead of writing
 * when the buffer is too small.
 */
#include "framework/core/AppDataFolders.h"

#include <cstring>
#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TSettingsMap.h"
#include "platform/os/DesktopFolder.h"
#include "platform/os/Folders.h"

namespace {

int CopyIfFits(const std::string& path, char* buffer, int size) {
    // size counts the NUL, so "ab" needs 3; a negative size is taken as 0.
    if (path.size() + 1 > static_cast<std::size_t>(size < 0 ? 0 : size)) return static_cast<int>(path.size());
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 0;
}

}  // namespace

int GetAppDataFolder(bool, const char* subName, char* buffer, int size) {
    const std::string publisher =
        TSettingsMap::Has("publisher") ? std::string(TSettingsMap::Get("publisher", "").CStr()) + "/" : "Northgale/";
    if (!subName || !buffer) return -1;
    std::string base = GetAbsolutePath(os::DataHome().c_str()).CStr();
    if (base.empty() || !os::CreateFolders(base)) return -1;
    if (base.back() != '/') base += '/';
    const std::string path = base + publisher + subName + "/";
    // This check comes after the data home is created but before the publisher and program
    // folders, so probing with a small buffer creates only the data home.
    if (path.size() + 1 > static_cast<std::size_t>(size < 0 ? 0 : size)) return static_cast<int>(path.size());
    if (!os::CreateFolder(base + publisher) || !os::CreateFolder(path)) return -1;
    return CopyIfFits(path, buffer, size);
}

int GetDesktopFolder(char* buffer, int size) {
    if (!buffer) return -1;
    std::string folder = os::DesktopFolder();
    if (folder.empty()) return -1;
    // Trailing slashes are stripped after the path is made absolute, but a lone "/" stays.
    folder = GetAbsolutePath(folder.c_str()).CStr();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return CopyIfFits(folder, buffer, size);
}
