#pragma once

#include "framework/core/TString.h"

// Logical file names. The program never opens a plain path: it names
//   assets by their path below the assets folder ("data/items.xml", any case, either separator,
//     optionally written with the leading "assets/"),
//   "user:x" (per-user data), "common:x" (data shared by the machine's users), "desktop:x",
//   "::x" (a path relative to the working directory).
// The name index maps lower-case logical names to real, case-kept paths, to pack entries
// ("@slot:offset,length") and to registered memory blocks ("&key,length").
//
// A prefixed name whose rest climbs out of its folder (a ".." component, or an absolute path) is
// refused with a log line: names come from data files and scripts.

// The target of a logical name, or "" when it has none. With check, a prefixed name must exist
// (readable, and writable for user:, common: and desktop:) and excluded names fail.
TString ResolvePath(TString name, bool check);
bool FileExists(TString name);

// Sets the real folders behind "user:", "common:" and "desktop:" (no trailing separator).
void SetSpecialFolders(TString user, TString common, TString desktop);
TString GetUserFolder();
TString GetCommonFolder();

// Reads the exclusion list "final.txt" from the working directory, then indexes "assets", the user
// folder and the common folder (mounting the pack files found in the assets tree).
void BuildNameIndex();
void IndexFolder(TString folder, TString prefix);

// Tokens separated by white space, lower-cased; "-*" empties the set. True when "-*" was seen.
bool LoadAssetExclusionList(const char* text, bool add);

// Walks the index below a folder: start with an empty name; each call gives the next indexed name
// (in key order), false when none is left. Without recurse, names in subfolders are skipped.
bool FindNextFileName(TString folder, TString& name, bool recurse);

// The absolute form of a path, "" on failure.
TString GetAbsolutePath(const char* path);

// Makes the folders between the user or common folder and a file about to be written there.
void CreateFoldersForWrite(const TString& path);

// Direct access to the index for the pack and memory-file layers. Keys are lower-case names.
TString LookUpNameIndex(const TString& key);
void SetNameIndexEntry(const TString& key, const TString& target);
void RemoveFromNameIndex(const TString& key);

// Forgets the index, the exclusion set and the special folders (shut-down, tests).
void ResetFileNames();
