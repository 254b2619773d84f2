// Scratch file systems for the file-layer tests: a temporary working directory with an assets
// folder and user, common and desktop folders, and a debug log whose lines a test can read.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/PackFiles.h"
#include "platform/os/TemporaryFolder.h"

// How many times `part` stands in `text`: a line said once a session, not once a save.
inline std::size_t TimesIn(const std::string& text, const std::string& part) {
    std::size_t times = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++times;
    return times;
}

// An environment variable set while it lives; what was there before comes back.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) restore_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentValue() {
        if (restore_) {
            setenv(name_, restore_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    const char* name_;
    std::optional<std::string> restore_;
};

// Every save is flushed to the disk; thousands of them run fast only on a folder held in memory.
// Scratch folders made while it lives are made there when the machine has one.
class TemporaryFilesInMemory {
public:
    TemporaryFilesInMemory() {
        if (access("/dev/shm", W_OK) == 0) folder_.emplace("TMPDIR", "/dev/shm");
    }

private:
    std::optional<EnvironmentValue> folder_;
};

// While it lives, the calling thread is held to the files' mode bits even when it runs as root,
// who may otherwise read and write any file: a file of mode 000 refuses it as it refuses a player.
// The rights are only set aside, and come back at the end. Holds() is false where the system does
// not let them be set aside; the thread then keeps them.
class FileModesHold {
public:
    FileModesHold() {
        if (geteuid() != 0 || syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        held_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~FileModesHold() {
        if (held_) syscall(SYS_capset, &header_, saved_);
    }
    FileModesHold(const FileModesHold&) = delete;
    FileModesHold& operator=(const FileModesHold&) = delete;

    // Mode bits refuse this thread what they refuse a player.
    bool Holds() const { return held_ || geteuid() != 0; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool held_ = false;
};

class ScratchFileSystem {
public:
    ScratchFileSystem() : previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(Path("run/assets"));
        std::filesystem::create_directories(Path("user"));
        std::filesystem::create_directories(Path("common"));
        std::filesystem::create_directories(Path("desktop"));
        std::filesystem::create_directories(Path("log"));
        std::filesystem::current_path(Path("run"));
        ResetFileNames();
        UnmountAllPacks();
        SetSpecialFolders(Path("user").c_str(), Path("common").c_str(), Path("desktop").c_str());
        InitDebugLog(Path("log").c_str());
    }
    ~ScratchFileSystem() {
        InitDebugLog(nullptr);
        ResetFileNames();
        UnmountAllPacks();
        std::filesystem::current_path(previous_);
    }
    ScratchFileSystem(const ScratchFileSystem&) = delete;
    ScratchFileSystem& operator=(const ScratchFileSystem&) = delete;

    std::string Path(const std::string& relative) const { return folder_.File(relative); }

    // Writes a file below the scratch folder, making its folders.
    void Write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path path = Path(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string Log() const { return Read("log/logfile.txt"); }

private:
    os::TemporaryFolder folder_;
    std::filesystem::path previous_;
};
