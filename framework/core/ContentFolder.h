// Where the program's content lives: the folder that holds its "assets" folder.
#pragma once

#include <string>

// The content folder of a program in programFolder (which ends in "/"): programFolder itself when
// an "assets" folder sits beside the program (a build tree, or a folder the game was copied into
// whole); otherwise programFolder + installedContent, relative to the program's folder, when that
// holds the assets (an installed tree, wherever its prefix is); otherwise programFolder. The
// result ends in "/"; it is empty only when programFolder is.
std::string FindContentFolder(const std::string& programFolder, const std::string& installedContent);
