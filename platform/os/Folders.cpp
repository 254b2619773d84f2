/*
 * Resolves the home folder and the XDG base folders from the environment, with fixed fallbacks
 * below home, and makes folders one or many levels deep through mkdir and stat.
 */
#include "platform/os/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

// The XDG rules ignore a variable that is unset, empty or relative.
std::string xdgFolder(const char* variable, const char* fallbackBelowHome) {
    const char* value = std::getenv(variable);
    // An unset or relative variable falls back, e.g. XDG_CACHE_HOME=cache gives $HOME/.cache.
    if (value && value[0] == '/') return value;
    return HomeFolder() + "/" + fallbackBelowHome;
}

}  // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return home;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // The lookup uses a fixed 4096-byte buffer; any failure, including an entry without a home,
    // ends in "/".
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/";
}

std::string DataHome() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string StateHome() { return xdgFolder("XDG_STATE_HOME", ".local/state"); }
std::string ConfigHome() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }
std::string CacheHome() { return xdgFolder("XDG_CACHE_HOME", ".cache"); }

bool FolderExists(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolder(const std::string& path) {
    if (mkdir(path.c_str(), 0755) == 0) return true;
    // An existing entry counts as success only when it is a folder; a file of that name fails.
    return errno == EEXIST && FolderExists(path);
}

bool CreateFolders(const std::string& path) {
    if (path.empty()) return false;
    if (FolderExists(path)) return true;
    // Takes each slash after the first character, so "/a/b/c" makes "/a", then "/a/b", and the
    // last step makes "/a/b/c".
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string parent = path.substr(0, slash);
        if (!FolderExists(parent) && !CreateFolder(parent)) return false;
    }
    return CreateFolder(path);
}

}  // namespace os
