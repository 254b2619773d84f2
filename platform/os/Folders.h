// Where a user's files belong on a Linux desktop (the XDG base directories).
#pragma once

#include <string>

namespace os {

// $HOME, or the password database's home when HOME is unset or empty.
std::string HomeFolder();

// $XDG_DATA_HOME, default ~/.local/share: data the user would miss (profiles, saved games).
std::string DataHome();
// $XDG_STATE_HOME, default ~/.local/state: state worth keeping between runs but not precious (logs).
std::string StateHome();
// $XDG_CONFIG_HOME, default ~/.config.
std::string ConfigHome();
// $XDG_CACHE_HOME, default ~/.cache.
std::string CacheHome();

// True when the path names an existing folder.
bool FolderExists(const std::string& path);
// Creates one folder (its parent must exist); true when it exists afterwards.
bool CreateFolder(const std::string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolders(const std::string& path);

}  // namespace os
