#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/core/TString.h"

// Lists one folder's entries ("." and ".." left out) in byte order of their names, so that which of
// two duplicate names wins while indexing never depends on the file system's listing order.
class TFolderWalker {
public:
    TFolderWalker() = default;
    explicit TFolderWalker(const char* folder) { Reset(folder); }

    // Starts over on another folder; a null or unreadable folder leaves the walker finished.
    void Reset(const char* folder);

    // The next entry's name, and whether it is a folder. With isFolder null, folders are skipped.
    // False when no entry is left.
    bool Next(TString& name, bool* isFolder);

private:
    struct Entry {
        std::string name;
        bool isFolder;
    };
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};
