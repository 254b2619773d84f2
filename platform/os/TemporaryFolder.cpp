/*
 * Makes a uniquely named folder with mkdtemp under TMPDIR or /tmp, and removes it recursively on
 * destruction, ignoring errors.
 */
#include "platform/os/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace os {

TemporaryFolder::TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && base[0] == '/' ? base : "/tmp") + "/boutique-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable buffer with a terminator.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data())) path_ = name.data();
}

TemporaryFolder::~TemporaryFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace os
