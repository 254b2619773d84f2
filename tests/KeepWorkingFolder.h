// Puts the working folder back where it was when it goes. For fixtures that start a platform
// object: it moves into the program's folder and then into the folder that -wd= names, which is
// often a scratch folder that goes with the test.
#pragma once

#include <filesystem>

class KeepWorkingFolder {
public:
    KeepWorkingFolder() : folder_(std::filesystem::current_path()) {}
    ~KeepWorkingFolder() { std::filesystem::current_path(folder_); }
    KeepWorkingFolder(const KeepWorkingFolder&) = delete;
    KeepWorkingFolder& operator=(const KeepWorkingFolder&) = delete;

private:
    std::filesystem::path folder_;
};
