// What stands at a path, to tell whether it was written over: the node, its type and size, and the
// bytes of a small regular file. A file replaced through a temporary one gets a new node.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

struct FileSnapshot {
    static constexpr off_t kMostBytesKept = 65536;

    ino_t node = 0;
    mode_t mode = 0;
    off_t size = 0;
    std::string bytes;

    static FileSnapshot Of(const std::string& path) {
        FileSnapshot snapshot;
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) return snapshot;
        snapshot.node = info.st_ino;
        snapshot.mode = info.st_mode;
        snapshot.size = info.st_size;
        if (S_ISREG(info.st_mode) && info.st_size <= kMostBytesKept) {
            std::ifstream in(path, std::ios::binary);
            snapshot.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return snapshot;
    }
    bool Exists() const { return node != 0; }
    bool operator==(const FileSnapshot& other) const {
        return node == other.node && mode == other.mode && size == other.size && bytes == other.bytes;
    }
};

inline void PrintTo(const FileSnapshot& snapshot, std::ostream* out) {
    *out << "node " << snapshot.node << ", mode " << std::oct << snapshot.mode << std::dec << ", " << snapshot.size
         << " bytes";
}
