/*
 * Keeps one process-wide name index from lower-case logical names to targets, with an exclusion
 * set and the three special folders, all in a function-local static. BuildNameIndex fills the
 * index by walking the assets tree and the user and common folders, and mounts packs only within
 * the assets tree. ResolvePath consults the index first, then falls back to "::" working-directory
 * paths and special-folder prefixes, caching a prefixed name only when it was checked.
 * SetSpecialFolders has to run before BuildNameIndex for the user and common folders to be
 * indexed, since IndexFolder skips an empty folder.
 */
#include "framework/core/FileNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/core/PackFiles.h"
#include "framework/core/TFolderWalker.h"

namespace {

// Index keys and exclusions are lower-case logical names. An exclusion is skipped while indexing
// and fails a checked ResolvePath.
struct FileNameState {
    std::map<TString, TString> index;
    std::set<TString> exclusions;
    TString userFolder;
    TString commonFolder;
    TString desktopFolder;
};

// A function-local static, so the state is built on first use whatever the order of static
// initialisation.
FileNameState& State() {
    static FileNameState state;
    return state;
}

// Upper bound on final.txt. A file this long or longer is ignored entirely rather than read in
// part.
constexpr long kMaxExclusionListBytes = 100000;

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string WithForwardSlashes(std::string text) {
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

// True when a relative path stays inside the folder it is relative to.
bool StaysInside(const std::string& rest) {
    if (!rest.empty() && rest.front() == '/') return false;
    std::size_t start = 0;
    // Tests every "/"-separated component, including an empty one after a trailing slash. Only a
    // component that is exactly ".." fails, so "a..b" passes. Example: "save/../x" fails at its
    // second component.
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string::npos) end = rest.size();
        if (rest.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool CheckInside(const std::string& rest, const TString& name) {
    if (StaysInside(rest)) return true;
    DebugLog("Refused file name that leaves its folder: %s", name.CStr());
    return false;
}

bool IsAccessible(const std::string& path, int how) { return access(path.c_str(), how) == 0; }

struct SpecialPrefix {
    const char* prefix;
    // A member pointer, so one loop can test each prefix against its own folder field.
    TString FileNameState::*folder;
};

const SpecialPrefix kSpecialPrefixes[] = {
    {"user:", &FileNameState::userFolder},
    {"common:", &FileNameState::commonFolder},
    {"desktop:", &FileNameState::desktopFolder},
};

// The identity of a folder on disk, whatever links lead to it.
using FolderIdentity = std::pair<dev_t, ino_t>;

// `ancestors` holds the folders on the way down: a link back to one of them (a loop the user may
// have made in their own folder) would otherwise be walked without end.
void IndexFolderUnder(const std::string& realFolder, const std::string& logicalPrefix, bool mountPacks,
                      std::vector<FolderIdentity>& ancestors) {
    FileNameState& state = State();
    struct stat info {};
    // A folder that cannot be stat'ed is skipped silently.
    if (stat(realFolder.c_str(), &info) != 0) return;
    const FolderIdentity identity{info.st_dev, info.st_ino};
    if (std::find(ancestors.begin(), ancestors.end(), identity) != ancestors.end()) {
        DebugLog("Folder %s leads back into itself; not indexed again", realFolder.c_str());
        return;
    }
    ancestors.push_back(identity);
    // Packs are mounted before this folder's entries are walked, so a loose file with the same
    // logical name as a pack entry replaces it in the index.
    if (mountPacks) MountPacks(realFolder.c_str());
    TFolderWalker walker(realFolder.c_str());
    TString entry;
    bool isFolder = false;
    while (walker.Next(entry, &isFolder)) {
        const std::string realName = entry.CStr();
        const TString logical = (logicalPrefix + ToLower(realName)).c_str();
        // Exclusions are matched against the logical name, so excluding a folder's name skips its
        // whole subtree.
        if (state.exclusions.count(logical)) continue;
        const std::string realPath = realFolder + "/" + realName;
        if (isFolder) {
            IndexFolderUnder(realPath, logicalPrefix + ToLower(realName) + "/", mountPacks, ancestors);
        } else {
            // Logical names are lower-cased, so among files that differ only in case, the one
            // walked last keeps the entry.
            state.index[logical] = realPath.c_str();
        }
    }
    // Popped on the way out, so only folders on the current path count as loops, and a folder
    // reached twice through siblings is indexed both times.
    ancestors.pop_back();
}

}  // namespace

TString ResolvePath(TString name, bool check) {
    FileNameState& state = State();
    const std::string original = WithForwardSlashes(name.CStr());
    const std::string lower = ToLower(original);
    const TString key = lower.c_str();

    const auto cached = state.index.find(key);
    // An entry with a non-empty target is returned before any prefix or exclusion test, and an
    // empty target falls through.
    if (cached != state.index.end() && cached->second.Length() > 0) return cached->second;

    if (StartsWith(lower, "::")) {
        // The working directory's files keep their case on disk.
        const std::string rest = original.substr(2);
        if (!CheckInside(rest, name)) return "";
        // "::" paths are returned as written (case kept), are never cached, and need only read
        // access whatever check says.
        return IsAccessible(rest, R_OK) ? TString(rest.c_str()) : TString();
    }

    if (check && state.exclusions.count(key)) return "";

    for (const auto& special : kSpecialPrefixes) {
        if (!StartsWith(lower, special.prefix)) continue;
        // The rest is taken from the lower-cased name, so files under the special folders are
        // looked up by lower-case names on disk.
        const std::string rest = lower.substr(std::strlen(special.prefix));
        if (!CheckInside(rest, name)) return "";
        // Without its folder a prefixed name would land at the file system's root.
        const TString& folder = state.*special.folder;
        if (folder.Length() == 0) return "";
        const std::string path = std::string(folder.CStr()) + "/" + rest;
        // Without check the path is built but neither tested nor cached, which gives a file about
        // to be created its path.
        if (check) {
            if (!IsAccessible(path, R_OK | W_OK)) return "";
            state.index[key] = path.c_str();
        }
        return path.c_str();
    }

    // The leading "assets/" is dropped and the name resolved again. Example: "Assets\Data\x.xml"
    // retries as "Data/x.xml", whose key is "data/x.xml".
    if (StartsWith(lower, "assets/")) return ResolvePath(original.substr(7).c_str(), check);
    return "";
}

bool FileExists(TString name) { return ResolvePath(name, true).Length() > 0; }

void SetSpecialFolders(TString user, TString common, TString desktop) {
    FileNameState& state = State();
    state.userFolder = user;
    state.commonFolder = common;
    state.desktopFolder = desktop;
}

TString GetUserFolder() { return State().userFolder; }
TString GetCommonFolder() { return State().commonFolder; }

bool LoadAssetExclusionList(const char* text, bool add) {
    std::set<TString>& exclusions = State().exclusions;
    bool sawReset = false;
    std::string token;
    auto finishToken = [&] {
        if (token.empty()) return;
        const TString lower = ToLower(token).c_str();
        token.clear();
        // "-*" clears the set in either mode, and tokens after it in the same text still apply.
        if (lower == TString("-*")) {
            exclusions.clear();
            sawReset = true;
        } else if (add) {
            exclusions.insert(lower);
        } else {
            exclusions.erase(lower);
        }
    };
    // A null text is handled as an empty one.
    for (const char* p = text; p && *p; ++p) {
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
            finishToken();
        } else {
            token += *p;
        }
    }
    finishToken();
    return sawReset;
}

void BuildNameIndex() {
    if (std::FILE* list = std::fopen("final.txt", "rb")) {
        std::vector<char> text(kMaxExclusionListBytes + 1, '\0');
        const std::size_t read = std::fread(text.data(), 1, kMaxExclusionListBytes, list);
        // The list counts only when end of file was reached with fewer bytes than the cap. A file
        // of exactly 100000 bytes fills the buffer without reaching end of file and is skipped.
        // The extra zeroed byte keeps the text terminated.
        const bool whole = std::feof(list) != 0 && read < static_cast<std::size_t>(kMaxExclusionListBytes);
        std::fclose(list);
        if (whole) LoadAssetExclusionList(text.data(), true);
    }
    IndexFolder("assets", "");
    IndexFolder(State().userFolder, "user:");
    IndexFolder(State().commonFolder, "common:");
}

void IndexFolder(TString folder, TString prefix) {
    if (folder.Length() == 0) return;
    const std::string real = folder.CStr();
    std::string logical = prefix.CStr();
    const std::string lower = ToLower(WithForwardSlashes(real));
    // True for "assets" or "assets/..." but not for a name such as "assetsx".
    const bool assetTree = StartsWith(lower, "assets") && (lower.size() == 6 || lower[6] == '/');
    if (logical.empty() || logical == ".") {
        // Example: IndexFolder("assets/music", "") gives the logical prefix "music/", while
        // "assets" itself gives "". A folder outside the tree with no prefix indexes its files by
        // bare names.
        logical = assetTree ? lower.substr(lower.size() > 6 ? 7 : 6) : "";
        if (!logical.empty()) logical += '/';
    }
    // Packs are mounted only from the shipped assets tree; the user's own folders cannot add assets.
    std::vector<FolderIdentity> ancestors;
    IndexFolderUnder(real, logical, assetTree, ancestors);
}

bool FindNextFileName(TString folder, TString& name, bool recurse) {
    const std::map<TString, TString>& index = State().index;
    const std::string lowerFolder = ToLower(folder.CStr());
    // Starts at the folder name or just past the previous name. Because the map is sorted, keys
    // under the folder form one run, and the first key outside it ends the walk.
    auto it = index.lower_bound(name.Length() > 0 ? name : TString(lowerFolder.c_str()));
    if (it != index.end() && name.Length() > 0 && it->first == name) ++it;
    for (; it != index.end(); ++it) {
        const std::string key = it->first.CStr();
        if (!StartsWith(key, lowerFolder.c_str())) return false;
        // With folder "data", the key "data/a/b.xml" has another "/" after position 5, so it is
        // skipped without ending the run, while "data/c.xml" is returned.
        if (!recurse && key.size() > lowerFolder.size() + 1 &&
            key.find('/', lowerFolder.size() + 1) != std::string::npos)
            continue;
        name = it->first;
        return true;
    }
    return false;
}

TString GetAbsolutePath(const char* path) {
    if (!path || !*path) return "";
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    if (error) return "";
    // lexically_normal removes "." and ".." components without touching the disk.
    return absolute.lexically_normal().string().c_str();
}

void CreateFoldersForWrite(const TString& path) {
    const FileNameState& state = State();
    const std::string target = path.CStr();
    for (const TString* special : {&state.userFolder, &state.commonFolder}) {
        const std::string base = std::string(special->CStr()) + "/";
        // Only paths under the user or common folder plus "/" are handled.
        if (special->Length() == 0 || !StartsWith(target, base.c_str())) continue;
        // Each "/" after that prefix marks a folder to make, and the last component is the file
        // itself. Example: user "/home/u" and path "/home/u/saves/a/x.sav" make "/home/u/saves",
        // then "/home/u/saves/a".
        for (std::size_t slash = target.find('/', base.size()); slash != std::string::npos;
             slash = target.find('/', slash + 1)) {
            const std::string folder = target.substr(0, slash);
            if (!IsAccessible(folder, R_OK | W_OK)) mkdir(folder.c_str(), 0755);
        }
        // Stops after the first special folder that matches.
        return;
    }
}

TString LookUpNameIndex(const TString& key) {
    const auto& index = State().index;
    const auto found = index.find(key);
    return found == index.end() ? TString() : found->second;
}

void SetNameIndexEntry(const TString& key, const TString& target) {
    // An empty key is ignored.
    if (key.Length() > 0) State().index[key] = target;
}

void RemoveFromNameIndex(const TString& key) { State().index.erase(key); }

// Assigning a fresh state empties the map, the set and all three folder strings at once.
void ResetFileNames() { State() = FileNameState(); }
