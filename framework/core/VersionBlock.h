// What the program says about itself: its product name, internal name, four version numbers and
// where an installed copy keeps its content.
#pragma once

#include <string>

struct VersionBlock {
    std::string productName;
    std::string internalName;
    int version[4] = {0, 0, 0, 0};
    // The installed content folder, relative to the installed program's folder; empty when the
    // program is only ever run with its assets beside it.
    std::string installedContentFolder{};
};
