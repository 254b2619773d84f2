/*
 * Resolves links with realpath into a PATH_MAX buffer, then lower-cases the result. A null folder
 * gives the empty key.
 */
#include "framework/core/InstallKey.h"

#include <climits>
#include <cstdlib>

TString MakeInstallKey(const char* programFolder) {
    if (!programFolder) return "";
    char resolved[PATH_MAX];
    TString key = realpath(programFolder, resolved) ? resolved : programFolder;
    key.ToLower();
    return key;
}
