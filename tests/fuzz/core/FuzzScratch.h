// A scratch folder for harnesses that need real files: made once per process and removed at exit.
// EnterScratch makes it the working directory for one run and restores the caller's afterwards,
// so the corpus paths the driver holds stay valid.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/TemporaryFolder.h"

inline const os::TemporaryFolder& FuzzScratch() {
    static os::TemporaryFolder folder;
    static const bool made = [] {
        std::filesystem::create_directories(folder.File("assets"));
        std::filesystem::create_directories(folder.File("user"));
        return true;
    }();
    (void)made;
    return folder;
}

class EnterScratch {
public:
    EnterScratch() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(FuzzScratch().Path()); }
    ~EnterScratch() { std::filesystem::current_path(previous_); }
    EnterScratch(const EnterScratch&) = delete;
    EnterScratch& operator=(const EnterScratch&) = delete;

private:
    std::filesystem::path previous_;
};

inline void WriteScratchFile(const std::string& relative, const void* data, std::size_t size) {
    std::ofstream(FuzzScratch().File(relative), std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}
