#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The rules the content check enforces, as tables. Each reader that lands adds its rows: the data
// attributes it resolves, the numbered names it builds, the settings it keeps.
namespace content {

// What a name in data or code must resolve to.
enum class Kind {
    File,     // any file under assets/, exactly as named
    Picture,  // an image; a name without extension is tried with ".png", then ".jpg"
    Sound,    // an Ogg file under audio/sfx or audio/music; "?group=..." suffixes are ignored
    Label,    // a label of strings.xml
};

// An attribute of the data files that names something: every `element` anywhere in `file` has its
// `attribute` resolved as `kind` (empty values name nothing).
struct DataReference {
    std::string file;
    std::string element;
    std::string attribute;
    Kind kind;
};

// Names the program builds by adding a suffix to a data attribute's value (a dock's folder and its
// pad pictures): each must resolve as `kind`.
struct BuiltName {
    std::string file;
    std::string element;
    std::string attribute;
    std::vector<std::string> suffixes;
    Kind kind;
};

// A name built with "%d" or "%02d": every number from `first` to `last` must resolve.
struct NumberedName {
    std::string pattern;
    int first;
    int last;
};

struct CursorRule {
    std::string name;  // below cursors/, without ".png"
    int hotX;
    int hotY;
    bool tip;  // the hot spot is the figure's highest pixel in its column (a point, not a grip)
};

// A number of the data kept in its range: every `element` anywhere in `file` that has `attribute`.
struct DataRange {
    std::string file;
    std::string element;
    std::string attribute;
    long lowest;
    long highest;
};

// An id that one data file names and another defines: the `attribute` of every `element` anywhere
// in `file` is the "id" of a `target` element anywhere in `targetFile`; the value `none` names
// nothing.
struct IdReference {
    std::string file;
    std::string element;
    std::string attribute;
    std::string targetFile;
    std::string target;
    std::string none;
};

// What every shop file keeps: its levels have numbers, goals, expert goals and clock times, queue
// places, spawn intervals and customers; an endless file's later days a goal increment; tinted
// buttons say so with exactly "true".
struct ShopFileRules {
    std::string storyFiles;    // numbered name of the story files
    std::string endlessFiles;  // numbered name of the endless files
    int mostQueuePlaces;       // on a story day; on an endless day with all the days before it
};

// The story goals against what the autopilot and a slower player earned: each day's goal asks its
// percent of the least money the autopilot earned that day, give or take the spread, and at least
// a third of it from the first shop's `firstShopDayAskingAThird` on (every day of a later shop);
// it asks at most `slowerPercent` of the least money the slower player earned at her first try;
// and the goals and the expert goals rise day by day within a shop.
struct GoalBand {
    int spreadPercent;
    // Per story file in order, per level: the percent the goal asks, and the least money the
    // autopilot earned.
    std::vector<std::vector<int>> aimPercent;
    std::vector<std::vector<int>> leastEarned;
    int firstShopDayAskingAThird;
    int slowerPercent;
    // Per story file, the slower player's pace (ms a move), and per level the least money she
    // earned.
    std::vector<int> slowerPaceMs;
    std::vector<std::vector<int>> slowerLeastEarned;
};

// Names whose ending the code reads (a preview's grade): the `attribute` of every `element`
// anywhere in `file` whose value holds `holding` ends in one of `endings`.
struct NameEnding {
    std::string file;
    std::string element;
    std::string attribute;
    std::string holding;
    std::vector<std::string> endings;
};

// An attribute of the data whose value is an upgrade key the game asks the player's ownership of.
struct UpgradeReader {
    std::string file;  // may be a numbered name
    std::string element;
    std::string attribute;
};

struct Rules {
    std::vector<DataReference> dataReferences;
    std::vector<BuiltName> builtNames;
    std::vector<NumberedName> numberedNames;
    std::vector<std::string> computedNames;
    // Labels, and numbered families of them, that the code puts together out of the check's sight
    // (a headline's number, a dialog's text handed to a script): each must be in strings.xml.
    std::vector<std::string> computedLabels;
    // A string literal in the program's code that starts with one of these names an asset.
    std::vector<std::string> assetFolders;
    // Names the program looks for but runs without.
    std::vector<std::string> optionalNames;
    std::vector<std::string> requiredSettings;
    std::vector<CursorRule> cursors;
    // Documents at the top of assets/ that the program never loads (exempt from the name rules).
    std::vector<std::string> documents;
    std::vector<std::string> forbiddenScriptCalls;
    // Folders whose every file the program loads by walking them (the sound table's).
    std::vector<std::string> walkedFolders;
    // Folders of files installed for the desktop beside the game (its icons), which the game never loads.
    std::vector<std::string> desktopFolders;
    std::uintmax_t budgetBytes;
    std::vector<DataRange> dataRanges;
    std::vector<IdReference> idReferences;
    ShopFileRules shops;
    GoalBand goalBand;
    std::vector<NameEnding> nameEndings;
    // Folders of pictures the game tints: every visible pixel is grey, or the outline's ink (its
    // edges blended toward the grey beside it).
    std::vector<std::string> greyFolders;
    std::vector<int> outlineInk;  // red, green, blue
    // Where the upgrades are read: a key for sale must be read somewhere, a key read must exist.
    std::vector<UpgradeReader> upgradeReaders;
};

// The rules for the shipped content.
const Rules& ShippedRules();

}  // namespace content
