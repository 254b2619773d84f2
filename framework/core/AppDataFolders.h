#pragma once

// The real folders behind "user:", "common:" and "desktop:".
//
// On Linux both the per-user and the shared data live under $XDG_DATA_HOME (default
// ~/.local/share), in a publisher folder (the setting "publisher", default "Northgale") holding a
// folder named by subName (the program's title). There is no writable all-users folder to use.

// Finds and creates <data home>/<publisher>/<subName>/ and writes it, with its trailing "/", into
// buffer. 0 on success; -1 for a null subName or buffer or when the folder cannot be had; the
// path's length (without the NUL) when it does not fit in size bytes, with nothing written.
int GetAppDataFolder(bool common, const char* subName, char* buffer, int size);

// The desktop folder without a trailing "/"; the same results as GetAppDataFolder (-1 when the
// user has no desktop folder).
int GetDesktopFolder(char* buffer, int size);
