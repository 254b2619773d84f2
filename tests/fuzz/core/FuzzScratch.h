// A scratch working directory for harnesses that need real files: made once per process, entered
// as the working directory, and removed at exit.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/TemporaryFolder.h"

inline const os::TemporaryFolder& FuzzScratch() {
    static os::TemporaryFolder folder;
    static const bool entered = [] {
        std::filesystem::create_directories(folder.File("assets"));
        std::filesystem::create_directories(folder.File("user"));
        std::filesystem::current_path(folder.Path());
        return true;
    }();
    (void)entered;
    return folder;
}

inline void WriteScratchFile(const std::string& relative, const void* data, std::size_t size) {
    std::ofstream(FuzzScratch().File(relative), std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}
