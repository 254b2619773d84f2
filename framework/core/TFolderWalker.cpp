/*
 * Reads a folder's whole listing at once in Reset, sorted by name, and hands it out one entry at a
 * time through Next, which can hide folders.
 */
#include "framework/core/TFolderWalker.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

void TFolderWalker::Reset(const char* folder) {
    entries_.clear();
    next_ = 0;
    if (!folder) return;
    std::string base(folder);
    // An empty folder name lists the current directory; the slash is added only afterwards, so ""
    // never becomes "/".
    DIR* dir = opendir(base.empty() ? "." : base.c_str());
    if (!dir) return;
    if (!base.empty() && base.back() != '/') base += '/';
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        struct stat info {};
        const std::string path = base + entry->d_name;
        // An entry that stat cannot read is left out; stat follows links, so a link to a folder
        // counts as a folder.
        if (stat(path.c_str(), &info) != 0) continue;
        entries_.push_back({entry->d_name, S_ISDIR(info.st_mode)});
    }
    closedir(dir);
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
}

bool TFolderWalker::Next(TString& name, bool* isFolder) {
    while (next_ < entries_.size()) {
        const Entry& entry = entries_[next_++];
        if (!isFolder && entry.isFolder) continue;
        name = entry.name.c_str();
        if (isFolder) *isFolder = entry.isFolder;
        return true;
    }
    return false;
}
