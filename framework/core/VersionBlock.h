// What the program says about itself: its product name, internal name and four version numbers.
#pragma once

#include <string>

struct VersionBlock {
    std::string productName;
    std::string internalName;
    int version[4] = {0, 0, 0, 0};
};
