// The comics of "data/comics.xml": which comic plays before or after a level. The root "comics"
// holds "comics_start_level" and "comics_end_level" entries with the level's "shop" and "level"
// (both from 1) and a "comic" child whose "asset" names the window script that draws the comic.
#pragma once

#include "framework/core/TString.h"

class TXmlNode;

enum class ComicMoment { kBeforeLevel, kAfterLevel };

// The first entry of the file's order for that moment and level (both 0-based); empty for none.
TString FindComic(TXmlNode& document, ComicMoment moment, int shopIndex, int levelIndex);
// The same from "data/comics.xml"; a missing file or root has no comics (logged).
TString LoadComic(ComicMoment moment, int shopIndex, int levelIndex);
