#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ContentRules.h"

class TXmlNode;

// The content check: does everything the program and the data name exist, load and keep to the
// rules? Each check returns its problems as lines that name the file and what is wrong; none means
// the content passes.
namespace content {

using Problems = std::vector<std::string>;

// A decoded picture as straight RGBA, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes a PNG file; false with *error set when it does not decode.
bool DecodePicture(const std::filesystem::path& file, Picture* picture, std::string* error);

// Reading the data files: the document of a file, its elements and their attributes.
TXmlNode* LoadXml(const std::filesystem::path& file, TXmlNode* document);
// The element children of a node, in file order, with their names.
std::vector<std::pair<std::string, TXmlNode*>> Children(TXmlNode* node);
// Every element of that name anywhere below the node.
void FindElements(TXmlNode* node, const std::string& element, std::vector<TXmlNode*>* found);
// The attribute's text; empty for a null node or a missing attribute.
std::string Attribute(TXmlNode* node, const char* name);
// A number as the game reads it (atoi rules).
long Number(const std::string& text);
// The files a numbered name stands for (itself when it has no number).
std::vector<std::string> FilesOf(const std::string& pattern, const Rules& rules);

// "assets/settings.xml": root "settings" holding every required setting.
Problems CheckSettings(const std::filesystem::path& assets, const Rules& rules);
// Names are lower-case ASCII; documents at the top are exempt.
Problems CheckFileNames(const std::filesystem::path& assets, const Rules& rules);
// The whole folder stays under the budget.
Problems CheckBudget(const std::filesystem::path& assets, const Rules& rules);
// Every picture decodes, with sides of at most 1,024 pixels.
Problems CheckPictures(const std::filesystem::path& assets);
// The cursor table's pictures: 32 x 32, colour key white at alpha 0, opaque figure never pure white,
// hot spot on the figure (and on its tip where the table says so).
Problems CheckCursors(const std::filesystem::path& assets, const Rules& rules);
// Sounds lie flat in audio/sfx (mono) or audio/music (stereo) and decode at 44,100 Hz with a sane
// length and a peak that is neither silent nor clipped.
Problems CheckSounds(const std::filesystem::path& assets);
// Scripts and the scripts of animation descriptions compile and call none of the forbidden
// functions.
Problems CheckScripts(const std::filesystem::path& assets, const Rules& rules);
// Asset names and string labels written in the program's sources resolve.
Problems CheckCodeReferences(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& sources,
                             const Rules& rules);
// The names code and scripts put together from parts resolve.
Problems CheckComputedNames(const std::filesystem::path& assets, const Rules& rules);
// The data files' names resolve, row by row of the rules' table.
Problems CheckDataReferences(const std::filesystem::path& assets, const Rules& rules);

// Each label of strings.xml is defined once: a second row would silently win over the first.
Problems CheckLabels(const std::filesystem::path& assets);

// No orphan file: every file of assets/ is named by the program's code, a script, a data file or a
// description (a description's names are also taken from its own folder), lies in a folder the
// program walks or in one installed for the desktop, or is a document.
Problems CheckOrphans(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& sources,
                      const Rules& rules);

// The data's numbers keep to their ranges.
Problems CheckDataRanges(const std::filesystem::path& assets, const Rules& rules);
// Every id a data file names is defined by the file that holds those things.
Problems CheckDataIds(const std::filesystem::path& assets, const Rules& rules);
// The shop files keep the shop rules, level by level.
Problems CheckShopFiles(const std::filesystem::path& assets, const Rules& rules);
// Names whose ending the code reads end as it expects.
Problems CheckNameEndings(const std::filesystem::path& assets, const Rules& rules);
// The pictures the game tints are grey wherever they show.
Problems CheckGreyPictures(const std::filesystem::path& assets, const Rules& rules);

// Every wish of a day's customers is made by the day's machines, and a doodazzler, which does one
// job (its last button's), has one button.
Problems CheckWishes(const std::filesystem::path& assets, const Rules& rules);
// Every story day's goal lies in the band of what the autopilot earned that day, below what a
// slower player earned on it, and the goals of a shop rise day by day.
Problems CheckStoryGoals(const std::filesystem::path& assets, const Rules& rules);
// Every upgrade for sale is read by some data file, and every key a data file reads is an
// upgrade.
Problems CheckUpgradeKeys(const std::filesystem::path& assets, const Rules& rules);
// Every upgrade for sale that a machine reads names that machine as its station, by a name the shop
// files give machines of its type: the upgrade screen sells it only where one stands.
Problems CheckUpgradeStations(const std::filesystem::path& assets, const Rules& rules);

// Every check above.
Problems CheckAll(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& sources,
                  const Rules& rules);

}  // namespace content
