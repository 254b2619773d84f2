/*
 * Reads XDG_DESKTOP_DIR from user-dirs.dirs under the config home, falls back to ~/Desktop, and
 * returns the result only when it names an existing folder.
 */
#include "platform/os/DesktopFolder.h"

#include <fstream>

#include "platform/os/Folders.h"

namespace os {

namespace {

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file, with "$HOME" expanded; "" when absent.
std::string DesktopFromUserDirs() {
    std::ifstream in(ConfigHome() + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // A quoted value such as "$HOME/Desk" is unquoted first. The first matching line decides,
        // and a relative value that does not start with $HOME gives "".
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) return HomeFolder() + value.substr(5);
        return value.empty() || value.front() != '/' ? "" : value;
    }
    return "";
}

}  // namespace

std::string DesktopFolder() {
    std::string folder = DesktopFromUserDirs();
    if (folder.empty()) folder = HomeFolder() + "/Desktop";
    return FolderExists(folder) ? folder : "";
}

}  // namespace os
