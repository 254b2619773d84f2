// A fresh, uniquely named folder that is removed with everything in it when the object goes away.
// Tests use it for their scratch files.
#pragma once

#include <string>

namespace os {

class TemporaryFolder {
public:
    // Made under $TMPDIR (default /tmp) with a random name; Path() is empty when that failed.
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace os
