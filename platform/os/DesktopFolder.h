// The user's desktop folder as the XDG user-dirs settings name it.
#pragma once

#include <string>

namespace os {

// XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs ("$HOME/..." or an absolute path), else
// ~/Desktop. Empty when that folder does not exist: a desktop is not a given on Linux.
std::string DesktopFolder();

}  // namespace os
