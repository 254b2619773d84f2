/*
 * Picks the folder holding an "assets" subfolder: the program's folder first, then the installed
 * path beneath it, else the program's folder.
 */
#include "framework/core/ContentFolder.h"

#include <filesystem>

#include "platform/os/Folders.h"

namespace {

bool HoldsAssets(const std::string& folder) { return os::FolderExists(folder + "assets"); }

}  // namespace

std::string FindContentFolder(const std::string& programFolder, const std::string& installedContent) {
    if (programFolder.empty() || HoldsAssets(programFolder) || installedContent.empty()) return programFolder;
    // The empty last part keeps a trailing "/", which HoldsAssets needs, since it appends "assets"
    // directly.
    const std::string installed =
        (std::filesystem::path(programFolder) / installedContent / "").lexically_normal().string();
    return HoldsAssets(installed) ? installed : programFolder;
}
